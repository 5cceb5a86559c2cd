#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/rect_transform.h"

namespace Zarn::Core {

// After every frame the duplicates take the width and/or height of the origin's rectangle as
// their size delta.
class RectTransformDuplicate : public engine::Behaviour {
  ENGINE_COMPONENT(RectTransformDuplicate, "Zarn.Core.RectTransformDuplicate");

 public:
  static void Describe(engine::TypeBuilder<RectTransformDuplicate>& b);

  engine::Ref<engine::RectTransform> _origin;
  std::vector<engine::Ref<engine::RectTransform>> _duplicates;
  bool _applyWidth = true;
  bool _applyHeight = true;

 private:
  void AfterUpdate();
};

}  // namespace Zarn::Core
