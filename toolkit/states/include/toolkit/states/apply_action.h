#pragma once

// Something content wires to happen: on a state entry, on a trigger contact.

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::CoreUtils::Sources::Core {

class ApplyAction : public engine::Behaviour {
  ENGINE_COMPONENT(ApplyAction, "Zarn.CoreUtils.Sources.Core.ApplyAction");

 public:
  static void Describe(engine::TypeBuilder<ApplyAction>& b);
  virtual void Apply() = 0;

 protected:
  ApplyAction() = default;
  ApplyAction(const ApplyAction& other) : engine::Behaviour(other) {}
};

}  // namespace Zarn::CoreUtils::Sources::Core
