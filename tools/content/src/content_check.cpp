/*
 * Collects the addresses in the content's JSON files that lead to no asset. FindDanglingAddresses
 * gives one Check each folder in turn and takes the sorted findings at the end. For each file the
 * JSON is parsed and walked, and whatever has the form of an address is resolved against the
 * engine's catalog, with the answer kept for later files. It works on what Assets and Localization
 * hold at the time of the call.
 */
#include "tools/content/content_check.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/localization/localization.h"
#include "engine/platform/file.h"
#include "engine/serialize/ordered_json.h"
#include "engine/text/text_case.h"

namespace tuffin::content {
namespace {

using Json = nlohmann::ordered_json;

// Files of a folder that name no addresses: its own catalog and settings, the language table,
// picture metadata and descriptions, clip metadata, the cache's manifest.
bool NamesNoAddresses(const std::string& file) {
  // Names are relative to the folder, with forward slashes, so "catalog.json" matches only at its
  // top: "ui/catalog.json" is still checked. The suffixes match at any depth.
  return file == "catalog.json" || file == "project.json" || file == "manifest.json" ||
         file.starts_with("localization/") || file.ends_with(".meta.json") ||
         file.ends_with(".picture.json") || file.ends_with(".clip.json");
}

// The content root comes first, then each other folder once, in catalog order. An entry with an
// empty folder adds none.
std::vector<std::filesystem::path> Folders() {
  std::vector<std::filesystem::path> folders = {engine::Assets::contentRoot()};
  for (const auto& [address, entry] : engine::Assets::catalog().entries()) {
    if (!entry.folder.empty() &&
        std::find(folders.begin(), folders.end(), entry.folder) == folders.end()) {
      folders.push_back(entry.folder);
    }
  }
  return folders;
}

class Check {
 public:
  // Codes are lowered once here and keys are lowered before each comparison, so "DE" and "de" are
  // the same language.
  Check() {
    for (const engine::LanguageInfo& language : engine::Localization::languages()) {
      _codes.push_back(engine::ToLowerAscii(language.code));
    }
  }

  // Names are gathered and sorted before a file is opened, because a directory iterator promises
  // no order. A folder that cannot be opened yields no files and no finding.
  void Folder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
      std::string file = std::filesystem::relative(it->path(), folder).generic_string();
      if (!NamesNoAddresses(file)) files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) File(folder, file);
  }

  // Sorting puts equal findings side by side, which unique needs, so an address used twice in one
  // file is reported once. The list is moved out, so this is the last call on a Check.
  std::vector<DanglingAddress> Take() {
    std::sort(_found.begin(), _found.end(), [](const auto& a, const auto& b) {
      return std::tie(a.file, a.address, a.reason) < std::tie(b.file, b.address, b.reason);
    });
    _found.erase(std::unique(_found.begin(), _found.end()), _found.end());
    return std::move(_found);
  }

 private:
  void File(const std::filesystem::path& folder, const std::string& file) {
    Json json;
    try {
      json = engine::ParseOrderedJson(engine::File::ReadAllText(folder / file));
    } catch (const std::exception& failure) {
      // A file that cannot be read or parsed is a finding of its own, with an empty address, and
      // the check goes on with the next file.
      _found.push_back({file, "", std::string("cannot be read as JSON: ") + failure.what()});
      return;
    }
    // Walk and Resolve read these two members, so they are set before the walk starts.
    _file = file;
    _objectTree = file.ends_with(".scene.json") || file.ends_with(".prefab.json");
    Walk(json, "");
    // A material names its textures as plain strings under "texture", not as "$asset" objects, so
    // Walk passes over them and they are resolved here.
    if (file.ends_with(".material.json") && json.is_object() && json.contains("textures") &&
        json["textures"].is_array()) {
      for (const Json& texture : json["textures"]) {
        if (texture.is_object() && texture.contains("texture") && texture["texture"].is_string()) {
          Resolve(texture["texture"].get<std::string>());
        }
      }
    }
  }

  // The key is the name the value stands under in its parent. Array items get an empty one, so a
  // list directly inside "objects" is not itself taken for a list of objects.
  void Walk(const Json& json, std::string_view key) {
    if (json.is_array()) {
      const bool objects = _objectTree && (key == "objects" || key == "children");
      for (const Json& item : json) {
        if (objects && item.is_object() && item.contains("prefab") && item["prefab"].is_string()) {
          Resolve(item["prefab"].get<std::string>());
        }
        Walk(item, "");
      }
      return;
    }
    if (!json.is_object()) return;
    // Only an object with "$asset" as its sole member and a string in it is a reference. Anything
    // else is walked as ordinary data.
    if (json.size() == 1 && json.contains("$asset") && json["$asset"].is_string()) {
      Resolve(json["$asset"].get<std::string>());
      return;
    }
    // The walk below still goes into the dictionary, so each address in its values is resolved as
    // well as its set of languages.
    if (json.contains("m_Keys")) LocalizedReference(json);
    for (const auto& [name, value] : json.items()) Walk(value, name);
  }

