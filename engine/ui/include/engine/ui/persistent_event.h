#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"

namespace engine {

enum class PersistentArgument : std::uint8_t { None, String, Int, Float };

// One call content binds to a UI event: the named message handler of the target (a component,
// say), as its type describes it in the registry, with the argument the content gives.
struct PersistentCall {
  static constexpr std::string_view kTypeName = "Engine.UI.PersistentCall";
  static void Describe(TypeBuilder<PersistentCall>& b);

  Ref<Object> target;
  std::string method;
  PersistentArgument argument = PersistentArgument::None;
  std::string stringArgument;
  std::int32_t intArgument = 0;
  float floatArgument = 0.0f;
};

// A UI event with calls bound in content (persistent calls) and handlers code adds at run time.
// Invoking runs the persistent calls in their order, then the handlers in subscription order. A
// call whose target is gone is skipped; one whose target has no such handler is logged and
// skipped. Copies (of a copied button, say) keep the persistent calls only.
class PersistentEvent {
 public:
  static constexpr std::string_view kTypeName = "Engine.UI.PersistentEvent";
  static void Describe(TypeBuilder<PersistentEvent>& b);

  PersistentEvent() = default;
  PersistentEvent(const PersistentEvent& other) : _calls(other._calls) {}
  PersistentEvent& operator=(const PersistentEvent& other);

  PersistentEvent& operator+=(Delegate<void()> handler) {
    _handlers += std::move(handler);
    return *this;
  }
  PersistentEvent& operator-=(const Delegate<void()>& handler) {
    _handlers -= handler;
    return *this;
  }
  // Run-time handlers only.
  bool HasSubscribers() const { return _handlers.HasSubscribers(); }
  void RemoveAllListeners() { _handlers = Event<>(); }

  void AddPersistentCall(PersistentCall call) { _calls.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return _calls; }

  void Invoke() const;

 private:
  std::vector<PersistentCall> _calls;
  Event<> _handlers;
};

}  // namespace engine
