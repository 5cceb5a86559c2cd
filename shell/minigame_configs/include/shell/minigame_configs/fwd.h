/*
 * Lets a header use these types in pointers, references and function declarations without
 * including their full definitions. Code that reaches into a class or struct, or names an
 * enumerator, still needs the defining header.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

#include <cstdint>

namespace TuffinWickley::Configs::Tutorials {
class TutorialConfig;
}  // namespace TuffinWickley::Configs::Tutorials

namespace TuffinWickley::Configs::Levels {
class TasksCollection;
class LevelConfig;
}  // namespace TuffinWickley::Configs::Levels

namespace TuffinWickley::Configs::Minigames {
// The underlying type makes this a complete type whose enumerators are still unknown. It has to
// stay the same as in the definition, or the two declarations conflict.
enum class AfterCompletionScenario : std::int32_t;
struct MinigameLaunchingParams;
class MinigameInfoConfig;
class MinigameConfig;
class RandomMinigameConfig;
class MinigamesBlockInfoConfig;
class MinigamesBlockConfig;
class MinigamesBlocksCollectionConfig;
}  // namespace TuffinWickley::Configs::Minigames

namespace TuffinWickley::Controllers::Collections {
enum class CollectibleType : std::int32_t;
}  // namespace TuffinWickley::Controllers::Collections

namespace TuffinWickley::Configs::Collectibles {
// A forward declaration has to sit in the same namespace as the definition; elsewhere it would
// declare a different, unrelated type.
struct SpriteInfo;
struct SkeletalInfo;
class CollectibleInfoConfig;
class CollectibleConfig;
class EmptyCollectibleConfig;
class CollectiblesCollectionConfig;
}  // namespace TuffinWickley::Configs::Collectibles

namespace TuffinWickley::Configs::Tasks {
enum class TrashType : std::int32_t;
struct TrashConfig;
class EcologyLevelConfig;
}  // namespace TuffinWickley::Configs::Tasks

namespace TuffinWickley::Configs::Info::Ecology {
class EcologyInfoConfig;
}  // namespace TuffinWickley::Configs::Info::Ecology

namespace TuffinWickley::Configs::Topics {
class TopicConfig;
class TopicsCollectionConfig;
}  // namespace TuffinWickley::Configs::Topics
