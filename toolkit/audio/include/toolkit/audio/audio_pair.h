#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Zarn::Audio {

// A sound the player tracks: the key it was started under and the source it plays on.
class AudioPair {
 public:
  AudioPair(engine::Ref<engine::Object> key, engine::Ref<engine::AudioSource> source)
      : audioSource(std::move(source)), _key(std::move(key)) {}

  // Identity: the same object, or both none. A key keeps its identity after its object is gone.
  bool IsKey(const engine::Ref<engine::Object>& key) const { return _key.id() == key.id(); }
  // Activates or deactivates the source's scene object (a missing source is left alone).
  void SetActive(bool active) const;

  engine::Ref<engine::AudioSource> audioSource;

 private:
  engine::Ref<engine::Object> _key;
};

}  // namespace Zarn::Audio
