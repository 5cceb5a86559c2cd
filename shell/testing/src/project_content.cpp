/*
 * Builds the JSON of a project context by joining strings and writes it into a test's content
 * folder. WriteTo puts out the configuration assets first, then grows one string of child objects
 * with each controller that is switched on, and last wraps it in the prefab. Nothing here parses
 * the text, so the field strings a test supplies must be valid JSON. Objects refer to each other
 * by the ids 2, 3 and 4, and to assets by the addresses of their entries.
 */
#include "shell/testing/project_content.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace TuffinWickley::Shell::testing {

namespace {

using Field = std::pair<std::string_view, std::string>;

// {"type": type, "fields": fields}, as configuration assets and components are written.
std::string Typed(std::string_view type, std::string_view fields) {
  // `fields` goes in as it is, so it must be a whole JSON object: type "A" with "{}" gives
  // {"type": "A", "fields": {}}.
  return std::string(R"({"type": ")").append(type).append(R"(", "fields": )").append(fields) + "}";
}

// Values are copied without quoting or escaping, so each must already be JSON, such as an object,
// an array or the word null.
std::string Fields(std::initializer_list<Field> fields) {
  std::string text = "{";
  for (const auto& [name, value] : fields) {
    // The size is 1 while the text holds just the opening brace, so the first pair gets no comma
    // and later ones do.
    if (text.size() > 1) text += ", ";
    text.append("\"").append(name).append("\": ").append(value);
  }
  return text + "}";
}

std::string AssetRef(std::string_view address) {
  return std::string(R"({"$asset": ")").append(address) + "\"}";
}

}  // namespace

