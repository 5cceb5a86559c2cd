#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/text_label.h"

namespace Zarn::Core {

// Shows the frame rate on its object's label: every `_framesCount` frames, those frames over
// the real time they took, to the nearest whole number (halves to even).
class ZarnFpsCounter : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnFpsCounter, "Zarn.Core.ZarnFpsCounter");

 public:
  static void Describe(engine::TypeBuilder<ZarnFpsCounter>& b);

  int _framesCount = 10;

 private:
  void Awake();
  void Update();

  engine::Ref<engine::TextLabel> _text;
  int _frameCounter = 0;
  float _timer = 0.0f;
};

}  // namespace Zarn::Core
