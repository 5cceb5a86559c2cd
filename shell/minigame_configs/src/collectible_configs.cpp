/*
 * Derives a collection's continent from its first entry alone; later entries are not compared with
 * it.
 */
#include "shell/minigame_configs/collectible_configs.h"

namespace TuffinWickley::Configs::Collectibles {

ContinentType CollectiblesCollectionConfig::CollectionType() const {
  // Emptiness is tested first because front() on an empty vector is undefined.
  const CollectibleConfig* first =
      _collectibleConfigs.empty() ? nullptr : _collectibleConfigs.front().get();
  return first != nullptr ? first->ContinentType() : ContinentType::None;
}

}  // namespace TuffinWickley::Configs::Collectibles
