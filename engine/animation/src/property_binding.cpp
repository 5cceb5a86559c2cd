/*
 * Finds the object, component and field that a curve's path and property name point to, then reads
 * or writes that value as a float. Resolve walks to the object, tries a fixed table of built-in
 * names and then searches the registered component types, where BindField turns a field name into
 * an address and a kind. Get and Set switch on the target first and fall through to the field's
 * kind only for Target::Field. A binding holds raw pointers to the object and into its component,
 * so it must not outlive either.
 */
#include "property_binding.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <typeindex>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"

namespace engine::detail {

namespace {

// What is left of `property` after "<name>." or "<last part of name>.", if it starts so.
std::optional<std::string_view> AfterTypeName(std::string_view property, std::string_view name) {
  // Wants the prefix, a dot and at least one more character; "Type." alone yields nothing.
  auto strip = [property](std::string_view prefix) -> std::optional<std::string_view> {
    if (prefix.empty() || property.size() <= prefix.size() + 1) return std::nullopt;
    if (property.substr(0, prefix.size()) != prefix || property[prefix.size()] != '.') {
      return std::nullopt;
    }
    return property.substr(prefix.size() + 1);
  };
  // With the type name "Tests.EventRecorder", both "Tests.EventRecorder.tint.r" and
  // "EventRecorder.tint.r" leave "tint.r". The full name is tried first.
  if (auto rest = strip(name)) return rest;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) return strip(name.substr(dot + 1));
  return std::nullopt;
}

// x/y/z/w or r/g/b/a, within `count` components.
int PartIndex(std::string_view part, FieldKind kind) {
  static constexpr std::string_view kVector = "xyzw";
  static constexpr std::string_view kColour = "rgba";
  if (part.size() != 1) return -1;
  const std::string_view letters = kind == FieldKind::Color ? kColour : kVector;
  const std::size_t count = kind == FieldKind::Vec2 ? 2 : kind == FieldKind::Vec3 ? 3 : 4;
  const std::size_t index = letters.find(part[0]);
  // For a Vec2, "z" is found at index 2, which is not below 2, so it gives -1. A letter that is
  // not found gives npos, which fails the same test.
  return index < count ? static_cast<int>(index) : -1;
}

// Expects a part that PartIndex accepted for this kind; a larger number would land on the last
// component.
float* PartOf(void* address, FieldKind kind, int part) {
  switch (kind) {
    case FieldKind::Vec2: {
      auto* v = static_cast<Vec2*>(address);
      return part == 0 ? &v->x : &v->y;
    }
    case FieldKind::Vec3: {
      auto* v = static_cast<Vec3*>(address);
      return part == 0 ? &v->x : part == 1 ? &v->y : &v->z;
    }
    case FieldKind::Vec4: {
      auto* v = static_cast<Vec4*>(address);
      return part == 0 ? &v->x : part == 1 ? &v->y : part == 2 ? &v->z : &v->w;
    }
    case FieldKind::Color: {
      auto* c = static_cast<Color*>(address);
      return part == 0 ? &c->r : part == 1 ? &c->g : part == 2 ? &c->b : &c->a;
    }
    // Not reached through a binding: BindField refuses kinds that are neither scalar nor vector or
    // colour, and Get and Set handle the scalars themselves.
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<PropertyBinding> PropertyBinding::Resolve(SceneObject& root, std::string_view path,
                                                        std::string_view property,
                                                        const TypeRegistry* registry) {
  SceneObject* object = &root;
  // An empty path means the root itself.
  if (!path.empty()) {
    Transform* found = root.transform().Find(path);
    if (found == nullptr) return std::nullopt;
    object = &found->sceneObject();
  }

  static constexpr std::pair<std::string_view, Target> kBuiltIn[] = {
      {"active", Target::Active},
      {"localPosition.x", Target::LocalPositionX},
      {"localPosition.y", Target::LocalPositionY},
      {"localPosition.z", Target::LocalPositionZ},
      {"localScale.x", Target::LocalScaleX},
      {"localScale.y", Target::LocalScaleY},
      {"localScale.z", Target::LocalScaleZ},
      {"localEulerAngles.z", Target::LocalEulerZ},
  };
  for (const auto& [name, target] : kBuiltIn) {
    if (property == name) return PropertyBinding(target, *object);
  }
  // The built-in names above work without a registry; only component fields need one.
  if (registry == nullptr) return std::nullopt;

  // A registered field "<Type>.<field>[.<part>]" of one of the object's components, where
  // <Type> may also name a described base of the component's type.
  for (const auto& owned : object->components()) {
    Component* component = owned.get();
    // Looks up the component's actual class, not Component. A component whose own class is not
    // registered is skipped, even if one of its bases is.
    const TypeInfo* info = registry->Find(std::type_index(typeid(*component)));
    if (info == nullptr) continue;
    // Casting to void* gives the address of the complete object, which is the one that matches
    // `info`, the most derived type.
    void* instance = dynamic_cast<void*>(component);
    for (const TypeInfo* level = info; level != nullptr; level = level->base()) {
      if (auto rest = AfterTypeName(property, level->name())) {
        // A name that matches without a usable field does not end the search; bases and later
        // components still get their turn. Of two components of the same type, the first one is
        // bound.
        if (auto bound = BindField(*object, *level, instance, *rest)) return bound;
      }
      // A base part may lie at another address than the derived object, so the pointer has to move
      // in step with `level`.
      if (level->base() != nullptr) instance = level->ToBase(instance);
    }
  }
  return std::nullopt;
}

std::optional<PropertyBinding> PropertyBinding::BindField(SceneObject& object,
                                                          const TypeInfo& level, void* instance,
                                                          std::string_view rest) {
  const std::size_t dot = rest.find('.');
  // "tint.r" splits into the field "tint" and the part "r"; without a dot the whole text is the
  // field and the part stays empty.
  const std::string_view fieldName = rest.substr(0, dot);
  const std::string_view part =
      dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  // The field may be declared by the named type or any of its bases.
  for (const TypeInfo* owner = &level; owner != nullptr; owner = owner->base()) {
    if (const FieldInfo* field = owner->FindField(fieldName)) {
      PropertyBinding binding(Target::Field, object);
      binding._kind = field->kind();
      binding._address = field->address(instance);
      switch (binding._kind) {
        case FieldKind::Bool:
        case FieldKind::Int32:
        case FieldKind::Int64:
        case FieldKind::Float:
        case FieldKind::Double:
          // A scalar has no components, so "amount.x" does not bind.
          if (!part.empty()) return std::nullopt;
          return binding;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Color:
          // A vector or colour binds one component at a time. An empty part, as in plain "tint",
          // gives -1 and no binding.
          binding._part = PartIndex(part, binding._kind);
          if (binding._part < 0) return std::nullopt;
          return binding;
        default:
          return std::nullopt;
      }
    }
    // `instance` is this function's own copy, so moving it here leaves the caller's walk over the
    // types undisturbed.
    if (owner->base() != nullptr) instance = owner->ToBase(instance);
  }
  return std::nullopt;
}

float PropertyBinding::Get() const {
  Transform& transform = _object->transform();
  switch (_target) {
    case Target::Active:
      return _object->activeSelf() ? 1.0f : 0.0f;
    case Target::LocalPositionX:
      return transform.localPosition().x;
    case Target::LocalPositionY:
      return transform.localPosition().y;
    case Target::LocalPositionZ:
      return transform.localPosition().z;
    case Target::LocalScaleX:
      return transform.localScale().x;
    case Target::LocalScaleY:
      return transform.localScale().y;
    case Target::LocalScaleZ:
      return transform.localScale().z;
    case Target::LocalEulerZ:
      return transform.localEulerAngles().z;
    case Target::Field:
      break;
  }
  switch (_kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(_address) ? 1.0f : 0.0f;
    case FieldKind::Int32:
      return static_cast<float>(*static_cast<const std::int32_t*>(_address));
    case FieldKind::Int64:
      return static_cast<float>(*static_cast<const std::int64_t*>(_address));
    case FieldKind::Float:
      return *static_cast<const float*>(_address);
    case FieldKind::Double:
      return static_cast<float>(*static_cast<const double*>(_address));
    default:
      // The kinds left over are the vectors and colours, whose part BindField has already checked.
      return *PartOf(_address, _kind, _part);
  }
}

void PropertyBinding::Set(float value) const {
  Transform& transform = _object->transform();
  Vec3 v;
  switch (_target) {
    case Target::Active: {
      // Curves carry floats, so 0.5 and above count as on, here and for Bool fields. SetActive is
      // called only on a real change, not on each evaluation of the curve.
      const bool active = value >= 0.5f;
      if (_object->activeSelf() != active) _object->SetActive(active);
      return;
    }
    case Target::LocalPositionX:
    case Target::LocalPositionY:
    case Target::LocalPositionZ:
      // Position and scale are set as whole vectors, so the current one is read first to keep the
      // two axes this curve does not drive.
      v = transform.localPosition();
      (_target == Target::LocalPositionX   ? v.x
       : _target == Target::LocalPositionY ? v.y
                                           : v.z) = value;
      transform.SetLocalPosition(v);
      return;
    case Target::LocalScaleX:
    case Target::LocalScaleY:
    case Target::LocalScaleZ:
      v = transform.localScale();
      (_target == Target::LocalScaleX ? v.x : _target == Target::LocalScaleY ? v.y : v.z) = value;
      transform.SetLocalScale(v);
      return;
    case Target::LocalEulerZ:
      // Rotation works the same way: x and y go back as they were read, and only z is replaced.
      v = transform.localEulerAngles();
      v.z = value;
      transform.SetLocalEulerAngles(v);
      return;
    case Target::Field:
      break;
  }
  World::NoteFieldsWritten();  // past the component's setters
  switch (_kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(_address) = value >= 0.5f;
      return;
    // Integers are rounded to the nearest, halves away from zero, rather than cut off: 2.5 becomes
    // 3 and -2.5 becomes -3.
    case FieldKind::Int32:
      *static_cast<std::int32_t*>(_address) = static_cast<std::int32_t>(std::lround(value));
      return;
    case FieldKind::Int64:
      *static_cast<std::int64_t*>(_address) = static_cast<std::int64_t>(std::llround(value));
      return;
    case FieldKind::Float:
      *static_cast<float*>(_address) = value;
      return;
    case FieldKind::Double:
      *static_cast<double*>(_address) = value;
      return;
    default:
      *PartOf(_address, _kind, _part) = value;
      return;
  }
}

}  // namespace engine::detail
