#pragma once

// A sound player on a scene object: a main voice (the clip, looping or not) and any number of
// one-shots layered over it. It plays only while live (enabled on an active object); disabling
// it or deactivating its object stops every voice, and a destroyed source is a missing ref.
// Voices advance on the audio clock (see audio.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  ENGINE_COMPONENT(AudioSource, "Engine.AudioSource");

  static constexpr std::uint32_t kNotOnClock = 0xFFFFFFFFu;

  AudioSource() = default;
  // Content sets clip, volume, pitch, loop, mute, playOnAwake and output (a mixer's group, by
  // "<mixer's address>#<group>"); volume and pitch are clamped as their setters clamp them.
  static void Describe(TypeBuilder<AudioSource>& b);
  // Copies the settings; a copy starts silent.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const Ref<AudioClip>& clip() const { return _clip; }
  // The next Play uses it; a voice already playing keeps its clip.
  void SetClip(Ref<AudioClip> clip) { _clip = std::move(clip); }
  float volume() const { return _volume; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return _pitch; }
  // 0..3; 0 holds the voices where they are. Playing backwards is not supported.
  void SetPitch(float pitch);
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  bool mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }
  // Play the clip each time the source becomes live (default true).
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  const Ref<AudioMixerGroup>& output() const { return _output; }
  void SetOutput(Ref<AudioMixerGroup> group) { _output = std::move(group); }

  // Seconds into the main voice's clip (0 when it is not playing).
  double time() const;
  // Moves the main voice; clamped into its clip.
  void SetTime(double seconds);

  // The main voice or any one-shot lives, and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return _paused; }
  std::size_t voiceCount() const;

  // Starts the main voice from the beginning of `clip()`, replacing the one playing; one-shots go
  // on. Nothing happens without a clip, or (logged) on a source that is not live.
  void Play();
  // Ends the main voice and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // An extra voice of `clip` at volume x `volumeScale`, over the others; logged and ignored
  // without a clip or on a source that is not live.
  void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);

  // What the main voice is heard at: muted, the volume and the output group's gain.
  float EffectiveVolume() const;

 private:
  friend class Audio;

  struct Voice {
    VoiceId id = 0;
    Ref<AudioClip> clip;
    double time = 0.0;
    float scale = 1.0f;
  };

  void OnEnable();
  void OnDisable();
  void ClampSettings();

  bool CanPlay(const char* operation) const;
  void StartVoice(Voice& voice, Ref<AudioClip> clip, float scale);
  void EndVoice(Voice& voice);
  // The clock; false once no voice is left.
  bool Advance(double unscaledDelta);
  void CollectVoices(std::vector<VoiceState>& out) const;
  VoiceState StateOf(const Voice& voice, bool main) const;

  Ref<AudioClip> _clip;
  Ref<AudioMixerGroup> _output;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _mute = false;
  bool _playOnAwake = true;
  bool _paused = false;
  std::uint32_t _clockIndex = kNotOnClock;  // place in the clock's list while it has voices
  Voice _main;                              // id 0: not playing
  std::vector<Voice> _oneShots;
};

}  // namespace engine
