/*
 * Answers the queries on the shared content by searching lists in order, drawing at random or
 * finding a key.
 */
#include "shell/content_configs/common_configs.h"

#include "engine/text/text_case.h"
#include "framework/services/core/list_extension.h"

namespace TuffinWickley::Configs::Common {

std::span<const std::string> SimilarLettersConfig::GetSimilarLetters(std::string_view letter,
                                                                     bool uppercase) const {
  // Only the request is converted, so "o" with uppercase true matches a stored "O".
  const std::string wanted =
      uppercase ? engine::ToUpperInvariant(letter) : engine::ToLowerInvariant(letter);
  const std::vector<SimilarLetters>& entries = uppercase ? _uppercaseLetters : _lowercaseLetters;
  for (const SimilarLetters& entry : entries) {
    // The span views the entry's own strings and copies nothing.
    if (entry.mainLetter == wanted) return entry.similarLetters;
  }
  return {};
}

AudioConfig* AudioConfigCollection::RandomAudioConfig() const {
  return Zarn::Core::Collections::ListExtension::GetRandom(_audioConfigList).get();
}

AudioConfig* AudioConfigDictionary::GetAudioConfig(std::string_view snd) const {
  const engine::Ref<AudioConfig>* sound = _soundsDict.Find(snd);
  // An absent key and an empty reference both give null.
  return sound != nullptr ? sound->get() : nullptr;
}

}  // namespace TuffinWickley::Configs::Common
