#pragma once

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/records/fwd.h"
#include "shell/saves/saves_controller_base.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/zarn_audio.h"

namespace TuffinWickley::Controllers {

// The audio controller of the game. Sounds go to the sound player found below it; spoken lines
// to the audio source on its own object, one at a time, each a one-shot on the planner whose
// state is the line's: it completes when the source falls silent and, terminated, stops it. A
// line's group is its sound's own, or `_defaultOutput`. The mix moves at once to
// `_defaultSnapshot` or `_mutedSnapshot`; nothing does so at start-up, so the stored sound
// setting does not mute the mix when the game starts.
class ZarnAudioController final : public AudioControllerBase {
  ENGINE_COMPONENT(ZarnAudioController, "TuffinWickley.Controllers.ZarnAudioController");

 public:
  static void Describe(engine::TypeBuilder<ZarnAudioController>& b);

  ZarnAudioController() = default;
  // A copy has the settings, none of the sources or the line.
  ZarnAudioController(const ZarnAudioController& other)
      : AudioControllerBase(other),
        _defaultOutput(other._defaultOutput),
        _defaultSnapshot(other._defaultSnapshot),
        _mutedSnapshot(other._mutedSnapshot) {}

  void Inject(SavesControllerBase& savesController);

  // Takes the voice source on its own object and the first sound player below it, inactive
  // ones included.
  void Initialize() override;

  // Nothing for no sound.
  void Play(const AudioConfig* audioConfig) override;
  void Play(const LetterTaskConfig* letterTaskConfig, int speaker) override;
  // A line that may not interrupt is refused (none, nothing plays) while a line plays; otherwise
  // the voice source takes the line's settings, the previous line's state is terminated, and the
  // new line's state is returned. No sound, or no voice source, plays nothing: none, logged.
  std::shared_ptr<AsyncState> PlayAsync(const AudioConfig* audioConfig,
                                        bool canBeInterrupted) override;
  // The letter's name on the voice channel, interrupting.
  std::shared_ptr<AsyncState> PlayAsync(const LetterTaskConfig* letterTaskConfig,
                                        int speaker) override;
  void Stop(const AudioConfig* audioConfig) override;
  // Terminates the current line's state (the voice stops).
  void StopAsync() override;
  // The same, only when `audioConfig` is the current line's sound.
  void StopAsync(const AudioConfig* audioConfig) override;
  void Clear() override;
  AudioConfig* GetLetterSound(const LetterTaskConfig* letterTaskConfig, int speaker) override;
  // The female voice says the letter's sound; the title character only ever names it.
  AudioConfig* GetLetterPhonemeSound(const LetterTaskConfig* letterTaskConfig,
                                     int speaker) override;
  void EnableSounds(bool isEnabled) override;

  // The settings record of the injected saves controller; nullptr without one.
  Configs::Saves::Settings::SettingsData* SettingsData() const;

  // The voice source and the state of the current (or last) line.
  engine::AudioSource* voiceSource() const { return _asyncAudioSource.get(); }
  const std::shared_ptr<AsyncState>& currentState() const { return _state; }

 private:
  engine::Ref<engine::AudioMixerGroup> _defaultOutput;
  engine::Ref<engine::AudioMixerSnapshot> _defaultSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> _mutedSnapshot;
  engine::Ref<Zarn::Audio::ZarnAudio> _zarnAudio;
  engine::Ref<engine::AudioSource> _asyncAudioSource;
  std::shared_ptr<AsyncState> _state;
  engine::Ref<AudioConfig> _currentAudioConfig;
  engine::Ref<SavesControllerBase> _savesController;
};

}  // namespace TuffinWickley::Controllers
