#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event/delegate.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/graphics/sorting_group.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/async_state.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "shell/audio/audio_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::Components {

enum class TuffinSpeakingType { Default = 0, ArmUp = 1, ArmsLocked = 2 };

enum class TuffinAnimation { Idling = 0, Speaking = 1, BeardShaking = 2, Moving = 3 };

// One pose of the long-speech cycle.
struct SpeakingParams {
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.Components.SpeakingParams";
  static void Describe(engine::TypeBuilder<SpeakingParams>& b);

  TuffinSpeakingType type = TuffinSpeakingType::Default;
  float duration = 1.0f;
};

// The bearded title character. It speaks voice lines through the audio controller while its
// animator plays a speaking pose, reacts, shakes its beard, walks to the mirrored side, and shows
// and hides by scaling its root. A speech completes once the animator is back in its idle pose.
//
// One speech is tracked at a time. A speech with another line started while one runs takes it
// over: the earlier call completes at once, touching neither the animator nor the audio.
class TuffinController : public engine::Behaviour {
  ENGINE_COMPONENT(TuffinController, "TuffinWickley.Minigames.Components.TuffinController");

 public:
  using Promise = Zarn::Core::Asyncs::Promise<>;
  using AudioConfig = Zarn::Audio::AudioConfig;

  static constexpr std::string_view kSpeakingKey = "Speaking";
  static constexpr std::string_view kPencilsKey = "WithPencils";

  static void Describe(engine::TypeBuilder<TuffinController>& b);

  TuffinController() = default;
  // The settings; the copy tracks no speech.
  TuffinController(const TuffinController& other);

  void Inject(Controllers::AudioControllerBase& audioController);

  // Shows the root as `initiallyVisible` says; with pencils, fires "WithPencils" once the
  // animator is ready.
  virtual void Initialize();

  Promise Speak(const AudioConfig* audioConfig,
                TuffinSpeakingType speakingType = TuffinSpeakingType::Default);
  Promise SpeakLong(const AudioConfig* audioConfig);
  // Every non-empty line in turn with the arm raised, pausing `delay` seconds after each when
  // it is above 0; a second with no line at all.
  Promise SpeakArmUp(std::vector<const AudioConfig*> sounds, float delay = -1.0f);
  void FinishSpeaking();
  bool IsSpeaking() const { return _currentAudioConfig != nullptr; }

  Promise Correct();
  Promise Wrong();
  Promise PlayBeardShaking();
  Promise MirrorMove();
  Promise Show();
  Promise Hide();

  void SetThink(bool val);
  void SetArmUp(bool val);
  void SetSpeaking(bool val);

  std::string_view SpeakingKey() const { return kSpeakingKey; }
  std::string IdlingKey() const;

  engine::Transform* Root() const { return _root.get(); }
  engine::Animator* Animator() const { return _animator.get(); }
  engine::SortingGroup* SortingGroup() const { return _sortingGroup.get(); }
  const AudioConfig* CurrentAudioConfig() const { return _currentAudioConfig; }

  bool InitiallyVisible() const { return _initiallyVisible; }
  void SetInitiallyVisible(bool visible) { _initiallyVisible = visible; }
  bool ShowPencils() const { return _showPencils; }
  void SetShowPencils(bool showPencils) { _showPencils = showPencils; }
  void SetLongSpeakingParams(std::vector<SpeakingParams> params) {
    _longSpeakingAnimationsParams = std::move(params);
  }
  void SetRoot(engine::Transform* root) { _root = engine::Ref<engine::Transform>(root); }
  void SetAnimator(engine::Animator* animator) {
    _animator = engine::Ref<engine::Animator>(animator);
  }

  // A speech in progress ends as FinishSpeaking ends it.
  void OnDisable();

 private:
  enum class Routine { Short, Long };

  // true when the line was spoken, false when it was the current line already or another
  // speech took over.
  Zarn::Core::Asyncs::Promise<bool> SpeakCore(const AudioConfig* audioConfig, Routine routine,
                                              TuffinSpeakingType speakingType);
  engine::Routine ShortSpeaking(const AudioConfig* audioConfig, TuffinSpeakingType speakingType);
  engine::Routine LongSpeaking(const AudioConfig* audioConfig);
  void PlayLine(const AudioConfig* audioConfig, std::uint64_t generation);
  void StopSpeakingRoutine();
  void ReleaseSpeakingState();
  Promise WaitAnimatorInitialized();
  Promise WhenPencilsReady();
  bool AnimatorInitialized() const;
  engine::Animator& RequireAnimator() const;
  engine::Transform& RequireRoot() const;
  void SetTypeFlag(TuffinSpeakingType type, bool val);

  bool _initiallyVisible = true;
  bool _showPencils = false;
  std::vector<SpeakingParams> _longSpeakingAnimationsParams;
  engine::Ref<engine::Transform> _root;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::SortingGroup> _sortingGroup;

  const AudioConfig* _currentAudioConfig = nullptr;
  std::optional<engine::RoutineHandle> _speakingRoutine;
  std::shared_ptr<Zarn::Core::Asyncs::AsyncState> _speakingState;
  engine::Delegate<void()> _speakingStateHandler;
  std::optional<Zarn::Core::Asyncs::PromiseCompletionSource<>> _speakingTask;
  // Counts the speeches begun, so a superseded one knows it is no longer the current.
  std::uint64_t _generation = 0;
  engine::Ref<Controllers::AudioControllerBase> _audioController;
};

// "Speaking" followed by the type's name.
std::string SpeakingTypeKey(TuffinSpeakingType type);

}  // namespace TuffinWickley::Minigames::Components
