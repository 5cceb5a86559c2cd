/*
 * Binds the fields of the two config types to their content keys and enters all the toolkit's
 * sound types in a registry. The components describe themselves beside their own code.
 */
#include "toolkit/audio/audio_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/audio/audio_config.h"
#include "toolkit/audio/zarn_audio.h"
#include "toolkit/audio/zarn_audio_playlist.h"
#include "toolkit/audio/zarn_audio_source.h"
#include "toolkit/audio/zarn_audio_source_trigger.h"

namespace Zarn::Audio {

// The strings are the keys content files use, so changing one cuts off assets that set it, while a
// member can be renamed freely.
void AudioConfig::Describe(engine::TypeBuilder<AudioConfig>& b) {
  b.field("clip", &AudioConfig::clip)
      .field("volume", &AudioConfig::volume)
      .field("output", &AudioConfig::output)
      .field("isLoop", &AudioConfig::isLoop);
}

void AudioCreationConfig::Describe(engine::TypeBuilder<AudioCreationConfig>& b) {
  b.field("output", &AudioCreationConfig::output)
      .field("postFix", &AudioCreationConfig::postFix)
      .field("volume", &AudioCreationConfig::volume)
      .field("isLoop", &AudioCreationConfig::isLoop)
      .field("ignoreFolder", &AudioCreationConfig::ignoreFolder);
}

// Runs before content that names these types is loaded.
void RegisterToolkitAudioTypes(engine::TypeRegistry& registry) {
  registry.Register<AudioConfig>();
  registry.Register<AudioCreationConfig>();
  registry.Register<ZarnAudio>();
  registry.Register<ZarnAudioSource>();
  registry.Register<ZarnAudioSourceTrigger>();
  registry.Register<ZarnAudioPlaylist>();
}

}  // namespace Zarn::Audio
