#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::UI::Loading {

// One small creature of a loading screen: its animator's bool "IsShowed" makes it appear and
// disappear, with a sound picked at random from its lists.
class MorphicView final : public engine::Behaviour {
  ENGINE_COMPONENT(MorphicView, "TuffinWickley.UI.Loading.MorphicView");

 public:
  static void Describe(engine::TypeBuilder<MorphicView>& b);

  MorphicView() = default;
  MorphicView(const MorphicView& other)
      : engine::Behaviour(other),
        _showingAudioConfigs(other._showingAudioConfigs),
        _hidingAudioConfigs(other._hidingAudioConfigs) {}

  // Takes the animator on its own object.
  void Initialize();
  bool IsShowed() const { return _isShowed; }
  void Show();
  void Hide();
  // A random sound of each list; nullptr for an empty list.
  const Zarn::Audio::AudioConfig* GetShowingAudio() const;
  const Zarn::Audio::AudioConfig* GetHidingAudio() const;

 private:
  void SetShowed(bool isShowed);

  std::vector<engine::Ref<Zarn::Audio::AudioConfig>> _showingAudioConfigs;
  std::vector<engine::Ref<Zarn::Audio::AudioConfig>> _hidingAudioConfigs;
  int isShowedId = engine::Animator::StringToHash("IsShowed");
  engine::Ref<engine::Animator> _animator;
  bool _isShowed = false;
};

// Every MorphicView below `screen`, inactive ones included, in hierarchy order, each initialized.
std::vector<engine::Ref<MorphicView>> InitializeMorphicViews(engine::SceneObject& screen);

}  // namespace TuffinWickley::UI::Loading
