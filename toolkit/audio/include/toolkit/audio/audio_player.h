#pragma once

#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "toolkit/audio/audio_info.h"
#include "toolkit/audio/audio_pair.h"
#include "toolkit/audio/audio_pool.h"

namespace Zarn::Audio {

// Plays any number of sounds at once, each on a source of its own from the pool, and gives a
// source back on the first per-frame pass that finds it silent.
class AudioPlayer {
 public:
  AudioPlayer(AudioPool pool, engine::Ref<engine::AudioMixerGroup> defaultOutput)
      : _defaultOutput(std::move(defaultOutput)), _pool(std::move(pool)) {}

  // Starts the sound on a free source, tracked under `key`. Two plays under one key take two
  // sources and sound together.
  void Play(const engine::Ref<engine::Object>& key, const AudioInfo& info);
  // Stops every tracked source started under `key`; the next pass takes them back.
  void Stop(const engine::Ref<engine::Object>& key);
  // The per-frame pass: silent sources go back to the pool, last started first.
  void Update();
  // Silences every tracked source by deactivating it and takes each back at once.
  void Clear();

  std::size_t playingCount() const { return _updateList.size(); }
  const AudioPool& pool() const { return _pool; }

 private:
  void Release(const AudioPair& pair);

  engine::Ref<engine::AudioMixerGroup> _defaultOutput;
  std::vector<AudioPair> _updateList;  // in the order the sounds were started
  AudioPool _pool;
};

}  // namespace Zarn::Audio
