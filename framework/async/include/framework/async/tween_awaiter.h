#pragma once

// A tween awaited directly (`co_await TweenExtensions::GetAwaiter(tween);`): the method resumes on
// a later pass of the main loop after the tween completes (or is killed by someone else);
// terminating the method kills the tween and the tweens under its id, and the method never resumes.

#include <memory>
#include <optional>

#include "engine/tween/tween_handle.h"
#include "framework/async/async_awaiter.h"

namespace Zarn::Core::Asyncs {

class TweenAwaiter final : public AsyncAwaiter<> {
 public:
  static std::shared_ptr<TweenAwaiter> Create(engine::TweenHandle tween);

  void OnTerminatePromise() override;

 protected:
  void Completed() override;

 private:
  struct Key {
    const TweenAwaiter* awaiter;
    bool operator==(const Key&) const = default;
  };

  TweenAwaiter() = default;
  void Unhook(const engine::TweenHandle& tween) const;

  std::optional<engine::TweenHandle> _tween;  // cleared after completion
};

}  // namespace Zarn::Core::Asyncs
