#pragma once

// An asset-system load handle as a promise.

#include <stdexcept>

#include "engine/assets/load_handle.h"
#include "engine/core/ref.h"
#include "framework/async/promise.h"

namespace Zarn::AssetLoading {

namespace detail {
[[noreturn]] void ThrowInvalidHandle();
}  // namespace detail

class LoadHandleExtension {
 public:
  // Completes with the handle's result once the handle is done, testing it before waiting and
  // then once a frame: a finished handle gives a promise complete before this returns, an
  // unfinished one completes in the frame it finishes. The status is not examined: a failed
  // load completes with no result. A handle that is not valid, which would never finish, fails
  // the promise.
  template <class TObject>
  static Core::Asyncs::Promise<engine::Ref<TObject>> ToPromise(engine::LoadHandle<TObject> handle) {
    if (!handle.IsValid()) detail::ThrowInvalidHandle();
    while (!handle.IsDone()) co_await Core::Asyncs::Promise<>::Yield();
    co_return handle.Result();
  }
};

}  // namespace Zarn::AssetLoading
