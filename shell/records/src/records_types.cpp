/*
 * Describes the user records, their list elements and their holders to the type system, then
 * registers them. Each record's `Describe` pairs a stored key with a member, and these pairs
 * decide what the JSON utility reads and writes. The holders describe only their base, which
 * carries the record itself. `RegisterShellRecordsTypes` is the one entry point, and a type added
 * here needs both a `Describe` and a line there.
 */
#include "shell/records/records_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"

namespace TuffinWickley::Configs::Saves {

namespace Main {

void MainData::Describe(engine::TypeBuilder<MainData>& b) {
  // The strings are the keys in stored files, written in this order. A renamed key no longer
  // matches files saved earlier, and the field then keeps the value it had before the load.
  b.field("firstLaunchDate", &MainData::firstLaunchDate)
      .field("firstLaunchBuild", &MainData::firstLaunchBuild)
      .field("rateUsComplete", &MainData::rateUsComplete)
      .field("rateUsWindowShowings", &MainData::rateUsWindowShowings)
      .field("completedTutorials", &MainData::completedTutorials)
      .field("lastPlayingDate", &MainData::lastPlayingDate)
      .field("offerShown", &MainData::offerShown);
}

void MainDataConfig::Describe(engine::TypeBuilder<MainDataConfig>& b) {
  b.base<ZarnUserModel<MainData>>();
}

}  // namespace Main

namespace Settings {

void SettingsData::Describe(engine::TypeBuilder<SettingsData>& b) {
  b.field("enableSounds", &SettingsData::enableSounds).field("age", &SettingsData::age);
}

void SettingsDataConfig::Describe(engine::TypeBuilder<SettingsDataConfig>& b) {
  b.base<ZarnUserModel<SettingsData>>();
}

}  // namespace Settings

namespace Progress {

void MinigameData::Describe(engine::TypeBuilder<MinigameData>& b) {
  b.field("id", &MinigameData::id).field("completionCount", &MinigameData::completionCount);
}

void MinigameCustomData::Describe(engine::TypeBuilder<MinigameCustomData>& b) {
  // `parameters` is plain text to this record: a JSON object put in it is stored as an escaped
  // string, not as a nested object.
  b.field("id", &MinigameCustomData::id).field("parameters", &MinigameCustomData::parameters);
}

void CollectibleData::Describe(engine::TypeBuilder<CollectibleData>& b) {
  // `continentType` is stored as a number, Africa as 1, so renumbering the enumeration changes
  // what saved files mean.
  b.field("id", &CollectibleData::id)
      .field("continentType", &CollectibleData::continentType)
      .field("isAttached", &CollectibleData::isAttached);
}

void ProgressData::Describe(engine::TypeBuilder<ProgressData>& b) {
  b.field("minigamesData", &ProgressData::minigamesData)
      .field("customMinigamesData", &ProgressData::customMinigamesData)
      .field("collectiblesData", &ProgressData::collectiblesData)
      .field("emptyCollectibleReceived", &ProgressData::emptyCollectibleReceived)
      .field("collectiblesReceivedToday", &ProgressData::collectiblesReceivedToday)
      .field("collectiblesReceivedTotal", &ProgressData::collectiblesReceivedTotal);
}

void ProgressDataConfig::Describe(engine::TypeBuilder<ProgressDataConfig>& b) {
  b.base<ZarnUserModel<ProgressData>>();
}

}  // namespace Progress

void RegisterShellRecordsTypes(engine::TypeRegistry& registry) {
  registry.Register<Main::MainData>();
  registry.Register<Main::MainDataConfig>();
  registry.Register<Settings::SettingsData>();
  registry.Register<Settings::SettingsDataConfig>();
  registry.Register<Progress::MinigameData>();
  registry.Register<Progress::MinigameCustomData>();
  registry.Register<Progress::CollectibleData>();
  registry.Register<Progress::ProgressData>();
  registry.Register<Progress::ProgressDataConfig>();
}

}  // namespace TuffinWickley::Configs::Saves