// The configuration assets are written even when the controller that names them is switched off;
// the mixer is written only along with the audio controller.
void ProjectContent::WriteTo(engine::testing::ContentFolder& content) const {
  content
      .Entry(kScenesConfig, "configs/ScenesConfig.asset.json", "Config",
             Typed("TuffinWickley.Configs.Common.ScenesConfig", scenesConfigFields))
      .Entry(kDebuggingConfig, "configs/DebuggingConfig.asset.json", "Config",
             Typed("TuffinWickley.Debugging.DebuggingConfig", debuggingConfigFields))
      .Entry(kBuildInfo, "configs/BuildInfo.asset.json", "Config",
             Typed("TuffinWickley.Configs.Common.BuildInfoConfig", buildInfoFields))
      .Entry(kMainData, "saves/MainDataConfig.asset.json", "Config",
             Typed("TuffinWickley.Configs.Saves.Main.MainDataConfig", mainDataFields))
      .Entry(kSettingsData, "saves/SettingsDataConfig.asset.json", "Config",
             Typed("TuffinWickley.Configs.Saves.Settings.SettingsDataConfig", settingsDataFields))
      .Entry(kProgressData, "saves/ProgressDataConfig.asset.json", "Config",
             Typed("TuffinWickley.Configs.Saves.Progress.ProgressDataConfig", progressDataFields))
      .Entry(kEmptyCollectible, "collectibles/Empty.asset.json", "Config",
             Typed("TuffinWickley.Configs.Collectibles.EmptyCollectibleConfig", "{}"))
      .Entry(kSdkAnalyticsAdapter, "analytics/SdkAnalyticsAdapterConfig.asset.json", "Config",
             Typed("TuffinWickley.Analytics.Sdk.SdkAnalyticsAdapterConfig", "{}"))
      .File("resources/Zarn.Analytics/ZarnAnalyticsConfig.asset.json",
            Typed("Zarn.Analytics.ZarnAnalyticsConfig",
                  Fields({{"_eventAdapterConfigs", "[" + AssetRef(kSdkAnalyticsAdapter) + "]"}})));

  const std::string installer = Typed("TuffinWickley.Controllers.ProjectInstaller",
                                      Fields({{"_scenesConfig", AssetRef(kScenesConfig)}}));
  // The console is named by id 2, which the child object below carries. Without a configuration
  // the field is written as null rather than left out.
  const std::string debugging =
      Typed(debuggingControllerType,
            Fields({{"_debugConsole", R"({"$id": 2})"},
                    {"_debuggingConfig", withDebuggingConfig ? AssetRef(kDebuggingConfig) : "null"},
                    {"_buildInfo", AssetRef(kBuildInfo)}}));
  // This child is in every context and comes first, so each later one can open with a comma
  // whichever switches are off.
  std::string children = R"({"name": "DebuggingController", "components": [)" + debugging +
                         R"(], "children": [{"id": 2, "name": "DebugConsole", "active": false}]})";
  if (withSavesController) {
    const std::string saves = Typed("TuffinWickley.Controllers.SavesController",
                                    Fields({{"_mainDataConfig", AssetRef(kMainData)},
                                            {"_settingsDataConfig", AssetRef(kSettingsData)},
                                            {"_progressDataConfig", AssetRef(kProgressData)}}));
    children += R"(, {"name": "SavesController", "components": [)" + saves + "]}";
  }
  if (withLoadingController) {
    std::string fields = loadingControllerFields;
    // Id 4 exists only with the audio controller, so the reference depends on that switch too. A
    // test that names "_audioController" itself keeps its own value.
    if (withAudioController && fields.find("_audioController") == std::string::npos) {
      // The text goes in before the last brace, the one that closes the outer object. An empty {}
      // has size 2 and takes no comma, while {"a": 1} has size 8 and becomes {"a": 1,
      // "_audioController": ...}.
      fields.insert(fields.rfind('}'), std::string(fields.size() > 2 ? ", " : "") +
                                           R"("_audioController": {"$id": 4, "component": )"
                                           R"("TuffinWickley.Controllers.ZarnAudioController"})");
    }
    children += R"(, {"name": "LoadingController", "components": [)" +
                Typed("TuffinWickley.Controllers.LoadingController", fields) +
                R"(], "children": [)" + loadingScreens + "]}";
  }
  if (withAudioController) {
    content.Entry(kMixer, "audio/mixer.mixer.json", "AudioMixer", R"({
        "groups": [{"name": "Voice"}, {"name": "Sounds"}],
        "snapshots": [{"name": "Normal"},
                      {"name": "Muted", "volumes": [{"group": "Master", "volume": -80}]}]})");
    const std::string mixer(kMixer);
    // The names after # must match the group and snapshots in the mixer's text above.
    const std::string audio = Typed("TuffinWickley.Controllers.ZarnAudioController",
                                    Fields({{"_defaultOutput", AssetRef(mixer + "#Voice")},
                                            {"_defaultSnapshot", AssetRef(mixer + "#Normal")},
                                            {"_mutedSnapshot", AssetRef(mixer + "#Muted")}}));
    const std::string player =
        Typed("Zarn.Audio.ZarnAudio",
              Fields({{"_defaultOutput", AssetRef(mixer + "#Sounds")},
                      {"_prototype", R"({"$id": 3, "component": "Engine.AudioSource"})"}}));
    // One text serves two sources, the one on the AudioController object and the one on Prototype,
    // and keeps both from playing as they wake.
    const std::string silent = Typed("Engine.AudioSource", R"({"playOnAwake": false})");
    children += R"(, {"id": 4, "name": "AudioController", "components": [)" + silent + ", " +
                audio + R"(], "children": [{"name": "SoundPlayer", "components": [)" + player +
                R"(], "children": [{"id": 3, "name": "Prototype", "components": [)" + silent +
                "]}]}]}";
  }
  if (withMinigamesController) {
    children += R"(, {"name": "MinigamesController", "components": [)" +
                Typed("TuffinWickley.Controllers.MinigamesController", minigamesControllerFields) +
                "]}";
  }
  if (withCollectionsController) {
    children += R"(, {"name": "CollectionsController", "components": [)" +
                Typed("TuffinWickley.Controllers.Collections.CollectionsController",
                      collectionsControllerFields) +
                "]}";
  }
  if (withAssetsController) {
    children += R"(, {"name": "AssetsController", "components": [)" +
                Typed("TuffinWickley.Controllers.Assets.AssetsController", assetsControllerFields) +
                "]}";
  }
  if (withTutorialsController) {
    children += R"(, {"name": "TutorialsController", "components": [)" +
                Typed("TuffinWickley.Controllers.TutorialsController", "{}") + "]}";
  }
  if (withAnalyticsController) {
    children += R"(, {"name": "AnalyticsController", "components": [)" +
                Typed("TuffinWickley.Controllers.AnalyticsController", "{}") + "]}";
  }
  if (withLocalizationController) {
    children += R"(, {"name": "LocalizationController", "components": [)" +
                Typed("TuffinWickley.Controllers.LocalizationController", "{}") + "]}";
  }
  // Written last, once `children` is complete; the installer shares the root object with the
  // project scope.
  content.File("resources/ProjectScope.prefab.json",
               R"({"objects": [{"name": "ProjectContext", "components": [)"
               R"({"type": "Engine.ProjectScope"}, )" +
                   installer + R"(], "children": [)" + children + "]}]}");
}

}  // namespace TuffinWickley::Shell::testing
