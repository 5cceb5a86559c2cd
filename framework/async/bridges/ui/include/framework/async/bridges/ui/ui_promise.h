#pragma once

// Clicks on UI buttons as promises: the next click of one button, or the first click among
// several. The click handlers are removed inside the click that completes the wait.

#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"

namespace Zarn::Core::Asyncs::UI {

using ButtonRef = engine::Ref<engine::Button>;

namespace Internal {

// Completes the source with its button when the button is clicked, until disposed.
class PromiseButtonListener {
 public:
  PromiseButtonListener(ButtonRef button, PromiseCompletionSource<ButtonRef> completionSource);
  PromiseButtonListener(const PromiseButtonListener&) = delete;
  PromiseButtonListener& operator=(const PromiseButtonListener&) = delete;
  // A wait that never resumed still takes its handler off the button.
  ~PromiseButtonListener() { Dispose(); }

  // Removes the click handler; later calls do nothing.
  void Dispose();

 private:
  // The handler is named by this listener's address: keeping a copy of it here would hold the
  // source's promise from outside the waiting flow and keep that flow alive after its button went.
  engine::Delegate<void()> ClickHandlerKey() const;

  const ButtonRef _button;
  const PromiseCompletionSource<ButtonRef> _completionSource;
  bool _subscribed = false;
};

}  // namespace Internal

class ButtonExtension {
 public:
  static Promise<> WaitClickAsync(engine::Button& button);

 private:
  static Promise<> WaitClickAsync(ButtonRef button);
};

class UIPromise {
 public:
  // The first of the buttons clicked.
  static Promise<ButtonRef> WaitClickAsync(std::vector<ButtonRef> buttons);
};

}  // namespace Zarn::Core::Asyncs::UI
