/*
 * Forwards requests to a player built on first need and updates it each frame, so that finished
 * sounds go back to the pool.
 */
#include "toolkit/audio/zarn_audio.h"

#include "engine/reflect/type_builder.h"
#include "toolkit/audio/audio_config.h"

namespace Zarn::Audio {

void ZarnAudio::Describe(engine::TypeBuilder<ZarnAudio>& b) {
  b.name("Zarn.Audio.ZarnAudio")
      .field("_defaultOutput", &ZarnAudio::_defaultOutput)
      .field("_prototype", &ZarnAudio::_prototype);
}

ZarnAudio::ZarnAudio(const ZarnAudio& other)
    : engine::Behaviour(other),
      IZarnAudio(other),
      _defaultOutput(other._defaultOutput),
      _prototype(other._prototype) {}

void ZarnAudio::Play(const AudioInfo& info) { Player().Play(info.clip(), info); }

// The stopped sources stay listed until the next Update finds them silent and releases them.
void ZarnAudio::Stop(const AudioInfo& info) { Player().Stop(info.clip()); }

void ZarnAudio::Clear() {
  if (_player) _player->Clear();
}

void ZarnAudio::Update() { Player().Update(); }

AudioPlayer& ZarnAudio::Player() {
  if (!_player) {
    // The pool takes its own reference to the prototype here, so a _prototype set later does not
    // reach it.
    _player = std::make_unique<AudioPlayer>(AudioPool(_prototype, &transform()), _defaultOutput);
  }
  return *_player;
}

void ZarnAudioExtensions::Play(IZarnAudio& audio, const AudioConfig* config) {
  audio.Play(AudioInfo(config));
}

void ZarnAudioExtensions::Stop(IZarnAudio& audio, const AudioConfig* config) {
  audio.Stop(AudioInfo(config));
}

}  // namespace Zarn::Audio
