/*
 * Turns the enabling and disabling of a component into playing and stopping the sound on the same
 * object. Awake makes sure there is a ZarnAudioSource to look up.
 */
#include "toolkit/audio/zarn_audio_source_trigger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/audio/zarn_audio_source.h"

namespace Zarn::Audio {

void ZarnAudioSourceTrigger::Describe(engine::TypeBuilder<ZarnAudioSourceTrigger>& b) {
  b.name("Zarn.Audio.ZarnAudioSourceTrigger")
      .field("_stopOnDisable", &ZarnAudioSourceTrigger::_stopOnDisable)
      .field("_checkSceneObjectActive", &ZarnAudioSourceTrigger::_checkSceneObjectActive);
}

void ZarnAudioSourceTrigger::Awake() { sceneObject().GetOrAddComponent<ZarnAudioSource>(); }

void ZarnAudioSourceTrigger::OnEnable() {
  // Checked only on enabling; a sound already playing is not affected by it.
  if (_checkSceneObjectActive && !sceneObject().activeSelf()) return;
  if (ZarnAudioSource* source = GetComponent<ZarnAudioSource>()) source->Play();
}

void ZarnAudioSourceTrigger::OnDisable() {
  if (!_stopOnDisable) return;
  const ZarnAudioSource* source = GetComponent<ZarnAudioSource>();
  if (source == nullptr) return;
  // Null until the ZarnAudioSource has woken, and then there is nothing to stop.
  if (engine::AudioSource* audio = source->AudioSource()) audio->Stop();
}

}  // namespace Zarn::Audio
