#pragma once

// The asset system: content by address. The catalog (catalog.json under the content folder) maps
// each address to a file and a type; a load reads the file on the engine's workers, after the
// load latency, and builds the asset on the main thread through its type's loader.
//
// Loads are counted per address. Releasing the last load leaves the asset unused: it stays
// loaded (a new load takes it up again without reading the file) until an unload of unused
// assets, an operation done on the next frame, destroys it; its refs then read missing. Engine
// shutdown destroys every asset after the scenes.
//
// Built-in types: "Config" (configuration assets, *.asset.json), "Template" (object templates,
// *.prefab.json), "Text" (TextAsset, any file), and "Scene" (loaded through SceneManager, not
// here). Other modules add theirs with RegisterLoader. An address may name a part of an asset
// after '#' ("textures/letters#a", a picture's sprite): the load is a load of the asset, and its
// result is the asset's part of that name. Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/catalog.h"
#include "engine/assets/load_handle.h"
#include "engine/assets/operation_handle.h"
#include "engine/assets/project_settings.h"
#include "engine/core/type_name.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

namespace asset_types {
inline constexpr std::string_view kConfig = "Config";
inline constexpr std::string_view kTemplate = "Template";
inline constexpr std::string_view kScene = "Scene";
inline constexpr std::string_view kText = "Text";
}  // namespace asset_types

class Assets {
 public:
  // Gives the engine its asset system, advanced in every frame's platform pump, with the
  // built-in loaders. Once per engine (engine::InstallModules).
  static void Install(Engine& engine);

  // Opens the content folder: reads project.json (optional; defaults without it) and
  // catalog.json, and applies the project's time settings and editor mode. A file that cannot
  // be read is logged as an error and replaced by its default (no addresses, default settings);
  // false then. Assets loaded from an earlier folder stay as they are.
  static bool OpenContent(const std::filesystem::path& root);
  // Adds the addresses of another folder's catalog.json to the open content, each read from
  // that folder: content made from the content folder by the build (spoken lines, pictures),
  // which callers then load like any other address. An address the content has already stays
  // the content's, a scene is refused (scenes are content), and a catalog that cannot be read
  // adds nothing; each is logged as an error, and false then. The next OpenContent forgets the
  // mounted addresses.
  static bool MountContent(const std::filesystem::path& folder);
  // Modules above the asset system apply their part of the project's settings (the graphics
  // module: the screen size and the sorting layers). Each handler runs whenever a content folder
  // is opened, after the time settings and editor mode, with the settings read (the defaults when
  // there is no project.json or it cannot be read). A handler that throws is logged.
  static void AddProjectSettingsHandler(std::function<void(const ProjectSettings&)> handler);
  static const std::filesystem::path& contentRoot();
  static const Catalog& catalog();
  // Where an entry's file lies: under its mounted folder, or the content folder.
  static std::filesystem::path FileOf(const CatalogEntry& entry);
  static const ProjectSettings& projectSettings();

  // Starts a load of the asset at `address`. It fails (Status Failed, the error naming the
  // address) when the catalog has no such address ("No asset at address 'a'"), when its file or
  // a dependency cannot be loaded, and when the asset is not a T.
  template <class T = Object>
  static LoadHandle<T> LoadAssetAsync(std::string_view address) {
    return LoadHandle<T>(StartLoad(
        address, &detail::IsAssetOf<T>,
        TypeNameOf<T>()));
  }
  // Gives one load back. A handle that is not valid, already released, or failed: a warning for
  // the first two, nothing else.
  template <class T>
  static void Release(const LoadHandle<T>& handle) {
    ReleaseLoad(handle.state(), handle.address());
  }

  // Loads the template at `address` and makes a copy of it under `parent` (a root of the active
  // scene without one), keeping the template's local pose, or its world pose with
  // `inWorldSpace`. The copy holds one load of the template until ReleaseInstance; a copy
  // destroyed otherwise gives it back at the next unload of unused assets.
  static LoadHandle<SceneObject> InstantiateAsync(std::string_view address,
                                                  Transform* parent = nullptr,
                                                  bool inWorldSpace = false);
  // Destroys a copy made by InstantiateAsync and releases its load; false (nothing done) for an
  // object that is not one.
  static bool ReleaseInstance(SceneObject& instance);

  // Destroys the assets that are unused at the next frame's platform pump, where the operation
  // completes. Calls are counted.
  static OperationHandle UnloadUnused();
  static int unloadUnusedCount();

  // Frames between a load's start and its completion (1 by default); 0 completes loads inside
  // the call. Frame-polled code paths run in tests with 1 or more.
  static void SetLoadLatencyFrames(int frames);
  static int loadLatencyFrames();

  // For tests and tools: loads counted for the address (0 when unused or not loaded), whether
  // its asset is built, and how many addresses have an asset built. For an address with a part
  // ("textures/x#y"), these are its asset's: a part's loads count on its asset.
  static int LoadCount(std::string_view address);
  static bool IsLoaded(std::string_view address);
  static std::size_t loadedCount();

  // The loader of a catalog type; `suffixes` are the file endings Resources::Load recognises
  // for it (".clip.json"). With a `sidecarSuffix` (".meta.json"), the file "<file><suffix>" is
  // read beside each file of the type when it exists (AssetSource::sidecar). Registering a type
  // again replaces its loader.
  static void RegisterLoader(std::string type, std::vector<std::string> suffixes,
                             AssetLoader loader, std::string sidecarSuffix = {});
  static const AssetLoader* FindLoader(std::string_view type);

  // The platform pump's work: loads and unload operations advance; finished ones complete here.
  static void Pump();

 private:
  friend class AssetReference;
  friend class Resources;
  friend class ContentLoad;
  static std::shared_ptr<detail::LoadState> StartLoad(std::string_view address,
                                                      bool (*accepts)(Object&),
                                                      const std::string& typeName);
  static void ReleaseLoad(const std::shared_ptr<detail::LoadState>& state,
                          std::string_view address);
};

}  // namespace engine
