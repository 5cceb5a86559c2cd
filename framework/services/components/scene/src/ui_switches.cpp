/*
 * Keeps UI-related components in step with their surroundings: an image's material follows the
 * enabled state, particles follow the canvases and groups above them, rectangles follow another's
 * size, and a label shows the frame rate. References are mostly gathered in Awake and tested
 * before use, since they may be empty. The particle and size components re-evaluate in
 * AfterUpdate.
 */
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_modules.h"
#include "engine/particles/particle_system_renderer.h"
#include "framework/services/components/scene/image_material_replace_trigger.h"
#include "framework/services/components/scene/particles_trigger_by_canvas.h"
#include "framework/services/components/scene/rect_transform_duplicate.h"
#include "framework/services/components/scene/required_component.h"
#include "framework/services/components/scene/zarn_fps_counter.h"

namespace Zarn::Core {
namespace {

// Every component of kind T on the object and on each of its ancestors, nearest first.
template <class T>
std::vector<engine::Ref<T>> OnObjectAndAncestors(const engine::Component& self) {
  std::vector<engine::Ref<T>> found;
  // The walk starts at the object itself and ends at the root, whose parent is null.
  for (const engine::Transform* at = &self.transform(); at != nullptr; at = at->parent()) {
    for (T* component : at->sceneObject().GetComponents<T>()) found.emplace_back(component);
  }
  return found;
}

}  // namespace

void ImageMaterialReplaceTrigger::Awake() {
  _image = detail::RequiredOnObject<engine::Image>(*this, "a UI image");
  // Must be read before OnEnable puts the replacement on the image, or OnDisable would have
  // nothing else to restore.
  if (_image) _origin = _image->material();
}

void ImageMaterialReplaceTrigger::OnEnable() {
  if (engine::Image* image = _image.get()) image->SetMaterial(_replace.get());
}

void ImageMaterialReplaceTrigger::OnDisable() {
  if (engine::Image* image = _image.get()) image->SetMaterial(_origin.get());
}

void ParticlesTriggerByCanvas::Awake() {
  _particleSystem = GetComponentInChildren<engine::ParticleSystem>();
  for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>()) {
    if (auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>()) {
      _renderers.emplace_back(renderer);
    }
  }
  _isValid = static_cast<bool>(_particleSystem);
  _parentCanvases = OnObjectAndAncestors<engine::Canvas>(*this);
  _parentGroups = OnObjectAndAncestors<engine::CanvasGroup>(*this);
}

void ParticlesTriggerByCanvas::OnDisable() { SetParticlesEnabled(false); }

void ParticlesTriggerByCanvas::SetParticlesEnabled(bool value) {
  // Acts only on a change, so AfterUpdate can call this every frame without restarting the
  // particles.
  if (!_isValid || value == _areParticlesEnabled) return;
  engine::ParticleSystem* system = _particleSystem.get();
  // Leaves before the flag is changed, so the flag records only switches that were carried out.
  if (system == nullptr) return;
  _areParticlesEnabled = value;
  if (value) {
    system->Play(true);
  } else {
    system->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  }
}

void ParticlesTriggerByCanvas::AfterUpdate() {
  for (const engine::Ref<engine::Canvas>& canvas : _parentCanvases) {
    // One disabled canvas is enough to stop the particles, whatever the group alphas are.
    if (canvas && !canvas->enabled()) {
      SetParticlesEnabled(false);
      return;
    }
  }
  if (_blendMaterial) {
    float alpha = 1.0f;
    for (const engine::Ref<engine::CanvasGroup>& group : _parentGroups) {
      // Nested groups multiply: two groups at 0.5 give 0.25.
      if (group) alpha *= group->alpha();
    }
    for (const engine::Ref<engine::Renderer>& renderer : _renderers) {
      if (!renderer) continue;
      engine::Material& own = renderer->material();
      engine::Color color = own.GetColor(_colorPropertyName);
      // Replaces the alpha instead of scaling it, so the fade does not build up from frame to
      // frame.
      color.a = alpha;
      own.SetColor(_colorPropertyName, color);
    }
    // When blending, the particles keep playing even at alpha 0; the cut-off is not consulted.
    SetParticlesEnabled(true);
    return;
  }
  for (const engine::Ref<engine::CanvasGroup>& group : _parentGroups) {
    // Each group is compared alone, not as a product. With a cut-off of 0.3, two groups at 0.5
    // keep the particles playing, while a single group at exactly 0.3 stops them.
    if (group && group->alpha() <= _alphaCutOff) {
      SetParticlesEnabled(false);
      return;
    }
  }
  SetParticlesEnabled(true);
}

void RectTransformDuplicate::AfterUpdate() {
  const engine::RectTransform* origin = _origin.get();
  if (origin == nullptr) return;
  const engine::Rect area = origin->rect();
  for (const engine::Ref<engine::RectTransform>& duplicate : _duplicates) {
    if (!duplicate) continue;
    const engine::Vec2 size = duplicate->sizeDelta();
    // An axis that is not applied gets its current size back, so only the chosen ones change.
    duplicate->SetSizeDelta(
        {_applyWidth ? area.width : size.x, _applyHeight ? area.height : size.y});
  }
}

void ZarnFpsCounter::Awake() {
  _text = detail::RequiredOnObject<engine::TextLabel>(*this, "a text label");
}

void ZarnFpsCounter::Update() {
  ++_frameCounter;
  // Unscaled time keeps the rate real when the game is slowed or paused.
  _timer += static_cast<float>(engine::Time::unscaledDeltaTime());
  if (_frameCounter < _framesCount) return;
  if (engine::TextLabel* text = _text.get()) {
    // Ten frames that took 0.2 seconds give 50.
    const float rate = static_cast<float>(_frameCounter) / _timer;
    text->SetText(std::to_string(engine::Mathf::RoundToInt(rate)));
  }
  // Both restart together, even without a label, so each reading covers only its own frames.
  _frameCounter = 0;
  _timer = 0.0f;
}

}  // namespace Zarn::Core
