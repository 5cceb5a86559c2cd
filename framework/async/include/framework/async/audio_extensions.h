#pragma once

// Sound on the planner: a voice line is a one-step chain that plays a clip once and ends in the
// pass in which its source falls silent.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "framework/async/async_state.h"
#include "framework/async/internal/async_commands.h"

namespace Zarn::Core::Asyncs {

class AudioExtensions {
 public:
  // A new game-layer chain of one step that, at the planner's next pass, plays the clip once on
  // the source at `volume` x its volume (the source's other sounds go on). Nothing plays before.
  static std::shared_ptr<AsyncState> PlayOneShotAsync(engine::Ref<engine::AudioSource> source,
                                                      engine::Ref<engine::AudioClip> clip,
                                                      float volume = 1.0f);
};

namespace Internal {

class AsyncCommandAudio final : public AsyncCommand {
 public:
  AsyncCommandAudio(engine::Ref<engine::AudioSource> source, engine::Ref<engine::AudioClip> clip,
                    float volume)
      : _source(std::move(source)), _clip(std::move(clip)), _volume(volume) {}

  // A source destroyed before the step starts fails the step (a missing reference).
  std::shared_ptr<AsyncState> CallStart() override;

 private:
  engine::Ref<engine::AudioSource> _source;
  engine::Ref<engine::AudioClip> _clip;
  float _volume;
};

}  // namespace Internal
}  // namespace Zarn::Core::Asyncs
