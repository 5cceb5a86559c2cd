/*
 * Turns button clicks into promises. A wait hooks one listener per button to a shared completion
 * source, suspends on that source's promise, and unhooks the listeners when it resumes. The first
 * click resumes the wait inside the click call itself, so the handlers are already gone when that
 * call returns.
 */
#include "framework/async/bridges/ui/ui_promise.h"

#include <memory>
#include <utility>

namespace Zarn::Core::Asyncs::UI {

namespace Internal {

PromiseButtonListener::PromiseButtonListener(ButtonRef button,
                                             PromiseCompletionSource<ButtonRef> completionSource)
    : _button(std::move(button)), _completionSource(std::move(completionSource)) {
  // The listener's address identifies its handler for removal; the lambda captures copies of the
  // source and button, so it never reads the listener.
  const PromiseButtonListener* key = this;
  _button->onClick() += engine::Delegate<void()>(engine::Lambda(
      key, [source = _completionSource, button = _button] { source.SetResult(button); }));
  _subscribed = true;
}

// Removal matches on the key alone, so the empty body here stands for the real handler and never
// runs.
engine::Delegate<void()> PromiseButtonListener::ClickHandlerKey() const {
  const PromiseButtonListener* key = this;
  return engine::Delegate<void()>(engine::Lambda(key, [] {}));
}

void PromiseButtonListener::Dispose() {
  if (!_subscribed) return;
  _subscribed = false;
  if (engine::Button* button = _button.get()) button->onClick() -= ClickHandlerKey();
}

}  // namespace Internal

Promise<> ButtonExtension::WaitClickAsync(engine::Button& button) {
  return WaitClickAsync(ButtonRef(button));
}

Promise<> ButtonExtension::WaitClickAsync(ButtonRef button) {
  const PromiseCompletionSource<ButtonRef> source;
  Internal::PromiseButtonListener listener(std::move(button), source);
  try {
    co_await source.promise();
  } catch (...) {
    listener.Dispose();
    throw;
  }
  listener.Dispose();
}

Promise<ButtonRef> UIPromise::WaitClickAsync(std::vector<ButtonRef> buttons) {
  const PromiseCompletionSource<ButtonRef> source;
  // Held by pointer because each listener's address is its subscription key and must not change.
  std::vector<std::unique_ptr<Internal::PromiseButtonListener>> listeners;
  listeners.reserve(buttons.size());
  for (const ButtonRef& button : buttons) {
    listeners.push_back(std::make_unique<Internal::PromiseButtonListener>(button, source));
  }
  ButtonRef clicked = co_await source.promise();
  for (const auto& listener : listeners) listener->Dispose();
  co_return clicked;
}

}  // namespace Zarn::Core::Asyncs::UI
