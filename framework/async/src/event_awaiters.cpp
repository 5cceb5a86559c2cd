/*
 * Keeps a queue of awaiters for each event id and completes them in order of arrival when that
 * event is invoked. Objects use the same map under their id as text, so an object with id 42
 * shares its queue with the string "42".
 */
#include "framework/async/event_awaiters.h"

#include <utility>

namespace Zarn::Core::Asyncs {

void EventAwaiter::Invoke() {
  if (!State) return;
  // State is cleared before completing, so a second or nested Invoke does nothing.
  const std::shared_ptr<AsyncAwaiter<>> state = std::exchange(State, nullptr);
  state->Complete();
}

std::shared_ptr<EventAwaiter> EventAwaiters::Enqueue(std::string_view eventId) {
  auto found = _awaiters.find(eventId);
  if (found == _awaiters.end())
    found =
        _awaiters.emplace(std::string(eventId), std::deque<std::shared_ptr<EventAwaiter>>()).first;
  auto awaiter = std::make_shared<EventAwaiter>();
  found->second.push_back(awaiter);
  return awaiter;
}

std::shared_ptr<EventAwaiter> EventAwaiters::Enqueue(const engine::Object& engineObject) {
  return Enqueue(KeyOf(engineObject));
}

void EventAwaiters::Invoke(std::string_view eventId) {
  const auto found = _awaiters.find(eventId);
  if (found == _awaiters.end()) return;
  std::deque<std::shared_ptr<EventAwaiter>>& queue = found->second;
  // Each awaiter is popped before it runs, and one queued for this event meanwhile is completed by
  // the same loop.
  while (!queue.empty()) {
    const std::shared_ptr<EventAwaiter> awaiter = std::move(queue.front());
    queue.pop_front();
    awaiter->Invoke();
  }
}

void EventAwaiters::Invoke(const engine::Object& engineObject) { Invoke(KeyOf(engineObject)); }

std::size_t EventAwaiters::QueuedCount(std::string_view eventId) const {
  const auto found = _awaiters.find(eventId);
  // A drained queue stays in the map, so a used id and an unknown one both give 0.
  return found == _awaiters.end() ? 0 : found->second.size();
}

std::string EventAwaiters::KeyOf(const engine::Object& engineObject) {
  return std::to_string(engineObject.id());
}

}  // namespace Zarn::Core::Asyncs
