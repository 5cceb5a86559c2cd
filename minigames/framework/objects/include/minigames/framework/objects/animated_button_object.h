#pragma once

#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "minigames/framework/objects/animated_collider2d_object.h"
#include "minigames/framework/objects/collider2d_button.h"
#include "shell/audio/audio_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::Components {

// An animated piece that is a button through the Collider2D_Button on its object. Clicks come
// only while the collider is on, which the collider rules tie to visibility; each plays the
// click sound (when there is one and an audio controller) and raises clickEvent.
class AnimatedButtonObject : public AnimatedCollider2DObject {
  ENGINE_COMPONENT(AnimatedButtonObject, "TuffinWickley.Minigames.Components.AnimatedButtonObject");

 public:
  static void Describe(engine::TypeBuilder<AnimatedButtonObject>& b);

  AnimatedButtonObject() = default;
  // The settings and the injected controller; no subscribers, and no button until initialized.
  AnimatedButtonObject(const AnimatedButtonObject& other);

  void Inject(Controllers::AudioControllerBase& audioController);

  Collider2D_Button* Button() const { return _button.get(); }
  const engine::Ref<Zarn::Audio::AudioConfig>& ClickSound() const { return _clickSound; }
  void SetClickSound(engine::Ref<Zarn::Audio::AudioConfig> sound) {
    _clickSound = std::move(sound);
  }

  using AnimatedCollider2DObject::Initialize;
  void Initialize(std::span<const std::any> args) override;
  // Bound virtually: a subclass that reacts itself overrides it and receives the clicks.
  virtual void ClickHandler();

  engine::Event<AnimatedButtonObject&> clickEvent;

 private:
  engine::Ref<Zarn::Audio::AudioConfig> _clickSound;
  engine::Ref<Collider2D_Button> _button;
  engine::Ref<Controllers::AudioControllerBase> _audioController;
};

}  // namespace TuffinWickley::Minigames::Components
