#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class AudioDevice;
struct AudioDeviceOptions;
struct MixFormat;
class PacedWriter;
class SampleRing;
class SampleSink;
class SdlAudioSink;
class VoiceMixer;

}  // namespace engine
