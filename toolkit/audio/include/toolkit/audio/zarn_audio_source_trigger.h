#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Audio {

// Plays the ZarnAudioSource of its object when enabled and, if told, stops it when disabled.
// It adds a ZarnAudioSource to its object when it wakes on one that has none.
class ZarnAudioSourceTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnAudioSourceTrigger, "Zarn.Audio.ZarnAudioSourceTrigger");

 public:
  static void Describe(engine::TypeBuilder<ZarnAudioSourceTrigger>& b);

  bool _stopOnDisable = false;
  // Plays only while the object itself is active.
  bool _checkSceneObjectActive = false;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();
};

}  // namespace Zarn::Audio
