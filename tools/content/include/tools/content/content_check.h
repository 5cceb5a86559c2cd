#pragma once

// The content check: every address the open content names must lead somewhere. It reads every
// JSON file of the content folder and of the folders mounted beside it (configurations,
// templates, scenes, materials, localized references, resources) and finds:
//
// - addresses ({"$asset": ...}, a template instance's "prefab", a material's textures) that no
//   catalog entry has, whose entry's file is missing, or whose part ("a#b": a picture's sprite,
//   a mixer's group or snapshot) the asset does not have; an asset whose parts are named is
//   loaded to see, so its loader's module must be installed;
// - localized references (a stored dictionary keyed by language codes) with neither "en" nor
//   every language of the table.
//
// Run after engine::Assets::OpenContent (and MountContent), as the game opens its content.

#include <string>
#include <vector>

namespace tuffin::content {

struct DanglingAddress {
  std::string file;     // the file that names it, under its folder
  std::string address;  // what it names
  std::string reason;

  std::string Text() const { return file + ": '" + address + "': " + reason; }
  bool operator==(const DanglingAddress&) const = default;
};

// Every dangling address, by file and then address; none when the content holds together.
std::vector<DanglingAddress> FindDanglingAddresses();

}  // namespace tuffin::content
