/*
 * Plays a component's main clip and its overlapping one-shots, with a clock of its own for each
 * voice. StartVoice and EndVoice hand out and clear voice ids and tell the audio output, when
 * there is one, about both. Advance moves the voices on, ends or wraps those that reach their
 * clip's end, and returns whether any are left. A main voice with id 0 is not playing, and one
 * pause flag covers main voice and one-shots alike.
 */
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

// Copies the settings only. Voices, pause state and clock index keep their initial values, so a
// copy of a playing source starts silent.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      _clip(other._clip),
      _output(other._output),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _mute(other._mute),
      _playOnAwake(other._playOnAwake) {}

AudioSource::~AudioSource() {
  // Ends the voices first, so the output hears of each stop before Audio is told that the source
  // is gone.
  Stop();
  Audio::SourceLost(*this);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
  b.name("Engine.AudioSource")
      .field("clip", &AudioSource::_clip)
      .field("volume", &AudioSource::_volume)
      .field("pitch", &AudioSource::_pitch)
      .field("loop", &AudioSource::_loop)
      .field("mute", &AudioSource::_mute)
      .field("playOnAwake", &AudioSource::_playOnAwake)
      .field("output", &AudioSource::_output)
      .onAfterDeserialize(&AudioSource::ClampSettings);
}

// Runs after loading, since fields are written directly and bypass the setters: a stored volume of
// 7 becomes 1.
void AudioSource::ClampSettings() {
  SetVolume(_volume);
  SetPitch(_pitch);
}

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

// Pitch 0 is allowed and holds the voices in place, as Advance multiplies its step by it.
void AudioSource::SetPitch(float pitch) { _pitch = std::clamp(pitch, 0.0f, 3.0f); }

double AudioSource::time() const { return _main.id != 0 ? _main.time : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (_main.id == 0) return;
  // With the clip gone the length is 0, so the position falls back to 0.
  const AudioClip* clip = _main.clip.get();
  const double length = clip != nullptr ? clip->length() : 0.0;
  _main.time = std::clamp(seconds, 0.0, length);
}

bool AudioSource::isPlaying() const { return !_paused && voiceCount() > 0; }

std::size_t AudioSource::voiceCount() const { return (_main.id != 0 ? 1u : 0u) + _oneShots.size(); }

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
  // A source already on the clock must not announce itself again for a second voice.
  if (_clockIndex == kNotOnClock) {
    Audio::SourceGainedVoices(*this);
  }
  // Comes after the voice is filled in, as StateOf reads it. The address comparison tells the main
  // voice, the only one that may loop.
  if (AudioOutput* out = Audio::output()) out->OnVoiceStarted(StateOf(voice, &voice == &_main));
}

void AudioSource::EndVoice(Voice& voice) {
  if (voice.id == 0) return;
  // The id is kept aside because the voice is cleared before the output is told. A second call
  // finds id 0 and does nothing.
  const VoiceId id = voice.id;
  voice.id = 0;
  voice.clip.reset();
  voice.time = 0.0;
  if (AudioOutput* out = Audio::output()) out->OnVoiceStopped(id);
}

void AudioSource::Play() {
  if (!_clip || !CanPlay("Play")) return;
  // A replay gets a new id. One-shots keep sounding, and paused ones resume with the flag cleared
  // below.
  EndVoice(_main);
  _paused = false;
  StartVoice(_main, _clip, 1.0f);
}

void AudioSource::Stop() {
  EndVoice(_main);
  for (Voice& voice : _oneShots) EndVoice(voice);
  _oneShots.clear();
  _paused = false;
}

void AudioSource::Pause() {
  // Without this check, pausing a silent source would hold back a later one-shot, since
  // PlayOneShot does not clear the flag.
  if (voiceCount() > 0) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource.PlayOneShot was called without a clip ('" + name() + "')");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  _oneShots.emplace_back();
  StartVoice(_oneShots.back(), clip, std::max(0.0f, volumeScale));
}

float AudioSource::EffectiveVolume() const {
  if (_mute) return 0.0f;
  const AudioMixerGroup* group = _output.get();
  return _volume * (group != nullptr ? group->gain() : 1.0f);
}

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double unscaledDelta) {
  if (_paused) return voiceCount() > 0;
  const double step = unscaledDelta * _pitch;
  if (_main.id != 0) {
    const AudioClip* clip = _main.clip.get();
    _main.time += step;
    if (clip == nullptr) {
      EndVoice(_main);  // the clip was unloaded under it
    } else if (_main.time + kTimeEpsilon >= clip->length()) {
      if (_loop && clip->length() > 0.0) {
        // Keeps the overshoot: in a 2 s clip, 1.9 plus a step of 0.3 goes on at 0.2.
        _main.time = std::fmod(_main.time, clip->length());
        // A time a hair short of the end counts as reached, yet fmod leaves it unchanged, so it is
        // set to the start.
        if (clip->length() - _main.time <= kTimeEpsilon) _main.time = 0.0;
      } else if (!_loop) {
        EndVoice(_main);
      } else {
        _main.time = 0.0;  // a looping empty clip plays on, silently
      }
    }
  }
  // Closes gaps in place and keeps the order: if the first of three ends, the others move to slots
  // 0 and 1 and the resize drops the last.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _oneShots.size(); ++i) {
    Voice& voice = _oneShots[i];
    const AudioClip* clip = voice.clip.get();
    voice.time += step;
    if (clip != nullptr && voice.time + kTimeEpsilon < clip->length()) {
      if (kept != i) _oneShots[kept] = std::move(voice);
      ++kept;
    } else {
      EndVoice(voice);
    }
  }
  _oneShots.resize(kept);
  return voiceCount() > 0;
}

VoiceState AudioSource::StateOf(const Voice& voice, bool main) const {
  VoiceState state;
  state.id = voice.id;
  state.clip = voice.clip.get();
  state.time = voice.time;
  state.volume = EffectiveVolume() * voice.scale;
  state.pitch = _pitch;
  state.loop = main && _loop;
  state.paused = _paused;
  return state;
}

void AudioSource::CollectVoices(std::vector<VoiceState>& out) const {
  if (_main.id != 0) out.push_back(StateOf(_main, true));
  for (const Voice& voice : _oneShots) out.push_back(StateOf(voice, false));
}

}  // namespace engine
