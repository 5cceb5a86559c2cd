#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/event/delegate.h"

namespace TuffinWickley::Minigames::Components {

// The question a manager asks before a drop: every handler runs, in subscription order, and
// the last one's answer counts; with none the answer is yes.
template <class... Args>
class DropCheck {
 public:
  using Handler = engine::Delegate<bool(Args...)>;

  DropCheck& operator+=(Handler handler) {
    if (handler) _handlers.push_back(std::move(handler));
    return *this;
  }
  // Removes the latest equal subscription.
  DropCheck& operator-=(const Handler& handler) {
    const auto found = std::find(_handlers.rbegin(), _handlers.rend(), handler);
    if (found != _handlers.rend()) _handlers.erase(std::next(found).base());
    return *this;
  }
  bool HasSubscribers() const { return !_handlers.empty(); }

  bool Ask(Args... args) const {
    // A snapshot: a handler may subscribe or unsubscribe others.
    const std::vector<Handler> handlers = _handlers;
    bool answer = true;
    for (const Handler& handler : handlers) answer = handler(args...);
    return answer;
  }

 private:
  std::vector<Handler> _handlers;
};

}  // namespace TuffinWickley::Minigames::Components
