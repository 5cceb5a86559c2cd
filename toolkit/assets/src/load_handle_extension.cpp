/*
 * Raises the error that ToPromise, being a coroutine, stores in its promise.
 */
#include "toolkit/assets/load_handle_extension.h"

namespace Zarn::AssetLoading::detail {

void ThrowInvalidHandle() {
  throw std::invalid_argument("LoadHandleExtension.ToPromise: the load handle is not valid");
}

}  // namespace Zarn::AssetLoading::detail
