/*
 * Groups blocks in two levels: a collection refers to topics, and each topic refers to its blocks.
 * Both expose their lists read-only and in stored order, and the private fields have no setters
 * here.
 */
#pragma once

// Topics: named groups of minigame blocks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/minigame_configs/minigames_block_config.h"

namespace TuffinWickley::Configs::Topics {

class TopicConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Topics.TopicConfig";
  static void Describe(engine::TypeBuilder<TopicConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // A field of its own, separate from the asset's name that collectibles use as their id.
  const std::string& GetId() const { return id; }
  // The vector is returned by reference, so it must not be used after the topic is gone.
  const std::vector<engine::Ref<Minigames::MinigamesBlockConfig>>& MinigamesBlocks() const {
    return minigamesBlocks;
  }

 private:
  std::string id;
  std::vector<engine::Ref<Minigames::MinigamesBlockConfig>> minigamesBlocks;
};

class TopicsCollectionConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Topics.TopicsCollectionConfig";
  static void Describe(engine::TypeBuilder<TopicsCollectionConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<engine::Ref<TopicConfig>>& Topics() const { return _topics; }

 private:
  std::vector<engine::Ref<TopicConfig>> _topics;
};

}  // namespace TuffinWickley::Configs::Topics
