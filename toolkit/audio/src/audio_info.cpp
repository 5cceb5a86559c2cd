#include "toolkit/audio/audio_info.h"

#include "toolkit/audio/audio_config.h"

namespace Zarn::Audio {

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
  return _output == other._output && _clip == other._clip;
}

}  // namespace Zarn::Audio
