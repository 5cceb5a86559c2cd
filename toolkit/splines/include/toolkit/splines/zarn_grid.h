#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines {

// A marker component that authored scenes carry; it has no fields and does nothing.
class ZarnGrid : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnGrid, "Zarn.Splines.ZarnGrid");

 public:
  static void Describe(engine::TypeBuilder<ZarnGrid>& b);
};

}  // namespace Zarn::Splines
