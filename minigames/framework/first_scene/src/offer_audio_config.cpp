/*
 * Holds the first scene's voice lines, filled from content: single lines for the steps of the
 * intro and a collection of greetings from which one is drawn at random.
 */
#include "minigames/framework/first_scene/offer_audio_config.h"

#include <string>

namespace TuffinWickley::Initialization {

void OfferAudioConfig::Describe(engine::TypeBuilder<OfferAudioConfig>& b) {
  b.name(std::string(kTypeName))
      .field("_laughterAudioConfig", &OfferAudioConfig::_laughterAudioConfig)
      .field("_offerIntroAudioConfig", &OfferAudioConfig::_offerIntroAudioConfig)
      .field("_pushButtonAudioConfig", &OfferAudioConfig::_pushButtonAudioConfig)
      .field("_lettersNumbersAudioConfig", &OfferAudioConfig::_lettersNumbersAudioConfig)
      .field("_playWithMeAudioConfig", &OfferAudioConfig::_playWithMeAudioConfig)
      .field("_rideAudioConfig", &OfferAudioConfig::_rideAudioConfig)
      .field("_stickersAudioConfig", &OfferAudioConfig::_stickersAudioConfig)
      .field("_initializationAudioConfigCollection",
             &OfferAudioConfig::_initializationAudioConfigCollection);
}

// Returns null when content sets no collection. Each call draws again, so a caller that needs the
// same greeting twice has to keep the pointer.
OfferAudioConfig::AudioConfig* OfferAudioConfig::InitSound() const {
  const Configs::Common::AudioConfigCollection* greetings =
      _initializationAudioConfigCollection.get();
  return greetings != nullptr ? greetings->RandomAudioConfig() : nullptr;
}

}  // namespace TuffinWickley::Initialization
