#include "toolkit/audio/audio_player.h"

#include "engine/core/scene_object.h"

namespace Zarn::Audio {

void AudioPair::SetActive(bool active) const {
  if (engine::AudioSource* source = audioSource.get()) source->sceneObject().SetActive(active);
}

void AudioPlayer::Play(const engine::Ref<engine::Object>& key, const AudioInfo& info) {
  engine::AudioSource* source = _pool.GetAudioSource();
  if (source == nullptr) return;
  info.SetupAudioSource(*source, _defaultOutput);
  source->sceneObject().SetActive(true);
  _updateList.emplace_back(key, engine::Ref<engine::AudioSource>(source));
  source->Play();
}

void AudioPlayer::Stop(const engine::Ref<engine::Object>& key) {
  for (const AudioPair& pair : _updateList) {
    if (!pair.IsKey(key)) continue;
    if (engine::AudioSource* source = pair.audioSource.get()) source->Stop();
  }
}

void AudioPlayer::Update() {
  // Backwards, so that taking a pair out leaves the rest of the walk where it was.
  for (auto index = _updateList.size(); index-- > 0;) {
    if (index >= _updateList.size()) continue;  // a callback of a release cleared the list
    const engine::AudioSource* source = _updateList[index].audioSource.get();
    if (source != nullptr && source->isPlaying()) continue;
    const AudioPair pair = _updateList[index];
    _updateList.erase(_updateList.begin() + static_cast<std::ptrdiff_t>(index));
    Release(pair);
  }
}

void AudioPlayer::Clear() {
  while (!_updateList.empty()) {
    const AudioPair pair = _updateList.back();
    _updateList.pop_back();
    Release(pair);
  }
}

void AudioPlayer::Release(const AudioPair& pair) {
  engine::AudioSource* source = pair.audioSource.get();
  if (source == nullptr) return;  // destroyed while it played: nothing to give back
  pair.SetActive(false);
  _pool.ReturnAudioSource(*source);
}

}  // namespace Zarn::Audio
