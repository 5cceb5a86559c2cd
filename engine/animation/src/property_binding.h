#pragma once

#include <optional>
#include <string_view>

#include "engine/reflect/field_kind.h"

namespace engine {
class SceneObject;
class TypeInfo;
class TypeRegistry;
}  // namespace engine

namespace engine::detail {

// One animated property of one object, found from a curve's path and property name, read and
// written as a float. Resolved where it is used and not kept: objects and components come and
// go between evaluations.
class PropertyBinding {
 public:
  // Nothing when the path or the property does not lead anywhere; such curves are skipped.
  static std::optional<PropertyBinding> Resolve(SceneObject& root, std::string_view path,
                                                std::string_view property,
                                                const TypeRegistry* registry);

  float Get() const;
  void Set(float value) const;

 private:
  enum class Target : unsigned char {
    Active,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerZ,
    Field,
  };

  PropertyBinding(Target target, SceneObject& object) : _target(target), _object(&object) {}
  static std::optional<PropertyBinding> BindField(SceneObject& object, const TypeInfo& level,
                                                  void* instance, std::string_view rest);

  Target _target;
  SceneObject* _object;
  void* _address = nullptr;  // Field: the field inside its component
  FieldKind _kind = FieldKind::Float;
  int _part = -1;  // vector and colour fields: which component
};

}  // namespace engine::detail
