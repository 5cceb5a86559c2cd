#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/screen.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/field_info.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_raycaster.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

// A graphic that draws nothing: a hit target for raycasts.
class HitArea : public Graphic {
  ENGINE_COMPONENT(HitArea, "Engine.Tests.HitArea");

 public:
  void Draw(UiDrawContext&) const override {}
};

class ClickCount : public Behaviour, public IOnPointerClick {
  ENGINE_COMPONENT(ClickCount, "Engine.Tests.ClickCount");

 public:
  int clicks = 0;
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

// An overlay canvas on an 800 x 600 screen with its raycaster, and an event system.
inline Canvas& MakeOverlayCanvas() {
  Screen::SetResolution(800, 600);
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject& object = SceneObject::Create("Canvas");
  Canvas& canvas = object.AddComponent<Canvas>();
  object.AddComponent<CanvasRaycaster>();
  canvas.UpdateLayoutNow();
  return canvas;
}

// An element with its lower-left corner at `corner` of its parent's rect and the given size.
template <class T>
T& AddElement(Transform& parent, const std::string& name, Vec2 corner, Vec2 size) {
  SceneObject& object = SceneObject::Create(name, parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(corner);
  return object.AddComponent<T>();
}

// Writes a described field as loading content does: straight into the member, past the checks of
// its setter. `Value` is the field's own type.
template <class Value>
void WriteAsContent(Component& component, std::string_view field, Value value) {
  const TypeInfo* type = ProgramTypes::Registry().Find(std::type_index(typeid(component)));
  const FieldInfo* info = type != nullptr ? type->FindField(field) : nullptr;
  if (info == nullptr) throw std::logic_error("no content field " + std::string(field));
  *static_cast<Value*>(info->address(type->FromObject(component))) = value;
}

}  // namespace engine::testing
