#pragma once

// Something that may hold a transform, and the two operations that fall back to the identity
// when it holds none.

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vec3.h"

namespace Zarn::CoreUtils::Sources::Core::Motions {

class ITransformContainer {
 public:
  virtual ~ITransformContainer() = default;
  // May be null.
  virtual engine::Transform* transformValue() const = 0;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Motions

namespace Zarn::CoreUtils::Sources::Core::TransformContainerExtensions {

inline engine::Matrix4x4 LocalToWorldMatrix(const Motions::ITransformContainer& container) {
  const engine::Transform* transform = container.transformValue();
  return transform != nullptr ? transform->localToWorldMatrix() : engine::Matrix4x4::identity;
}

inline engine::Vec3 TransformPoint(const Motions::ITransformContainer& container,
                                   engine::Vec3 point) {
  const engine::Transform* transform = container.transformValue();
  return transform != nullptr ? transform->TransformPoint(point) : point;
}

}  // namespace Zarn::CoreUtils::Sources::Core::TransformContainerExtensions
