#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Frame times are sums of doubles; an end closer than this counts as reached.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      output_(other.output_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
  Stop();
  Audio::SourceLost(*this);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
  b.name("Engine.AudioSource")
      .field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch_)
      .field("loop", &AudioSource::loop_)
      .field("mute", &AudioSource::mute_)
      .field("playOnAwake", &AudioSource::playOnAwake_)
      .onAfterDeserialize(&AudioSource::ClampSettings);
}

void AudioSource::ClampSettings() {
  SetVolume(volume_);
  SetPitch(pitch_);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, 3.0f); }

double AudioSource::time() const { return main_.id != 0 ? main_.time : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (main_.id == 0) return;
  const AudioClip* clip = main_.clip.get();
  const double length = clip != nullptr ? clip->length() : 0.0;
  main_.time = std::clamp(seconds, 0.0, length);
}

bool AudioSource::isPlaying() const { return !paused_ && voiceCount() > 0; }

std::size_t AudioSource::voiceCount() const { return (main_.id != 0 ? 1u : 0u) + oneShots_.size(); }

bool AudioSource::CanPlay(const char* operation) const {
  if (isMarkedForDestroy() || !isActiveAndEnabled()) {
    Log::Warning(std::string("AudioSource.") + operation +
                 ": cannot play a disabled audio source ('" + name() + "')");
    return false;
  }
  return true;
}

void AudioSource::StartVoice(Voice& voice, Ref<AudioClip> clip, float scale) {
  voice.id = Audio::NextVoiceId();
  voice.clip = std::move(clip);
  voice.time = 0.0;
  voice.scale = scale;
  if (clockIndex_ == kNotOnClock) {
    Audio::SourceGainedVoices(*this);
  }
  if (AudioOutput* out = Audio::output()) out->OnVoiceStarted(StateOf(voice, &voice == &main_));
}

void AudioSource::EndVoice(Voice& voice) {
  if (voice.id == 0) return;
  const VoiceId id = voice.id;
  voice.id = 0;
  voice.clip.reset();
  voice.time = 0.0;
  if (AudioOutput* out = Audio::output()) out->OnVoiceStopped(id);
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("Play")) return;
  EndVoice(main_);
  paused_ = false;
  StartVoice(main_, clip_, 1.0f);
}

void AudioSource::Stop() {
  EndVoice(main_);
  for (Voice& voice : oneShots_) EndVoice(voice);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (voiceCount() > 0) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource.PlayOneShot was called without a clip ('" + name() + "')");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  oneShots_.emplace_back();
  StartVoice(oneShots_.back(), clip, std::max(0.0f, volumeScale));
}

float AudioSource::EffectiveVolume() const {
  if (mute_) return 0.0f;
  const AudioMixerGroup* group = output_.get();
  return volume_ * (group != nullptr ? group->gain() : 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double unscaledDelta) {
  if (paused_) return voiceCount() > 0;
  const double step = unscaledDelta * pitch_;
  if (main_.id != 0) {
    const AudioClip* clip = main_.clip.get();
    main_.time += step;
    if (clip == nullptr) {
      EndVoice(main_);  // the clip was unloaded under it
    } else if (main_.time + kTimeEpsilon >= clip->length()) {
      if (loop_ && clip->length() > 0.0) {
        main_.time = std::fmod(main_.time, clip->length());
        if (clip->length() - main_.time <= kTimeEpsilon) main_.time = 0.0;
      } else if (!loop_) {
        EndVoice(main_);
      } else {
        main_.time = 0.0;  // a looping empty clip plays on, silently
      }
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < oneShots_.size(); ++i) {
    Voice& voice = oneShots_[i];
    const AudioClip* clip = voice.clip.get();
    voice.time += step;
    if (clip != nullptr && voice.time + kTimeEpsilon < clip->length()) {
      if (kept != i) oneShots_[kept] = std::move(voice);
      ++kept;
    } else {
      EndVoice(voice);
    }
  }
  oneShots_.resize(kept);
  return voiceCount() > 0;
}

VoiceState AudioSource::StateOf(const Voice& voice, bool main) const {
  VoiceState state;
  state.id = voice.id;
  state.clip = voice.clip.get();
  state.time = voice.time;
  state.volume = EffectiveVolume() * voice.scale;
  state.pitch = pitch_;
  state.loop = main && loop_;
  state.paused = paused_;
  return state;
}

void AudioSource::CollectVoices(std::vector<VoiceState>& out) const {
  if (main_.id != 0) out.push_back(StateOf(main_, true));
  for (const Voice& voice : oneShots_) out.push_back(StateOf(voice, false));
}

}  // namespace engine
