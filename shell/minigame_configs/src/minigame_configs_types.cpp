/*
 * Ties the keys used in content to the members of the configuration types, and enters those types
 * in the registry. Each Describe lists one type's keys, and a derived type pulls in its parent's
 * through base. The registration function at the end names every type described here, so a new
 * type needs both a Describe and a line there. The key strings are the content's format: changing
 * one means changing the content that uses it, whatever the member is called.
 */
#include "shell/minigame_configs/minigame_configs_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/minigame_configs/collectible_configs.h"
#include "shell/minigame_configs/ecology_configs.h"
#include "shell/minigame_configs/level_config.h"
#include "shell/minigame_configs/minigame_config.h"
#include "shell/minigame_configs/minigames_block_config.h"
#include "shell/minigame_configs/topic_configs.h"
#include "shell/minigame_configs/tutorial_config.h"

namespace TuffinWickley::Configs {

void Tutorials::TutorialConfig::Describe(engine::TypeBuilder<TutorialConfig>& b) {
  b.field("_id", &TutorialConfig::_id);
}

void Levels::TasksCollection::Describe(engine::TypeBuilder<TasksCollection>& b) {
  b.field("_tasks", &TasksCollection::_tasks);
}

void Levels::LevelConfig::Describe(engine::TypeBuilder<LevelConfig>& b) {
  // The list holds whole TasksCollection objects written in place, each with its own _tasks, while
  // the tasks inside are references to assets.
  b.field("tasksCollection", &LevelConfig::tasksCollection);
}

void Minigames::MinigameInfoConfig::Describe(engine::TypeBuilder<MinigameInfoConfig>& b) {
  // A key left out keeps the member's default, so an info without tutorialConfig simply has no
  // tutorial.
  b.field("sceneReference", &MinigameInfoConfig::sceneReference)
      .field("tutorialConfig", &MinigameInfoConfig::tutorialConfig);
}

void Minigames::MinigameConfig::Describe(engine::TypeBuilder<MinigameConfig>& b) {
  b.field("levelsReferences", &MinigameConfig::levelsReferences)
      .field("minigameInfoConfig", &MinigameConfig::minigameInfoConfig)
      .field("randomLevel", &MinigameConfig::randomLevel);
}

void Minigames::RandomMinigameConfig::Describe(engine::TypeBuilder<RandomMinigameConfig>& b) {
  // The base call lets a random minigame also carry levelsReferences and minigameInfoConfig of its
  // own, which it answers with until a pick is made. The pick itself has no key, as it is made at
  // launch.
  b.base<MinigameConfig>().field("minigameConfigs", &RandomMinigameConfig::minigameConfigs);
}

void Minigames::MinigamesBlockInfoConfig::Describe(
    engine::TypeBuilder<MinigamesBlockInfoConfig>& b) {
  // The screen type is written as a number. An empty object means a return to the main menu with
  // the default loading screen.
  b.field("returnToMainMenu", &MinigamesBlockInfoConfig::returnToMainMenu)
      .field("menuSceneReference", &MinigamesBlockInfoConfig::menuSceneReference)
      .field("loadingScreenType", &MinigamesBlockInfoConfig::loadingScreenType);
}

void Minigames::MinigamesBlockConfig::Describe(engine::TypeBuilder<MinigamesBlockConfig>& b) {
  // The current minigame is missing from the keys because it is set by launching, not by content.
  // Left out, giveRewardAfterCompletion is true and afterCompletion does not launch a next one.
  b.field("giveRewardAfterCompletion", &MinigamesBlockConfig::giveRewardAfterCompletion)
      .field("afterCompletion", &MinigamesBlockConfig::afterCompletion)
      .field("nextMinigame", &MinigamesBlockConfig::nextMinigame)
      .field("infoConfig", &MinigamesBlockConfig::infoConfig)
      .field("minigames", &MinigamesBlockConfig::minigames)
      .field("id", &MinigamesBlockConfig::id);
}

void Minigames::MinigamesBlocksCollectionConfig::Describe(
    engine::TypeBuilder<MinigamesBlocksCollectionConfig>& b) {
  b.field("_minigamesBlocks", &MinigamesBlocksCollectionConfig::_minigamesBlocks);
}

void Collectibles::SpriteInfo::Describe(engine::TypeBuilder<SpriteInfo>& b) {
  b.field("sprite", &SpriteInfo::sprite).field("isFlipped", &SpriteInfo::isFlipped);
}

void Collectibles::SkeletalInfo::Describe(engine::TypeBuilder<SkeletalInfo>& b) {
  b.field("skeletonData", &SkeletalInfo::skeletonData)
      .field("mainMaterial", &SkeletalInfo::mainMaterial)
      .field("fillMaterial", &SkeletalInfo::fillMaterial)
      .field("animationName", &SkeletalInfo::animationName)
      .field("idleAnimationName", &SkeletalInfo::idleAnimationName)
      .field("isFlipped", &SkeletalInfo::isFlipped);
}

void Collectibles::CollectibleInfoConfig::Describe(engine::TypeBuilder<CollectibleInfoConfig>& b) {
  // Both infos are objects written in place, and content may fill just one of them; the other
  // keeps its defaults.
  b.field("spriteInfo", &CollectibleInfoConfig::spriteInfo)
      .field("skeletalInfo", &CollectibleInfoConfig::skeletalInfo)
      .field("audioID", &CollectibleInfoConfig::audioID);
}

void Collectibles::CollectibleConfig::Describe(engine::TypeBuilder<CollectibleConfig>& b) {
  b.field("type", &CollectibleConfig::type)
      .field("continentType", &CollectibleConfig::continentType)
      .field("infoReference", &CollectibleConfig::infoReference);
}

void Collectibles::EmptyCollectibleConfig::Describe(
    engine::TypeBuilder<EmptyCollectibleConfig>& b) {
  // Adds no key of its own: what sets an empty collectible apart is its type, which content names.
  b.base<CollectibleConfig>();
}

void Collectibles::CollectiblesCollectionConfig::Describe(
    engine::TypeBuilder<CollectiblesCollectionConfig>& b) {
  // There is no key for the continent, since a collection's type comes from the collectibles in
  // it.
  b.field("_collectibleConfigs", &CollectiblesCollectionConfig::_collectibleConfigs);
}

void Tasks::TrashConfig::Describe(engine::TypeBuilder<TrashConfig>& b) {
  b.field("trashType", &TrashConfig::trashType)
      .field("index", &TrashConfig::index)
      .field("sprite", &TrashConfig::sprite);
}

void Info::Ecology::EcologyInfoConfig::Describe(engine::TypeBuilder<EcologyInfoConfig>& b) {
  // Litter entries are written in place in the list, while the bin sprites are references, found
  // later by their position.
  b.field("_trashConfigList", &EcologyInfoConfig::_trashConfigList)
      .field("_trashCanSprites", &EcologyInfoConfig::_trashCanSprites);
}

void Tasks::EcologyLevelConfig::Describe(engine::TypeBuilder<EcologyLevelConfig>& b) {
  b.base<Levels::LevelConfig>().field("_ecologyInfoConfig",
                                      &EcologyLevelConfig::_ecologyInfoConfig);
}

void Topics::TopicConfig::Describe(engine::TypeBuilder<TopicConfig>& b) {
  b.field("id", &TopicConfig::id).field("minigamesBlocks", &TopicConfig::minigamesBlocks);
}

void Topics::TopicsCollectionConfig::Describe(engine::TypeBuilder<TopicsCollectionConfig>& b) {
  b.field("_topics", &TopicsCollectionConfig::_topics);
}

void Minigames::RegisterShellMinigameConfigsTypes(engine::TypeRegistry& registry) {
  // Types come before those that build on them or hold them: MinigameConfig before
  // RandomMinigameConfig, TrashConfig before EcologyInfoConfig. Keep to that order when adding
  // one.
  registry.Register<Tutorials::TutorialConfig>();
  registry.Register<Levels::TasksCollection>();
  registry.Register<Levels::LevelConfig>();
  registry.Register<MinigameInfoConfig>();
  registry.Register<MinigameConfig>();
  registry.Register<RandomMinigameConfig>();
  registry.Register<MinigamesBlockInfoConfig>();
  registry.Register<MinigamesBlockConfig>();
  registry.Register<MinigamesBlocksCollectionConfig>();
  registry.Register<Collectibles::SpriteInfo>();
  registry.Register<Collectibles::SkeletalInfo>();
  registry.Register<Collectibles::CollectibleInfoConfig>();
  registry.Register<Collectibles::CollectibleConfig>();
  registry.Register<Collectibles::EmptyCollectibleConfig>();
  registry.Register<Collectibles::CollectiblesCollectionConfig>();
  registry.Register<Tasks::TrashConfig>();
  registry.Register<Info::Ecology::EcologyInfoConfig>();
  registry.Register<Tasks::EcologyLevelConfig>();
  registry.Register<Topics::TopicConfig>();
  registry.Register<Topics::TopicsCollectionConfig>();
}

}  // namespace TuffinWickley::Configs
