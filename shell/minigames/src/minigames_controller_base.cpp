/*
 * Reads and hands over the one block reference that the derived controller fills, without starting
 * or releasing a load.
 */
#include "shell/minigames/minigames_controller_base.h"

#include <utility>

namespace TuffinWickley::Controllers {

MinigamesControllerBase::MinigamesBlockConfig* MinigamesControllerBase::GetLaunchedMinigamesBlock()
    const {
  return minigamesBlockConfigReference.AssetAs<MinigamesBlockConfig>().get();
}

engine::AssetReference MinigamesControllerBase::GetLastMinigamesBlockAssetReferenceAndClear() {
  // The exchange leaves an empty reference, so the caller alone must release the load.
  return std::exchange(minigamesBlockConfigReference, engine::AssetReference());
}

}  // namespace TuffinWickley::Controllers
