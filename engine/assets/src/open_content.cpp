/*
 * Opens a content folder into the shared asset state. Project settings are read, checked and
 * applied, the settings handlers are told, and then the catalog is read. A ContentError from
 * either file is logged and answered with default settings or an empty catalog, so the state stays
 * usable while the caller gets false. Mounting adds another folder's entries to the current
 * catalog, so it has to come after OpenContent, which replaces the catalog whole.
 */
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "asset_state.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/assets/content_reader.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/loop/app.h"
#include "engine/platform/application.h"
#include "engine/platform/file.h"

namespace engine {
namespace {

// A failed size query or read is turned into a ContentError, the type that OpenContent and
// MountContent catch around this call.
ContentDocument ReadDocument(const std::filesystem::path& root, const std::string& fileName) {
  const std::filesystem::path file = root / fileName;
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) throw ContentError(fileName + ": cannot be read (" + error.message() + ")");
  // The size is compared before the read, so an oversized file is turned away before its bytes
  // take up memory.
  if (size > content_limits::kMaxFileBytes) {
    throw ContentError(fileName + ": larger than a content file may be");
  }
  Bytes bytes;
  try {
    bytes = File::ReadAllBytes(file);
  } catch (const std::exception& caught) {
    throw ContentError(fileName + ": cannot be read (" + caught.what() + ")");
  }
  return ContentDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fileName);
}

// A step of the clocks: one that is too small would run millions of fixed steps a frame.
void RequireStep(const char* field, float seconds) {
  // Written as the accepted range so that NaN, for which both comparisons are false, goes on to
  // the error.
  if (seconds >= Time::kMinStep && seconds <= Time::kMaxStep) return;
  std::ostringstream message;
  message << "project.json: time." << field << ": " << seconds << " is outside " << Time::kMinStep
          << " .. " << Time::kMaxStep << " seconds";
  throw ContentError(message.str());
}

// Throws at the first bad value, so the caller gets a fully checked record or none. In OpenContent
// the assignment then never happens and the defaults stay in place.
ProjectSettings ReadProjectSettings(const std::filesystem::path& root) {
  ProjectSettings settings;
  ContentReader::ReadRecord(ReadDocument(root, "project.json"), &settings,
                            TypeInfoOf<ProjectSettings>());
  const TimeSettings& time = settings.time;
  RequireStep("fixedDeltaTime", time.fixedDeltaTime);
  RequireStep("maxDeltaTime", time.maxDeltaTime);
  if (time.targetFrameRate <= 0) {
    throw ContentError("project.json: time.targetFrameRate: the frame rate must be positive");
  }
  const ScreenSettings& screen = settings.screen;
  if (screen.width < 1 || screen.height < 1 || screen.width > ScreenSettings::kMaxSide ||
      screen.height > ScreenSettings::kMaxSide) {
    throw ContentError("project.json: screen: each side must lie in 1 .. " +
                       std::to_string(ScreenSettings::kMaxSide) + " pixels");
  }
  // The set holds views into settings.sortingLayers, which must not change while the set is in
  // use. A repeat makes insert report false, so "back", "front", "back" fails at its third entry.
  std::set<std::string_view> layers;
  for (const std::string& layer : settings.sortingLayers) {
    if (layer.empty()) throw ContentError("project.json: sortingLayers: a layer needs a name");
    if (!layers.insert(layer).second) {
      throw ContentError("project.json: sortingLayers: '" + layer + "' is listed twice");
    }
  }
  const std::vector<LayerPair>& ignored = settings.physics2d.ignoreLayerCollisions;
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    // Both sides of a pair are checked. A first pair of 3 and 32 is reported as
    // ignoreLayerCollisions[0] with layer 32.
    for (const int layer : {ignored[i].layerA, ignored[i].layerB}) {
      if (layer < 0 || layer > 31) {
        throw ContentError("project.json: physics2d.ignoreLayerCollisions[" + std::to_string(i) +
                           "]: layer " + std::to_string(layer) + " is outside 0 .. 31");
      }
    }
  }
  for (const std::string& scene : settings.buildScenes) {
    if (!IsContainedPath(scene)) {
      throw ContentError("project.json: buildScenes: '" + scene + "' leaves the content folder");
    }
  }
  return settings;
}

void Apply(const ProjectSettings& settings) {
  Time::SetFixedDeltaTime(settings.time.fixedDeltaTime);
  Time::SetMaxDeltaTime(settings.time.maxDeltaTime);
  App::SetTargetFrameRate(settings.time.targetFrameRate);
  Application::SetInEditorMode(settings.inEditorMode);
}

}  // namespace

bool Assets::OpenContent(const std::filesystem::path& root) {
  detail::AssetState& state = detail::AssetsState();
  state.root = root;
  bool ok = true;
  state.settings = ProjectSettings();
  std::error_code error;
  // A folder without project.json is no failure: the defaults set above are applied and ok stays
  // true.
  if (std::filesystem::exists(root / "project.json", error)) {
    try {
      state.settings = ReadProjectSettings(root);
    } catch (const ContentError& failure) {
      Log::Error(std::string("Content: ") + failure.what() + "; the default settings are used");
      ok = false;
    }
  }
  Apply(state.settings);
  // Handlers run even when the defaults had to be used. One that throws a standard exception is
  // logged and the rest still run.
  for (const auto& handler : state.settingsHandlers) {
    try {
      handler(state.settings);
    } catch (const std::exception& failure) {
      Log::Error(std::string("Content: project.json: ") + failure.what());
      ok = false;
    }
  }
  try {
    state.catalog = Catalog::Read(ReadDocument(root, "catalog.json"));
  } catch (const ContentError& failure) {
    Log::Error(std::string("Content: ") + failure.what() + "; no address can be loaded");
    // The root has already changed, so entries of the content opened before must not stay behind
    // and be looked up under it.
    state.catalog = Catalog();
    ok = false;
  }
  return ok;
}

// Entries are added one by one, so a false result can still mean that some of them were added. An
// unreadable catalog adds none.
bool Assets::MountContent(const std::filesystem::path& folder) {
  detail::AssetState& state = detail::AssetsState();
  const std::string where = "Content: the mounted folder " + folder.string() + ": ";
  Catalog mounted;
  try {
    mounted = Catalog::Read(ReadDocument(folder, "catalog.json"));
  } catch (const ContentError& failure) {
    Log::Error(where + failure.what() + "; none of its addresses can be loaded");
    return false;
  }
  bool ok = true;
  for (const auto& [address, entry] : mounted.entries()) {
    if (entry.type == asset_types::kScene) {
      Log::Error(where + "'" + address + "' is a scene, which only the content folder holds");
      ok = false;
      continue;
    }
    CatalogEntry placed = entry;
    // The entry carries its own folder so that FileOf finds the file there and not under the
    // content root.
    placed.folder = folder;
    if (!state.catalog.Insert(address, std::move(placed))) {
      Log::Error(where + "'" + address + "' is an address of the content already, which keeps it");
      ok = false;
    }
  }
  return ok;
}

// An empty folder marks an entry of the content root. With the folder "extra" and the file "a.png"
// the result is extra/a.png.
std::filesystem::path Assets::FileOf(const CatalogEntry& entry) {
  return (entry.folder.empty() ? detail::AssetsState().root : entry.folder) / entry.file;
}

const std::filesystem::path& Assets::contentRoot() { return detail::AssetsState().root; }

const Catalog& Assets::catalog() { return detail::AssetsState().catalog; }

const ProjectSettings& Assets::projectSettings() { return detail::AssetsState().settings; }

}  // namespace engine
