#pragma once

// Named events with queued waiters: a flow enqueues a waiter under a key and awaits its State;
// invoking the key completes every waiter queued under it, in queue order. Completion resumes the
// waiting flows on a later pass of the main loop. Main thread only.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "framework/async/async_awaiter.h"

namespace Zarn::Core::Asyncs {

class EventAwaiter {
 public:
  EventAwaiter() : State(std::make_shared<AsyncAwaiter<>>()) {}

  // What the caller awaits; cleared once completed.
  std::shared_ptr<AsyncAwaiter<>> State;

  // Completes State once; later calls do nothing.
  void Invoke();
};

class EventAwaiters {
 public:
  std::shared_ptr<EventAwaiter> Enqueue(std::string_view eventId);
  // Keyed by the decimal text of the object's instance identifier.
  std::shared_ptr<EventAwaiter> Enqueue(const engine::Object& engineObject);

  // Completes and removes every waiter of the key; the key and its empty queue remain.
  void Invoke(std::string_view eventId);
  void Invoke(const engine::Object& engineObject);

  // Waiters still queued under the key.
  std::size_t QueuedCount(std::string_view eventId) const;
  bool HasKey(std::string_view eventId) const { return _awaiters.find(eventId) != _awaiters.end(); }

 private:
  static std::string KeyOf(const engine::Object& engineObject);

  std::map<std::string, std::deque<std::shared_ptr<EventAwaiter>>, std::less<>> _awaiters;
};

}  // namespace Zarn::Core::Asyncs
