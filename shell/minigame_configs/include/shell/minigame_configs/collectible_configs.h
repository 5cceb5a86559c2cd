#pragma once

// The collectibles: stickers of the world's continents that finished blocks award, their
// pictures, and the collections of one continent each. A collectible's id, stored in the
// progress record and sent to analytics, is its asset's name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/reflect/type_builder.h"
#include "engine/skeletal/skeletal_data.h"
#include "shell/records/continent_type.h"

namespace TuffinWickley::Controllers::Collections {

// The catalogue puts animals first, then attractions.
enum class CollectibleType : std::int32_t { None = 0, Attraction = 1, Animal = 2 };

}  // namespace TuffinWickley::Controllers::Collections

namespace TuffinWickley::Configs::Collectibles {

using Controllers::Collections::CollectibleType;
using Controllers::Collections::ContinentType;

// A picture drawn as a sprite.
struct SpriteInfo {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Collectibles.SpriteInfo";
  static void Describe(engine::TypeBuilder<SpriteInfo>& b);

  engine::Ref<engine::Sprite> sprite;
  bool isFlipped = false;  // mirrored horizontally
};

// A picture drawn as an animated skeleton.
struct SkeletalInfo {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Collectibles.SkeletalInfo";
  static void Describe(engine::TypeBuilder<SkeletalInfo>& b);

  engine::Ref<engine::SkeletalData> skeletonData;
  engine::Ref<engine::Material> mainMaterial;
  engine::Ref<engine::Material> fillMaterial;
  std::string animationName;
  std::string idleAnimationName = "idle";
  bool isFlipped = false;
};

// How a collectible is shown and named: loaded by address when it is shown.
class CollectibleInfoConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Collectibles.CollectibleInfoConfig";
  static void Describe(engine::TypeBuilder<CollectibleInfoConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const Collectibles::SpriteInfo& SpriteInfo() const { return spriteInfo; }
  const Collectibles::SkeletalInfo& SkeletalInfo() const { return skeletalInfo; }
  // The key of the collectible's spoken name.
  const std::string& AudioID() const { return audioID; }
  bool UsingSprite() const { return spriteInfo.sprite.get() != nullptr; }
  bool UsingSkeletal() const { return skeletalInfo.skeletonData.get() != nullptr; }

 private:
  Collectibles::SpriteInfo spriteInfo;
  Collectibles::SkeletalInfo skeletalInfo;
  std::string audioID;
};

class CollectibleConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Collectibles.CollectibleConfig";
  static void Describe(engine::TypeBuilder<CollectibleConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  CollectibleType Type() const { return type; }
  Collectibles::ContinentType ContinentType() const { return continentType; }
  // Its CollectibleInfoConfig, by address.
  const engine::AssetReference& InfoReference() const { return infoReference; }
  // The reward handed out between real collectibles.
  virtual bool IsEmpty() const { return false; }
  // The asset's name.
  const std::string& GetId() const { return name(); }
  std::string ToString() const { return name(); }

 private:
  CollectibleType type = CollectibleType::None;
  Collectibles::ContinentType continentType = Collectibles::ContinentType::None;
  engine::AssetReference infoReference;
};

// The "empty" reward between periods of real collectibles; never stored as received.
class EmptyCollectibleConfig final : public CollectibleConfig {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Collectibles.EmptyCollectibleConfig";
  static void Describe(engine::TypeBuilder<EmptyCollectibleConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  bool IsEmpty() const override { return true; }
};

// The collectibles of one continent, in authored order.
class CollectiblesCollectionConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig";
  static void Describe(engine::TypeBuilder<CollectiblesCollectionConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<engine::Ref<CollectibleConfig>>& CollectibleConfigs() const {
    return _collectibleConfigs;
  }
  // The continent of the first collectible; None for an empty collection (or one whose first
  // collectible is gone).
  ContinentType CollectionType() const;

 private:
  std::vector<engine::Ref<CollectibleConfig>> _collectibleConfigs;
};

}  // namespace TuffinWickley::Configs::Collectibles
