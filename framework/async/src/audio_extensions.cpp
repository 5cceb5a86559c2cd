/*
 * Plays a clip as a one-command planner chain. PlayOneShotAsync only queues the command and
 * returns the chain as the state; the sound starts when the chain calls CallStart, whose own state
 * is given just the source.
 */
#include "framework/async/audio_extensions.h"

#include <utility>

#include "framework/async/internal/async_state_audio_source.h"
#include "framework/async/planner.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<AsyncState> AudioExtensions::PlayOneShotAsync(
    engine::Ref<engine::AudioSource> source, engine::Ref<engine::AudioClip> clip, float volume) {
  return Planner::Chain()->AddCommand(
      std::make_shared<Internal::AsyncCommandAudio>(std::move(source), std::move(clip), volume));
}

namespace Internal {

std::shared_ptr<AsyncState> AsyncCommandAudio::CallStart() {
  _source->PlayOneShot(_clip, _volume);
  return std::make_shared<AsyncStateAudioSource>(_source);
}

}  // namespace Internal
}  // namespace Zarn::Core::Asyncs
