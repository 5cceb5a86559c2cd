#include "toolkit/audio/audio_info.h"

#include "toolkit/audio/audio_config.h"

namespace Zarn::Audio {
namespace {

// The same object, or none on both sides: a clip or an output destroyed since plays as none.
template <class T>
bool SameOrBothMissing(const engine::Ref<T>& a, const engine::Ref<T>& b) {
  return a == b || (!a && !b);
}

}  // namespace

AudioInfo::AudioInfo(const AudioConfig* config) {
  if (config == nullptr) return;
  _clip = config->clip;
  _volume = config->volume;
  _output = config->output;
  _isLoop = config->isLoop;
}

void AudioInfo::SetupAudioSource(engine::AudioSource& source,
                                 const engine::Ref<engine::AudioMixerGroup>& defaultOutput) const {
  source.SetVolume(_volume);
  source.SetLoop(_isLoop);
  source.SetClip(_clip);
  source.SetOutput(_output ? _output : defaultOutput);
}

void AudioInfo::ApplyShot(engine::AudioSource& source) const { source.PlayOneShot(_clip, _volume); }

bool AudioInfo::IsEqual(const AudioInfo& other) const {
  return SameOrBothMissing(_output, other._output) && SameOrBothMissing(_clip, other._clip);
}

}  // namespace Zarn::Audio
