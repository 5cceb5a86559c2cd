#pragma once

// A multicast event. Handlers run in subscription order over a snapshot taken when `Invoke`
// starts, so subscribing or unsubscribing from inside a handler takes effect from the next call.
// The handler list is copy-on-write: an invocation only shares it, and a change made while one is
// running copies it, so the steady state allocates nothing.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event/delegate.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  // Appends; a handler subscribed twice runs twice. An empty delegate is ignored.
  Event& operator+=(Handler handler) {
    if (handler) Writable().push_back(std::move(handler));
    return *this;
  }

  // Removes the latest subscription equal to `handler`; nothing when there is none.
  Event& operator-=(const Handler& handler) {
    if (!_handlers) return *this;
    const auto& current = *_handlers;
    const auto found = std::find(current.rbegin(), current.rend(), handler);
    if (found == current.rend()) return *this;
    const auto index = static_cast<std::size_t>(std::distance(current.begin(), found.base()) - 1);
    auto& list = Writable();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return *this;
  }

  // Runs every handler subscribed when the call began. An exception from a handler stops the
  // remaining ones and propagates to the caller.
  void Invoke(Args... args) const {
    const std::shared_ptr<std::vector<Handler>> snapshot = _handlers;
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) handler(args...);
  }

  bool HasSubscribers() const { return Count() != 0; }
  std::size_t Count() const { return _handlers ? _handlers->size() : 0; }
  void Clear() { _handlers.reset(); }

 private:
  std::vector<Handler>& Writable() {
    if (!_handlers) {
      _handlers = std::make_shared<std::vector<Handler>>();
    } else if (_handlers.use_count() > 1) {
      _handlers = std::make_shared<std::vector<Handler>>(*_handlers);  // a snapshot is in use
    }
    return *_handlers;
  }

  std::shared_ptr<std::vector<Handler>> _handlers;
};

}  // namespace engine
