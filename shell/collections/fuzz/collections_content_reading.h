#pragma once

// What the collections content fuzz target does with one input, shared with the test that keeps
// its seeds valid. An input is a bundle of sections, each a line "@<name>" and the text below it:
//
//   @configs/collectibles/Lion        a configuration asset at that address (a content file)
//   @controller                       the collections controller's fields (a JSON object)
//   @progress                         the stored progress record it starts from (optional)
//   @steps                            what the child does: r receive the next reward, p preview
//                                     it twice, a attach what the book offers, 0-6 the same for a
//                                     continent, i receive the catalogue's first by id, x forget
//                                     everything received (optional: a fixed run otherwise)
//
// Assets are read in order through the content reader, each naming only the ones above it (and
// stand-ins for sprites, skeletons and tasks); each is asked its queries. The controller is read
// as a component of a template, given a saves controller over the progress and an analytics
// controller, initialized, and driven through a bounded run. Every answer must come from the
// catalogue (or be the empty reward, or none), a preview must change nothing, an empty reward
// is never stored, and every bad input must end as a ContentError naming its section.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/assets/content_reader.h"
#include "engine/core/destroy.h"
#include "engine/core/object.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/rect.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/skeletal/skeletal_data.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/collections/collections_controller.h"
#include "shell/content_configs/task_configs.h"
#include "shell/minigame_configs/collectible_configs.h"
#include "shell/minigame_configs/ecology_configs.h"
#include "shell/minigame_configs/minigame_config.h"
#include "shell/minigame_configs/minigames_block_config.h"
#include "shell/minigame_configs/topic_configs.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"

namespace TuffinWickley::Shell::collections_fuzz {

inline constexpr std::size_t kMaxAssets = 64;
inline constexpr std::size_t kMaxSteps = 256;
// The run when the input gives no steps: rewards, previews and attaches, past a few periods.
inline constexpr std::string_view kDefaultSteps = "rprrarrpa1rrrr2rarrxrrprra";

using Configs::Saves::Progress::ProgressData;
using Controllers::Collections::CollectibleConfig;
using Controllers::Collections::CollectionsController;
using Controllers::Collections::ContinentType;

// The records in memory, with the saves counted instead of written.
class FuzzSaves final : public Controllers::SavesControllerBase {
  ENGINE_COMPONENT(FuzzSaves, "Fuzz.FuzzSaves");

 public:
  void Initialize() override {}
  Configs::Saves::Main::MainData& GetMainData() override { return main; }
  void SaveMainData() override {}
  Configs::Saves::Settings::SettingsData& GetSettingsData() override { return settings; }
  void SaveSettingsData() override {}
  ProgressData& GetProgressData() override { return progress; }
  void SaveProgressData() override { ++progressSaves; }
  void LoadAll() override {}
  void SaveAll() override {}
  void ClearAll() override {}

  Configs::Saves::Main::MainData main;
  Configs::Saves::Settings::SettingsData settings;
  ProgressData progress;
  int progressSaves = 0;
};

// One object for each kind of asset a configuration names by address that is no configuration
// of the input, found by the address's folder as the game's content lays it out.
class StandIns {
 public:
  StandIns()
      : _texture(engine::ObjectStore::Create<engine::Texture2D>(4, 4)),
        _sprite(engine::Sprite::Create(_texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f, 0,
                                       engine::SpriteMeshType::FullRect, {0, 0, 0, 0})),
        _skeleton(engine::ObjectStore::Create<engine::SkeletalData>()),
        _letter(engine::ObjectStore::Create<Configs::Tasks::LetterTaskConfig>()) {}

  engine::Object* Find(std::string_view address) const {
    const auto in = [address](std::string_view folder) { return address.starts_with(folder); };
    if (in("sprites/")) return &_sprite;
    if (in("skeletons/")) return &_skeleton;
    if (in("configs/tasks/")) return &_letter;
    return nullptr;
  }

