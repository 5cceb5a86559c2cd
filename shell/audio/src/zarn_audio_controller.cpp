/*
 * Sends sounds to one player and spoken lines to another, and keeps the state of the latest line.
 * Initialize has to run first, as it finds both players; without them a sound is dropped silently
 * and a line with a warning. The letter overloads only choose a sound and pass it on to the plain
 * ones. PlayAsync sets the current sound and its state, and stopping clears neither, so both still
 * describe the last line after it has ended.
 */
#include "shell/audio/zarn_audio_controller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "framework/async/bridges/audio/audio_extensions.h"
#include "shell/audio/audio_types.h"
#include "shell/content_configs/task_configs.h"

namespace TuffinWickley::Controllers {

// The quoted names are the keys under which content stores these settings, so renaming one means
// changing the content too. The two players are left out because Initialize finds them.
void ZarnAudioController::Describe(engine::TypeBuilder<ZarnAudioController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<AudioControllerBase>()
      .field("_defaultOutput", &ZarnAudioController::_defaultOutput)
      .field("_defaultSnapshot", &ZarnAudioController::_defaultSnapshot)
      .field("_mutedSnapshot", &ZarnAudioController::_mutedSnapshot)
      .inject("Inject", &ZarnAudioController::Inject);
}

void ZarnAudioController::Inject(SavesControllerBase& savesController) {
  _savesController = engine::Ref<SavesControllerBase>(&savesController);
}

void ZarnAudioController::Initialize() {
  _asyncAudioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  _zarnAudio = engine::Ref<Zarn::Audio::ZarnAudio>(
      sceneObject().GetComponentInChildren<Zarn::Audio::ZarnAudio>(true));
  // A missing player is reported here but does not stop start-up; the methods below check for it
  // on each call.
  if (!_asyncAudioSource) engine::Log::Error("ZarnAudioController: no voice source on its object");
  if (!_zarnAudio) engine::Log::Error("ZarnAudioController: no ZarnAudio below it");
}

void ZarnAudioController::Play(const AudioConfig* audioConfig) {
  if (audioConfig == nullptr) return;
  if (Zarn::Audio::ZarnAudio* player = _zarnAudio.get()) {
    Zarn::Audio::ZarnAudioExtensions::Play(*player, audioConfig);
  }
}

void ZarnAudioController::Play(const LetterTaskConfig* letterTaskConfig, int speaker) {
  Play(GetLetterSound(letterTaskConfig, speaker));
}

std::shared_ptr<ZarnAudioController::AsyncState> ZarnAudioController::PlayAsync(
    const AudioConfig* audioConfig, bool canBeInterrupted) {
  engine::AudioSource* source = _asyncAudioSource.get();
  if (source == nullptr || audioConfig == nullptr) {
    engine::Log::Warning(std::string("ZarnAudioController: ") +
                         (source == nullptr ? "no voice source" : "no sound") +
                         " for a voice line; nothing plays");
    return nullptr;
  }
  // Refused before anything is changed, so the line that is playing keeps its settings, its state
  // and its place as the current sound.
  if (source->isPlaying() && !canBeInterrupted) return nullptr;

  // The cast is there because Ref holds a pointer to a non-const object; this class only reads the
  // sound and compares its address.
  _currentAudioConfig = engine::Ref<AudioConfig>(const_cast<AudioConfig*>(audioConfig));
  source->SetVolume(audioConfig->volume);
  source->SetLoop(audioConfig->isLoop);
  source->SetClip(audioConfig->clip);
  source->SetOutput(audioConfig->output ? audioConfig->output : _defaultOutput);
  // Has to come before the new one-shot: terminated afterwards, the old state would stop the
  // source and cut off the new line.
  if (_state != nullptr) _state->Terminate();  // stops the source
  _state = Zarn::Core::Asyncs::AudioExtensions::PlayOneShotAsync(
      engine::Ref<engine::AudioSource>(source), source->clip(), source->volume());
  return _state;
}

std::shared_ptr<ZarnAudioController::AsyncState> ZarnAudioController::PlayAsync(
    const LetterTaskConfig* letterTaskConfig, int speaker) {
  // A missing letter or letter sound arrives as null, which gives the warning and an empty state.
  return PlayAsync(GetLetterSound(letterTaskConfig, speaker), true);
}

void ZarnAudioController::Stop(const AudioConfig* audioConfig) {
  if (Zarn::Audio::ZarnAudio* player = _zarnAudio.get()) {
    Zarn::Audio::ZarnAudioExtensions::Stop(*player, audioConfig);
  }
}

void ZarnAudioController::StopAsync() {
  if (_state != nullptr) _state->Terminate();
}

void ZarnAudioController::StopAsync(const AudioConfig* audioConfig) {
  // Sounds are compared by address, so another config with the same clip stops nothing. The null
  // check keeps a null argument from matching the empty reference held before the first line.
  if (audioConfig != nullptr && audioConfig == _currentAudioConfig.get()) StopAsync();
}

// Clears the sound player only; a spoken line goes on until StopAsync.
void ZarnAudioController::Clear() {
  if (Zarn::Audio::ZarnAudio* player = _zarnAudio.get()) player->Clear();
}

ZarnAudioController::AudioConfig* ZarnAudioController::GetLetterSound(
    const LetterTaskConfig* letterTaskConfig, int speaker) {
  if (letterTaskConfig == nullptr) return nullptr;
  return speaker != 0 ? letterTaskConfig->LetterLadySound() : letterTaskConfig->LetterTuffinSound();
}

ZarnAudioController::AudioConfig* ZarnAudioController::GetLetterPhonemeSound(
    const LetterTaskConfig* letterTaskConfig, int speaker) {
  if (letterTaskConfig == nullptr) return nullptr;
  return speaker != 0 ? letterTaskConfig->LetterLadyPhonemeSound()
                      : letterTaskConfig->LetterTuffinSound();
}

void ZarnAudioController::EnableSounds(bool isEnabled) {
  engine::AudioMixerSnapshot* snapshot = isEnabled ? _defaultSnapshot.get() : _mutedSnapshot.get();
  if (snapshot == nullptr) {
    engine::Log::Warning(std::string("ZarnAudioController: no ") +
                         (isEnabled ? "_defaultSnapshot" : "_mutedSnapshot") +
                         " to move the mix to");
    // Without the snapshot, the mix stays as it was.
    return;
  }
  snapshot->TransitionTo(0);
}

Configs::Saves::Settings::SettingsData* ZarnAudioController::SettingsData() const {
  SavesControllerBase* saves = _savesController.get();
  return saves != nullptr ? &saves->GetSettingsData() : nullptr;
}

void RegisterShellAudioTypes(engine::TypeRegistry& registry) {
  registry.Register<AudioControllerBase>();
  registry.Register<ZarnAudioController>();
}

}  // namespace TuffinWickley::Controllers
