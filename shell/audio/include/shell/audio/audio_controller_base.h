#pragma once

#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/async_state.h"
#include "shell/content_configs/fwd.h"
#include "shell/controllers/controller.h"
#include "toolkit/audio/fwd.h"

namespace TuffinWickley::Controllers {

// The global controller every sound of the game goes through. The sound channel plays any
// number of sounds at once, each stopped by its sound; the voice channel plays one spoken line
// at a time, whose end can be awaited. It also switches the mix between normal and muted and
// picks the spoken name of a letter: speaker 0 is the title character, any other the female
// voice (callers pass 1).
class AudioControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Controllers.AudioControllerBase";
  static void Describe(engine::TypeBuilder<AudioControllerBase>&) {}

  using AudioConfig = Zarn::Audio::AudioConfig;
  using LetterTaskConfig = Configs::Tasks::LetterTaskConfig;
  using AsyncState = Zarn::Core::Asyncs::AsyncState;

  void Initialize() override = 0;
  virtual void Play(const AudioConfig* audioConfig) = 0;
  virtual void Play(const LetterTaskConfig* letterTaskConfig, int speaker) = 0;
  virtual std::shared_ptr<AsyncState> PlayAsync(const AudioConfig* audioConfig,
                                                bool canBeInterrupted) = 0;
  virtual std::shared_ptr<AsyncState> PlayAsync(const LetterTaskConfig* letterTaskConfig,
                                                int speaker) = 0;
  virtual void Stop(const AudioConfig* audioConfig) = 0;
  virtual void StopAsync() = 0;
  virtual void StopAsync(const AudioConfig* audioConfig) = 0;
  virtual void Clear() = 0;
  virtual AudioConfig* GetLetterSound(const LetterTaskConfig* letterTaskConfig, int speaker) = 0;
  virtual AudioConfig* GetLetterPhonemeSound(const LetterTaskConfig* letterTaskConfig,
                                             int speaker) = 0;
  virtual void EnableSounds(bool isEnabled) = 0;

 protected:
  AudioControllerBase() = default;
  AudioControllerBase(const AudioControllerBase& other) : engine::Behaviour(other) {}
};

}  // namespace TuffinWickley::Controllers
