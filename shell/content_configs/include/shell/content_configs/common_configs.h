#pragma once

// Content shared by the minigames and the shell: groups of similar-looking letters, letter
// colours, sets of spoken lines, and the web addresses the game opens.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "shell/assets/serialized_dictionary.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Configs::Common {

using Zarn::Audio::AudioConfig;

// A letter and the letters a child easily takes it for.
struct SimilarLetters {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.SimilarLetters";
  static void Describe(engine::TypeBuilder<SimilarLetters>& b);

  std::string mainLetter;
  std::vector<std::string> similarLetters;
};

class SimilarLettersConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.SimilarLettersConfig";
  static void Describe(engine::TypeBuilder<SimilarLettersConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The letters similar to `letter`: the first entry of the capital letters whose main letter is
  // `letter` in upper case, or with `uppercase` false of the small letters, `letter` in lower
  // case (Unicode case mapping in every cased script). Empty when no entry has it.
  std::span<const std::string> GetSimilarLetters(std::string_view letter, bool uppercase) const;

 private:
  std::vector<SimilarLetters> _uppercaseLetters;
  std::vector<SimilarLetters> _lowercaseLetters;
};

// The colours of one letter's picture.
struct CharacterColor {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.CharacterColor";
  static void Describe(engine::TypeBuilder<CharacterColor>& b);

  std::string letterName;
  engine::Color fillColor;
  engine::Color darkOutlineColor;
  engine::Color brightOutlineColor;
};

class CharacterColorConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.CharacterColorConfig";
  static void Describe(engine::TypeBuilder<CharacterColorConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<CharacterColor>& LetterColors() const { return _letterColors; }

 private:
  std::vector<CharacterColor> _letterColors;
};

// Spoken lines of which any one will do.
class AudioConfigCollection : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.AudioConfigCollection";
  static void Describe(engine::TypeBuilder<AudioConfigCollection>& b);
  std::string_view typeName() const override { return kTypeName; }

  // A uniformly chosen line (the engine's global generator); null for an empty collection.
  AudioConfig* RandomAudioConfig() const;
  // The line at `index`; std::out_of_range past the end.
  AudioConfig* operator[](std::size_t index) const { return _audioConfigList.at(index).get(); }
  std::size_t size() const { return _audioConfigList.size(); }

 private:
  std::vector<engine::Ref<AudioConfig>> _audioConfigList;
};

// Spoken lines by key.
class AudioConfigDictionary : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.AudioConfigDictionary";
  static void Describe(engine::TypeBuilder<AudioConfigDictionary>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The line of the key; null when the key is absent.
  AudioConfig* GetAudioConfig(std::string_view snd) const;

 private:
  SerializedDictionary<std::string, engine::Ref<AudioConfig>> _soundsDict;
};

// The web addresses of the game: the connectivity check and its time-out, the privacy policy
// and the terms of use.
class InternetConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.InternetConfig";
  static void Describe(engine::TypeBuilder<InternetConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  static constexpr std::int32_t kDefaultTestTimeout = 5000;

  const std::string& TestUrl() const { return _testUrl; }
  const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
  const std::string& TermsOfUseUrl() const { return _termsOfUseUrl; }
  // Milliseconds.
  std::int32_t TestTimeout() const { return _testTimeout; }

 private:
  std::string _testUrl;
  std::string _privacyPolicyUrl;
  std::string _termsOfUseUrl;
  std::int32_t _testTimeout = kDefaultTestTimeout;
};

}  // namespace TuffinWickley::Configs::Common
