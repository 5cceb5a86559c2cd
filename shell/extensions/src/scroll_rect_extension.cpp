/*
 * Works out where a scroll view's content has to go to bring an element to the view's origin, then
 * moves it there at once or by a tween. Both ways read the inertia flag before switching it off,
 * so the earlier value can be put back.
 */
#include "shell/extensions/scroll_rect_extension.h"

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween/ui_tweens.h"

namespace TuffinWickley::Extensions::ScrollRectExtension {

engine::Vec2 GetScrollPosition(const engine::ScrollView& instance,
                               const engine::Transform& target) {
  const engine::Transform& view = instance.transform();
  const engine::RectTransform* content = instance.content();
  const engine::Vec3 from = content != nullptr
                                ? view.InverseTransformPoint(content->transform().position())
                                : engine::Vec3{};
  const engine::Vec3 to = view.InverseTransformPoint(target.position());
  // Content at (50, 40) and a target inside it at (350, -160) give (-300, 200).
  return {from.x - to.x, from.y - to.y};
}

void ScrollTo(engine::ScrollView& instance, const engine::Transform& target) {
  // Comes first so that the positions read below reflect the current layout.
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform* content = instance.content();
  if (content == nullptr) return;
  const bool inertia = instance.inertia();
  instance.SetInertia(false);
  content->SetAnchoredPosition(GetScrollPosition(instance, target));
  instance.SetInertia(inertia);
}

engine::TweenHandle ScrollTo(engine::ScrollView& instance, const engine::Transform& target,
                             float duration) {
  engine::RectTransform* content = instance.content();
  if (content == nullptr) return {};
  const engine::Vec2 end = GetScrollPosition(instance, target);
  const bool inertia = instance.inertia();
  instance.SetInertia(false);
  return engine::TweenAnchorPos(*content, end, duration)
      .OnComplete([view = engine::Ref<engine::ScrollView>(&instance), inertia] {
        // The view may be gone when the tween ends, so the Ref is asked again.
        if (engine::ScrollView* scroll = view.get()) scroll->SetInertia(inertia);
      });
}

}  // namespace TuffinWickley::Extensions::ScrollRectExtension
