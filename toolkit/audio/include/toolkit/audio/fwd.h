#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Audio {

class AudioConfig;
class AudioCreationConfig;
class AudioInfo;
class AudioPair;
class AudioPool;
class AudioPlayer;
class IZarnAudio;
class ZarnAudio;
class ZarnAudioSource;
class ZarnAudioSourceTrigger;
class ZarnAudioPlaylist;

}  // namespace Zarn::Audio
