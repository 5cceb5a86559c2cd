#pragma once

// A project context shaped like the game's, for tests that start one: the composition root on
// the root object, the debugging controller (with its console as an inactive child), the saves,
// loading, audio, minigames, collections, assets, tutorials, analytics and localization controllers
// as children, and the configurations, record holders and mixer they name as assets of the catalog.
// The audio controller has its voice source and a sound player with its prototype source below it,
// sending voice lines to the mixer's "Voice" group and sounds to its "Sounds" group; its snapshots
// are "Normal" and "Muted" (the master group at -80 dB). The analytics pipeline's configuration is
// the resource the pipeline looks for, listing the SDK adapter.

#include <string>

#include "engine/testing/content_folder.h"

namespace TuffinWickley::Shell::testing {

struct ProjectContent {
  // The catalog addresses of the assets.
  static constexpr const char* kScenesConfig = "configs/scenes";
  static constexpr const char* kDebuggingConfig = "configs/debugging";
  static constexpr const char* kBuildInfo = "configs/build_info";
  static constexpr const char* kMainData = "saves/main";
  static constexpr const char* kSettingsData = "saves/settings";
  static constexpr const char* kProgressData = "saves/progress";
  static constexpr const char* kSdkAnalyticsAdapter = "analytics/sdk_adapter";
  static constexpr const char* kEmptyCollectible = "collectibles/empty";
  static constexpr const char* kMixer = "audio/mixer";

  // The "fields" object of each asset, as JSON text.
  std::string scenesConfigFields = "{}";
  std::string debuggingConfigFields = "{}";
  std::string buildInfoFields = R"({"_buildInfo": {"buildType": 1}})";  // a release build
  std::string mainDataFields = "{}";
  std::string settingsDataFields = "{}";
  std::string progressDataFields = "{}";

  // The "fields" object of the loading controller (it is given the audio controller when there
  // is one), and its children: the loading screens, as JSON objects separated by commas. By
  // default it has none, and passes through "scenes/Empty.scene.json", which a test writes.
  std::string loadingControllerFields =
      R"({"_emptyScene": {"scenePath": "scenes/Empty.scene.json"}})";
  std::string loadingScreens;

  // The "fields" object of the minigames controller.
  std::string minigamesControllerFields = "{}";
  // The "fields" object of the assets controller.
  std::string assetsControllerFields = "{}";
  // The "fields" object of the collections controller: by default no collections, rules 3 and
  // the empty collectible.
  std::string collectionsControllerFields =
      R"({"_collectiblesReceivingRules": [3],
          "_emptyCollectibleConfig": {"$asset": "collectibles/empty"}})";

  // The registered type of the debugging controller's component (a test may put a subclass
  // there), whether it names its configuration, and which other controllers the context has.
  std::string debuggingControllerType = "TuffinWickley.Debugging.DebuggingController";
  bool withDebuggingConfig = true;
  bool withSavesController = true;
  bool withLoadingController = true;
  bool withAudioController = true;
  bool withMinigamesController = true;
  bool withCollectionsController = true;
  bool withAssetsController = true;
  bool withTutorialsController = true;
  bool withAnalyticsController = true;
  bool withLocalizationController = true;

  // Writes the assets with their catalog entries and resources/ProjectScope.prefab.json.
  void WriteTo(engine::testing::ContentFolder& content) const;
};

}  // namespace TuffinWickley::Shell::testing
