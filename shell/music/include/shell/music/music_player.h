#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Controllers {

// A scene's music: it plays through the audio controller while the player's object is active
// and sounds are on, and stops when the object goes inactive or, while sounds are on, as soon
// as a change of scene begins. Without music it does nothing.
class MusicPlayer final : public engine::Behaviour {
  ENGINE_COMPONENT(MusicPlayer, "TuffinWickley.Controllers.MusicPlayer");

 public:
  static void Describe(engine::TypeBuilder<MusicPlayer>& b);

  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer& other) : engine::Behaviour(other), _music(other._music) {}

  void Inject(SavesControllerBase& savesController, AudioControllerBase& audioController,
              LoadingControllerBase& loadingController);

  // Plays the music when sounds are on.
  void Play();
  void Stop();
  // Plays or stops the music by activating or deactivating the player's own object.
  void SetActive(bool act);

 private:
  void Start();
  void OnEnable() { Play(); }
  void OnDisable() { Stop(); }
  void OnDestroy();
  void OnLoadingStartHandler();
  bool SoundsEnabled();

  engine::Ref<Zarn::Audio::AudioConfig> _music;
  engine::Ref<SavesControllerBase> _savesController;
  engine::Ref<AudioControllerBase> _audioController;
  engine::Ref<LoadingControllerBase> _loadingController;
  bool _listening = false;
};

}  // namespace TuffinWickley::Controllers
