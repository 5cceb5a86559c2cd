/*
 * Gathers the voice configs of one language in a single engine object, so that a scene can hold
 * and pass on the whole set through one reference. The object keeps the references and its getters
 * lend out raw pointers. It declares no setters, so the private fields are left to Describe to
 * expose to the type builder.
 */
#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/content_configs/common_configs.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Initialization {

// The first scene's voice set in one language: the intro's lines page by page and the greetings.
class OfferAudioConfig : public engine::Object {
 public:
  using AudioConfig = Zarn::Audio::AudioConfig;
  // The static name and the virtual typeName share this constant, so the two cannot drift apart.
  static constexpr std::string_view kTypeName = "TuffinWickley.Initialization.OfferAudioConfig";
  static void Describe(engine::TypeBuilder<OfferAudioConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  AudioConfig* LaughterSound() const { return _laughterAudioConfig.get(); }
  AudioConfig* OfferIntroSound() const { return _offerIntroAudioConfig.get(); }
  AudioConfig* PushButtonSound() const { return _pushButtonAudioConfig.get(); }
  AudioConfig* LettersNumbersSound() const { return _lettersNumbersAudioConfig.get(); }
  AudioConfig* PlayWithMeSound() const { return _playWithMeAudioConfig.get(); }
  AudioConfig* RideSound() const { return _rideAudioConfig.get(); }
  AudioConfig* StickersSound() const { return _stickersAudioConfig.get(); }
  // One greeting at random; null without any.
  AudioConfig* InitSound() const;

 private:
  engine::Ref<AudioConfig> _laughterAudioConfig;
  engine::Ref<AudioConfig> _offerIntroAudioConfig;
  engine::Ref<AudioConfig> _pushButtonAudioConfig;
  engine::Ref<AudioConfig> _lettersNumbersAudioConfig;
  engine::Ref<AudioConfig> _playWithMeAudioConfig;
  engine::Ref<AudioConfig> _rideAudioConfig;
  engine::Ref<AudioConfig> _stickersAudioConfig;
  // A collection, where the fields above each hold one config, so it has no plain getter.
  engine::Ref<Configs::Common::AudioConfigCollection> _initializationAudioConfigCollection;
};

}  // namespace TuffinWickley::Initialization
