/*
 * Ties one music configuration to the audio controller. Inject stores the controllers, enabling
 * and disabling the object lead to Play and Stop, and Start adds a listener for the start of a
 * scene load that OnDestroy takes off again. The sound setting is read afresh at each decision, so
 * changing it neither starts nor stops the music by itself.
 */
#include "shell/music/music_player.h"

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "shell/music/music_types.h"
#include "shell/records/settings_data.h"

namespace TuffinWickley::Controllers {

void MusicPlayer::Describe(engine::TypeBuilder<MusicPlayer>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_music", &MusicPlayer::_music)
      .inject("Inject", &MusicPlayer::Inject);
}

void MusicPlayer::Inject(SavesControllerBase& savesController, AudioControllerBase& audioController,
                         LoadingControllerBase& loadingController) {
  _savesController = engine::Ref<SavesControllerBase>(&savesController);
  _audioController = engine::Ref<AudioControllerBase>(&audioController);
  _loadingController = engine::Ref<LoadingControllerBase>(&loadingController);
}

void MusicPlayer::Start() {
  LoadingControllerBase* loading = _loadingController.get();
  // The flag keeps the handler from being added twice, and tells OnDestroy whether there is one to
  // remove.
  if (loading == nullptr || _listening) return;
  loading->OnSceneLoadingStarted +=
      engine::Bind(engine::Ref<MusicPlayer>(this), &MusicPlayer::OnLoadingStartHandler);
  _listening = true;
}

void MusicPlayer::OnDestroy() {
  LoadingControllerBase* loading = _loadingController.get();
  if (loading == nullptr || !_listening) return;
  // The removal builds an equal binding anew, so its target and method must stay the same as in
  // Start.
  loading->OnSceneLoadingStarted -=
      engine::Bind(engine::Ref<MusicPlayer>(this), &MusicPlayer::OnLoadingStartHandler);
  _listening = false;
}

void MusicPlayer::Play() {
  if (!_music || !SoundsEnabled()) return;
  if (AudioControllerBase* audio = _audioController.get()) audio->Play(_music.get());
}

void MusicPlayer::Stop() {
  // The sound setting is not asked here: music begun before sounds were turned off must still end
  // with its object.
  if (!_music) return;
  if (AudioControllerBase* audio = _audioController.get()) audio->Stop(_music.get());
}

void MusicPlayer::SetActive(bool act) { sceneObject().SetActive(act); }

void MusicPlayer::OnLoadingStartHandler() {
  if (SoundsEnabled()) Stop();
}

bool MusicPlayer::SoundsEnabled() {
  SavesControllerBase* saves = _savesController.get();
  // Without a saves controller sounds count as off.
  return saves != nullptr && saves->GetSettingsData().enableSounds;
}

void RegisterShellMusicTypes(engine::TypeRegistry& registry) { registry.Register<MusicPlayer>(); }

}  // namespace TuffinWickley::Controllers
