/*
 * Connects a piece to the button component on its own object and turns relayed clicks into a sound
 * and an event. Initialize subscribes a handler to the button's argument-free event; the handler
 * calls ClickHandler, which plays the sound first and then raises clickEvent. The audio controller
 * arrives through Inject and may be absent, in which case clicks are silent.
 */
#include "minigames/framework/objects/animated_button_object.h"

#include <stdexcept>
#include <string>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"

namespace TuffinWickley::Minigames::Components {

void AnimatedButtonObject::Describe(engine::TypeBuilder<AnimatedButtonObject>& b) {
  b.name(std::string(kEngineTypeName))
      .base<AnimatedCollider2DObject>()
      .field("_clickSound", &AnimatedButtonObject::_clickSound)
      .inject("Inject", &AnimatedButtonObject::Inject);
}

AnimatedButtonObject::AnimatedButtonObject(const AnimatedButtonObject& other)
    : AnimatedCollider2DObject(other),
      _clickSound(other._clickSound),
      _audioController(other._audioController) {}

void AnimatedButtonObject::Inject(Controllers::AudioControllerBase& audioController) {
  _audioController = engine::Ref<Controllers::AudioControllerBase>(&audioController);
}

void AnimatedButtonObject::Initialize(std::span<const std::any> args) {
  AnimatedCollider2DObject::Initialize(args);
  Collider2D_Button* button = GetComponent<Collider2D_Button>();
  if (button == nullptr) {
    throw std::logic_error("AnimatedButtonObject '" + sceneObject().name() +
                           "': no Collider2D_Button on the object");
  }
  // Weak, and keyed by this piece, so initializing again keeps one subscription.
  const engine::Ref<AnimatedButtonObject> self(this);
  const engine::Delegate<void()> handler =
      engine::Lambda(static_cast<const AnimatedButtonObject*>(this), [self] {
        if (AnimatedButtonObject* piece = self.get()) piece->ClickHandler();
      });
  // The button found now may differ from the earlier one, so the handler leaves the old button
  // before _button is replaced. On the first call there is nothing to leave.
  if (Collider2D_Button* previous = _button.get()) previous->PointerClickNoArg -= handler;
  _button = engine::Ref<Collider2D_Button>(button);
  // This argument reaches subscribers of PointerClick, not the handler here. They must cast the
  // std::any to exactly this Ref type.
  button->CallbackArg = engine::Ref<AnimatedButtonObject>(this);
  button->PointerClickNoArg += handler;
}

void AnimatedButtonObject::ClickHandler() {
  if (Zarn::Audio::AudioConfig* sound = _clickSound.get()) {
    if (Controllers::AudioControllerBase* audio = _audioController.get()) audio->Play(sound);
  }
  // Raised even when no sound was played. An override that does not call this base version drops
  // both the sound and the event.
  clickEvent.Invoke(*this);
}

}  // namespace TuffinWickley::Minigames::Components
