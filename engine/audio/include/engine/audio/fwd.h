#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Audio;
class AudioClip;
class AudioSource;
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioOutput;
struct AudioSamples;
struct VoiceState;
struct WavLimits;

}  // namespace engine
