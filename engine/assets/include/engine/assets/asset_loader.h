#pragma once

// How a kind of asset is made from its file. Each catalog type ("Config", "Template", "Text",
// "AudioClip", and those the graphics module adds) has one loader, registered with
// Assets::RegisterLoader. A load reads the file (and the loader's sidecar file beside it, when
// there is one) on the engine's workers, then, on the main thread, the loader prepares it (parses
// it and lists the addresses it needs), those are loaded, and the prepared asset is built.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;

// The file being loaded.
struct AssetSource {
  std::string_view address;  // empty for a resource or a scene loaded by path
  std::string_view type;     // the catalog type
  const std::filesystem::path& file;
  std::string_view fileName;  // the path under the content folder, for messages
  std::span<const std::uint8_t> bytes;
  // The sidecar file "<file><suffix>" its loader asked for (Assets::RegisterLoader), when it
  // exists; `sidecarName` names it in messages.
  std::optional<std::span<const std::uint8_t>> sidecar;
  std::string_view sidecarName;
};

// The loaded asset an address needs, or nullptr when it is not among the dependencies.
using AssetResolver = std::function<Object*(std::string_view address)>;

// What a built asset is: an object the asset system owns, or a template (an object tree under
// World::templateStorage, destroyed with the asset). An owned object may come with parts that
// live and die with it, each found by its name: the sprites of a picture, loaded by the address
// "<picture's address>#<sprite's name>". The parts may also be objects the owned object keeps
// itself (a mixer's groups and snapshots), named by WithInnerParts and destroyed by their owner.
class LoadedAsset {
 public:
  LoadedAsset() = default;
  explicit LoadedAsset(std::unique_ptr<Object> owned,
                       std::vector<std::unique_ptr<Object>> parts = {});
  explicit LoadedAsset(Ref<SceneObject> root) : _root(std::move(root)) {}
  // `parts` belong to `owned` and live exactly as long as it does.
  static LoadedAsset WithInnerParts(std::unique_ptr<Object> owned, std::span<Object* const> parts);

  Object* get() const;
  // The first part named `name`, or nullptr.
  Object* FindPart(std::string_view name) const;
  // Destroys the asset, its parts first: their refs read missing from now on.
  void Destroy();

 private:
  std::unique_ptr<Object> _owned;
  std::vector<std::unique_ptr<Object>> _parts;
  std::map<std::string, Object*, std::less<>> _partsByName;  // the first of each name
  Ref<SceneObject> _root;
};

// A file parsed by its loader, waiting for the assets it refers to.
class PreparedAsset {
 public:
  virtual ~PreparedAsset() = default;
  // Addresses loaded (and counted) before Build, and released when the asset is unloaded.
  virtual std::vector<std::string> dependencies() const { return {}; }
  // Makes the asset; throws ContentError, leaving nothing behind.
  virtual LoadedAsset Build(const AssetResolver& resolve) = 0;
};

// Parses the file; throws ContentError.
using AssetLoader = std::function<std::unique_ptr<PreparedAsset>(const AssetSource& source)>;

}  // namespace engine
