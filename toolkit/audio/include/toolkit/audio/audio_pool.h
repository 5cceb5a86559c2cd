#pragma once

#include <deque>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Zarn::Audio {

// Idle audio sources, reused first in, first out, and copies of a prototype when none is idle.
// It never destroys a source, so it grows to the largest number of sounds played at once.
class AudioPool {
 public:
  AudioPool(engine::Ref<engine::AudioSource> prototype, engine::Ref<engine::Transform> root)
      : _root(std::move(root)), _prototype(std::move(prototype)) {}

  // The source returned first, or a new copy of the prototype under the root. Sources destroyed
  // while idle are passed over. Null, with an error logged, when a copy is needed and there is
  // no prototype.
  engine::AudioSource* GetAudioSource();
  void ReturnAudioSource(engine::AudioSource& source);

  std::size_t idleCount() const { return _pool.size(); }

 private:
  engine::Ref<engine::Transform> _root;
  engine::Ref<engine::AudioSource> _prototype;
  std::deque<engine::Ref<engine::AudioSource>> _pool;
};

}  // namespace Zarn::Audio