 private:
  engine::Texture2D& _texture;
  engine::Object& _sprite;
  engine::Object& _skeleton;
  engine::Object& _letter;
};

// What one reading came to.
struct Outcome {
  std::size_t sections = 0;
  std::size_t assets = 0;      // configuration assets made
  bool controllerRan = false;  // the controller was read, initialized and driven
  bool errorsNamedTheSection = true;
  bool answersFromCatalogue = true;
  bool previewsChangedNothing = true;
  bool emptyNeverStored = true;
  bool countsHeld = true;
};

namespace detail {

struct Section {
  std::string name;
  std::string text;
};

// "@name" lines start sections; text before the first belongs to none and is ignored.
inline std::vector<Section> Split(std::string_view input) {
  std::vector<Section> sections;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(at, end - at);
    if (line.starts_with('@')) {
      sections.push_back({std::string(line.substr(1)), {}});
    } else if (!sections.empty()) {
      sections.back().text.append(line).append("\n");
    }
    at = end + 1;
  }
  return sections;
}

// An error's message is a C string: a name that holds a NUL is named as far as that.
inline void NoteError(const engine::ContentError& error, std::string_view fileName,
                      Outcome& outcome) {
  const std::string_view named = fileName.substr(0, fileName.find('\0'));
  if (!std::string_view(error.what()).starts_with(named)) outcome.errorsNamedTheSection = false;
}

// Walks a block as the minigames controller does, at most once round its list.
inline void WalkBlock(Configs::Minigames::MinigamesBlockConfig& block) {
  using Configs::Minigames::MinigameLaunchingParams;
  Configs::Minigames::MinigameConfig* minigame = block.GetFirstMinigame(MinigameLaunchingParams{});
  for (std::int32_t launched = 0; minigame != nullptr && launched <= block.MinigamesCount();
       ++launched) {
    block.LaunchMinigame(minigame);
    (void)block.IsLast();
    (void)minigame->ToString();
    (void)minigame->LevelsReferences();
    minigame = block.GetNextMinigame(MinigameLaunchingParams{});
  }
  if (const auto* info = block.InfoConfig()) (void)info->LoadingScreenType();
}

inline void AskQueries(engine::Object& asset) {
  using namespace Configs;
  if (auto* block = dynamic_cast<Minigames::MinigamesBlockConfig*>(&asset)) {
    WalkBlock(*block);
  } else if (auto* random = dynamic_cast<Minigames::RandomMinigameConfig*>(&asset)) {
    random->Initialize();
    (void)random->ToString();
    (void)random->MinigameInfoConfig();
  } else if (const auto* ecology = dynamic_cast<Tasks::EcologyLevelConfig*>(&asset)) {
    (void)ecology->GetOnlyTrashConfigs();
    for (std::int32_t kind = -1; kind <= 7; ++kind) {
      (void)ecology->GetTrashConfigsWithType(static_cast<Tasks::TrashType>(kind));
      (void)ecology->GetTrashCanSprite(kind);
    }
  } else if (const auto* collection =
                 dynamic_cast<Collectibles::CollectiblesCollectionConfig*>(&asset)) {
    (void)collection->CollectionType();
  } else if (const auto* info = dynamic_cast<Collectibles::CollectibleInfoConfig*>(&asset)) {
    (void)info->UsingSprite();
    (void)info->UsingSkeletal();
  } else if (const auto* topic = dynamic_cast<Topics::TopicConfig*>(&asset)) {
    (void)topic->GetId();
  }
}

// Drives the controller and checks its answers.
class Run {
 public:
  Run(CollectionsController& controller, FuzzSaves& saves, Outcome& outcome)
      : _controller(controller), _saves(saves), _outcome(outcome) {}

  void Step(char step) {
    if (step == 'r') {
      const std::size_t stored = Progress().collectiblesData.size();
      _controller.ReceiveNextCollectible();
      const CollectibleConfig* last = _controller.LastCollectible();
      Check(last);
      const std::size_t now = Progress().collectiblesData.size();
      if (now > stored + 1 || (last != nullptr && last->IsEmpty() && now != stored)) {
        _outcome.emptyNeverStored = false;
      }
    } else if (step == 'p') {
      const ProgressData before = Progress();
      CollectibleConfig* first = _controller.GetNextCollectible(false);
      CollectibleConfig* second = _controller.GetNextCollectible(false);
      Check(first);
      if (first != second || !Same(before, Progress())) _outcome.previewsChangedNothing = false;
    } else if (step == 'a' || (step >= '0' && step <= '6')) {
      const auto continent =
          step == 'a' ? ContinentType::None : static_cast<ContinentType>(step - '0');
      if (CollectibleConfig* offered = _controller.GetCollectibleToAttach(continent)) {
        Check(offered);
        _controller.AttachCollectible(*offered);
      }
      (void)_controller.GetNextCollectibleToAttachType(continent);
    } else if (step == 'i') {
      if (!_controller.CollectibleConfigs().empty()) {
        const std::string id = _controller.CollectibleConfigs().front()->GetId();
        _controller.ReceiveCollectible(id);
        Check(_controller.LastCollectible());
      }
    } else if (step == 'x') {
      _controller.RemoveAllReceivedCollectibles();
    }
    CheckCounts();
  }

 private:
  ProgressData& Progress() { return _saves.progress; }

  static bool Same(const ProgressData& a, const ProgressData& b) {
    return a.emptyCollectibleReceived == b.emptyCollectibleReceived &&
           a.collectiblesData.size() == b.collectiblesData.size() &&
           a.collectiblesReceivedToday == b.collectiblesReceivedToday &&
           a.collectiblesReceivedTotal == b.collectiblesReceivedTotal;
  }

  void Check(const CollectibleConfig* answer) {
    if (answer == nullptr || answer->IsEmpty()) return;
    const auto& catalogue = _controller.CollectibleConfigs();
    if (std::none_of(catalogue.begin(), catalogue.end(),
                     [answer](const auto& entry) { return entry.get() == answer; })) {
      _outcome.answersFromCatalogue = false;
    }
  }

