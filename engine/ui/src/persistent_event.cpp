/*
 * Runs the calls stored as data on an event, then invokes _handlers. A stored call holds a target
 * object, a method name and one argument, and Invoke finds the method through the type registry. A
 * call that can't be delivered is logged, and the rest still run.
 */
#include "engine/ui/persistent_event.h"

#include "engine/log/log.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void PersistentCall::Describe(TypeBuilder<PersistentCall>& b) {
  b.field("target", &PersistentCall::target)
      .field("method", &PersistentCall::method)
      .field("argument", &PersistentCall::argument)
      .field("stringArgument", &PersistentCall::stringArgument)
      .field("intArgument", &PersistentCall::intArgument)
      .field("floatArgument", &PersistentCall::floatArgument);
}

void PersistentEvent::Describe(TypeBuilder<PersistentEvent>& b) {
  b.field("calls", &PersistentEvent::_calls);
}

// Only the stored calls are assigned; this event keeps its own _handlers.
PersistentEvent& PersistentEvent::operator=(const PersistentEvent& other) {
  if (this != &other) _calls = other._calls;
  return *this;
}

namespace {

MessageArgument ArgumentOf(const PersistentCall& call) {
  switch (call.argument) {
    case PersistentArgument::String:
      return call.stringArgument;
    case PersistentArgument::Int:
      return call.intArgument;
    case PersistentArgument::Float:
      return call.floatArgument;
    case PersistentArgument::None:
      break;
  }
  return {};
}

}  // namespace

void PersistentEvent::Invoke() const {
  if (!_calls.empty()) {
    // A snapshot: a call may change the event it belongs to.
    const std::vector<PersistentCall> calls = _calls;
    const TypeRegistry& registry = ProgramTypes::Registry();
    for (const PersistentCall& call : calls) {
      // Resolved just before each call, so a target lost to an earlier one is skipped without a
      // warning.
      Object* target = call.target.get();
      if (target == nullptr) continue;
      // typeid on the dereferenced pointer gives the most derived type, so the handler is looked
      // up on the concrete class.
      const TypeInfo* info = registry.Find(std::type_index(typeid(*target)));
      void* whole = info != nullptr ? info->FromObject(*target) : nullptr;
      if (whole == nullptr || !info->SendMessage(whole, call.method, ArgumentOf(call))) {
        Log::Warning("UI event: " + std::string(target->typeName()) + " '" + target->name() +
                     "' has no handler '" + call.method + "' for its argument");
      }
    }
  }
  _handlers.Invoke();
}

}  // namespace engine