  // The answer is kept even when it is nullopt, so an address is looked up, and perhaps loaded,
  // once per Check, while each file that uses a bad one still gets its finding.
  void Resolve(const std::string& address) {
    auto known = _resolved.find(address);
    if (known == _resolved.end()) known = _resolved.emplace(address, Why(address)).first;
    if (known->second) _found.push_back({_file, address, *known->second});
  }

  // Why an address leads nowhere; nullopt when it leads to an asset.
  static std::optional<std::string> Why(const std::string& address) {
    const engine::AssetAddress split = engine::SplitAddress(address);
    const engine::CatalogEntry* entry = engine::Assets::catalog().Find(split.asset);
    if (entry == nullptr) return "no catalog entry has it";
    const std::filesystem::path file = engine::Assets::FileOf(*entry);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      return "its file " + file.string() + " is missing";
    }
    // The catalog and the file on disk settle an address without a part, so only those with one
    // pay for a load.
    if (!split.hasPart) return std::nullopt;
    return WhyNoPart(address);
  }

  // Which parts an asset has is its loader's business (a picture's sprites, a mixer's groups
  // and snapshots), so the asset is loaded, there and then, as the game would load it.
  static std::optional<std::string> WhyNoPart(const std::string& address) {
    // The latency is a setting of Assets as a whole, so the old value goes back as soon as the
    // load has been asked for.
    const int latency = engine::Assets::loadLatencyFrames();
    engine::Assets::SetLoadLatencyFrames(0);
    const engine::LoadHandle<engine::Object> load = engine::Assets::LoadAssetAsync(address);
    engine::Assets::SetLoadLatencyFrames(latency);
    std::optional<std::string> why;
    if (!load.IsDone()) {
      why = "its load did not finish";
    } else if (load.Status() != engine::LoadStatus::Succeeded) {
      why = load.error();
    }
    // The error text is copied into the result before the handle is released.
    engine::Assets::Release(load);
    return why;
  }

  static std::vector<std::string> Strings(const Json& list) {
    std::vector<std::string> strings;
    if (!list.is_array()) return strings;
    for (const Json& item : list) {
      if (item.is_string()) strings.push_back(item.get<std::string>());
    }
    return strings;
  }

  bool IsCode(std::string_view code) const {
    return std::find(_codes.begin(), _codes.end(), code) != _codes.end();
  }

  // A stored dictionary keyed by language codes only is a localized reference: a language
  // without an asset falls back on "en", so it needs that or every language.
  void LocalizedReference(const Json& dictionary) {
    // The caller has seen that "m_Keys" is there, which operator[] on a const object requires.
    const std::vector<std::string> keys = Strings(dictionary["m_Keys"]);
    if (keys.empty() || _codes.empty() || !dictionary.contains("m_Values") ||
        !dictionary["m_Values"].is_array()) {
      return;
    }
    for (const Json& value : dictionary["m_Values"]) {
      if (!value.is_object() || !value.contains("$asset")) return;  // not references to assets
    }
    std::set<std::string> codes;
    for (const std::string& key : keys) {
      // One key that is no language code makes this an ordinary dictionary, and nothing is
      // reported.
      if (!IsCode(engine::ToLowerAscii(key))) return;
      codes.insert(engine::ToLowerAscii(key));
    }
    if (codes.contains("en")) return;
    // With the table's languages en, de and fr, a reference that has only "DE" gives two findings,
    // for en and for fr. The code stands in the finding's address field.
    for (const std::string& code : _codes) {
      if (!codes.contains(code)) {
        _found.push_back(
            {_file, code, "a localized reference without \"en\" has nothing for '" + code + "'"});
      }
    }
  }

  std::vector<std::string> _codes;  // the table's, in lower case
  // Address to reason, or to nullopt for one that leads to an asset.
  std::map<std::string, std::optional<std::string>> _resolved;
  std::vector<DanglingAddress> _found;
  std::string _file;
  bool _objectTree = false;
};

}  // namespace

// A single Check serves all folders, so they share the resolved addresses. A finding names its
// file relative to the folder it was found in.
std::vector<DanglingAddress> FindDanglingAddresses() {
  Check check;
  for (const std::filesystem::path& folder : Folders()) check.Folder(folder);
  return check.Take();
}

}  // namespace tuffin::content
