#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

// The first particle system of the object or its active descendants plays, with its
// descendants' systems, while this component is enabled; disabling it stops their emission and
// lets the particles already out play to their end.
class ParticlesTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(ParticlesTrigger, "Zarn.Core.ParticlesTrigger");

 public:
  static void Describe(engine::TypeBuilder<ParticlesTrigger>& b);
  bool isValid() const { return _isValid; }

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  engine::Ref<engine::ParticleSystem> _particleSystem;
  bool _isValid = false;
};

}  // namespace Zarn::Core