  void CheckCounts() {
    if (_controller.GetReceivedCollectiblesCount() < 0 || _controller.GetCollectiblesCount() < 0) {
      _outcome.countsHeld = false;
    }
    for (std::int32_t c = 0; c <= 6; ++c) {
      const auto continent = static_cast<ContinentType>(c);
      const std::int32_t received = _controller.GetReceivedCollectiblesCount(continent);
      if (received < 0 || received > _controller.GetCollectiblesCount(continent)) {
        _outcome.countsHeld = false;
      }
      (void)_controller.IsAllCollectiblesAttached(continent);
    }
    (void)_controller.IsAllCollectiblesAttached();
  }

  CollectionsController& _controller;
  FuzzSaves& _saves;
  Outcome& _outcome;
};

// The controller section as the project context's content carries it: a component of an object.
inline std::string ControllerTemplate(std::string_view fields) {
  return std::string(R"({"objects": [{"name": "CollectionsController", "components": [)"
                     R"({"type": "TuffinWickley.Controllers.Collections.CollectionsController",)"
                     R"( "fields": )") +
         std::string(fields) + "}]}]}";
}

}  // namespace detail

// The objects one reading needs besides the assets: the stand-ins, and an inactive parent for
// the controller's object with the saves and analytics controllers it is given.
class Fixture {
 public:
  Fixture()
      : _parent(engine::SceneObject::Create("CollectionsFuzz")),
        _analytics(_parent.AddComponent<Controllers::AnalyticsController>()) {
    _parent.SetActive(false);
  }

  const StandIns& standIns() const { return _standIns; }
  engine::SceneObject& parent() { return _parent; }
  Controllers::AnalyticsController& analytics() { return _analytics; }

 private:
  StandIns _standIns;
  engine::SceneObject& _parent;
  Controllers::AnalyticsController& _analytics;
};

inline Outcome Read(std::string_view input, Fixture& fixture) {
  Outcome outcome;
  if (input.size() > engine::content_limits::kMaxFileBytes) return outcome;  // never read
  const engine::TypeRegistry& registry = engine::ProgramTypes::Registry();
  const std::vector<detail::Section> sections = detail::Split(input);
  outcome.sections = sections.size();

  std::vector<std::pair<std::string, std::unique_ptr<engine::Object>>> assets;
  const engine::AssetResolver resolve = [&assets, &fixture](std::string_view address) {
    for (const auto& [at, asset] : assets) {
      if (at == address) return asset.get();
    }
    return fixture.standIns().Find(address);
  };
  const detail::Section* controllerFields = nullptr;
  const detail::Section* progress = nullptr;
  std::string steps(kDefaultSteps);
  for (const detail::Section& section : sections) {
    if (section.name == "controller") {
      controllerFields = &section;
    } else if (section.name == "progress") {
      progress = &section;
    } else if (section.name == "steps") {
      steps = section.text.substr(0, kMaxSteps);
    } else if (assets.size() < kMaxAssets) {
      const std::string fileName = section.name + ".asset.json";
      try {
        const engine::ContentDocument document =
            engine::ContentDocument::Parse(section.text, fileName);
        engine::ContentReader::ConfigAssetDependencies(document, registry);
        std::unique_ptr<engine::Object> asset =
            engine::ContentReader::ReadConfigAsset(document, registry, resolve);
        detail::AskQueries(*asset);
        assets.emplace_back(section.name, std::move(asset));
        ++outcome.assets;
      } catch (const engine::ContentError& error) {
        detail::NoteError(error, fileName, outcome);
      }
    }
  }
  if (controllerFields == nullptr) return outcome;

  const std::string fileName = "controller.prefab.json";
  std::vector<engine::SceneObject*> made;
  try {
    const engine::ContentDocument document = engine::ContentDocument::Parse(
        detail::ControllerTemplate(controllerFields->text), fileName);
    engine::ContentReader::ObjectTreeDependencies(document, registry, true);
    made = engine::ContentReader::ReadObjectTree(document, registry, resolve,
                                                 fixture.parent().transform(), true);
  } catch (const engine::ContentError& error) {
    detail::NoteError(error, fileName, outcome);
    return outcome;
  }
  auto* controller = made.front()->GetComponent<CollectionsController>();
  FuzzSaves& saves = made.front()->AddComponent<FuzzSaves>();
  if (progress != nullptr) {
    try {
      engine::JsonUtility::FromJsonOverwrite(progress->text, saves.progress);
    } catch (const std::exception&) {
      saves.progress = ProgressData();  // a record that cannot be read starts afresh
    }
  }
  controller->Inject(saves, fixture.analytics());
  controller->Initialize();
  detail::Run run(*controller, saves, outcome);
  for (const char step : steps) run.Step(step);
  outcome.controllerRan = true;
  for (engine::SceneObject* object : made) engine::DestroyNow(*object);
  return outcome;
}

}  // namespace TuffinWickley::Shell::collections_fuzz
