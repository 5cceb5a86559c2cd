#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/controllers/controller.h"
#include "shell/minigame_configs/collectible_configs.h"
#include "shell/records/continent_type.h"

namespace TuffinWickley::Controllers::Collections {

using Configs::Collectibles::CollectibleConfig;

// The global controller of the collectibles: the catalogue, which collectible a finished
// rewarding block awards, and what has been received and attached to the world map. What has
// been received lives in the progress record; ids are the collectibles' asset names, compared
// exactly.
class CollectionsControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Controllers.Collections.CollectionsControllerBase";
  static void Describe(engine::TypeBuilder<CollectionsControllerBase>&) {}

  // The catalogue, empty until Initialize fills it.
  const std::vector<engine::Ref<CollectibleConfig>>& CollectibleConfigs() const {
    return _collectibleConfigs;
  }
  // What the last ReceiveCollectible(config) handed out, the empty collectible included; null
  // when it got none.
  CollectibleConfig* LastCollectible() const { return _lastCollectible.get(); }

  void Initialize() override = 0;
  virtual void ReceiveNextCollectible() = 0;
  virtual void ReceiveCollectible(std::string_view collectibleId) = 0;
  virtual void ReceiveCollectible(CollectibleConfig* collectibleConfig) = 0;
  virtual bool IsCollectibleReceived(const CollectibleConfig& collectibleConfig) const = 0;
  virtual void IncreaseReceivedCollectibles() = 0;
  virtual void RemoveAllReceivedCollectibles() = 0;
  virtual bool IsCollectibleAttached(const CollectibleConfig& collectibleConfig) const = 0;
  virtual CollectibleConfig* GetCollectibleToAttach(
      ContinentType continentType = ContinentType::None) const = 0;
  virtual ContinentType GetNextCollectibleToAttachType(
      ContinentType continentType = ContinentType::None) const = 0;
  virtual void AttachCollectible(const CollectibleConfig& collectibleConfig) = 0;
  virtual std::int32_t GetReceivedCollectiblesCount() const = 0;
  virtual std::int32_t GetReceivedCollectiblesCount(ContinentType continentType) const = 0;
  virtual CollectibleConfig* GetNextCollectible(bool updateProgressData = true) = 0;
  virtual bool IsAllCollectiblesReceived() const = 0;
  virtual bool IsAllCollectiblesAttached() const = 0;
  virtual bool IsAllCollectiblesAttached(ContinentType continentType) const = 0;
  virtual std::int32_t GetCollectiblesCount() const = 0;
  virtual std::int32_t GetCollectiblesCount(ContinentType continentType) const = 0;

 protected:
  CollectionsControllerBase() = default;
  CollectionsControllerBase(const CollectionsControllerBase& other) : engine::Behaviour(other) {}

  std::vector<engine::Ref<CollectibleConfig>> _collectibleConfigs;
  engine::Ref<CollectibleConfig> _lastCollectible;
};

}  // namespace TuffinWickley::Controllers::Collections
