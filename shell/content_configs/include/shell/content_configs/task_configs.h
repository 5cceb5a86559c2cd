#pragma once

// The tasks of the minigames' levels: letters, syllables and words with their pictures and
// voices, and information cards. Plain content, apart from a syllable's text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"
#include "engine/skeletal/skeletal_data.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Configs::Tasks {

using Zarn::Audio::AudioConfig;

// The base of every task a level lists.
class TaskConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.TaskConfig";
  static void Describe(engine::TypeBuilder<TaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }
};

// The content of an information card.
class InfoTaskConfig : public TaskConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.InfoTaskConfig";
  static void Describe(engine::TypeBuilder<InfoTaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::string& Title() const { return _title; }
  const std::string& Description() const { return _description; }
  engine::Sprite* BackSprite() const { return _backSprite.get(); }
  engine::Sprite* PictureSprite() const { return _pictureSprite.get(); }
  // The spoken text.
  Zarn::Audio::AudioConfig* AudioConfig() const { return _audioConfig.get(); }

 private:
  std::string _title;
  std::string _description;
  engine::Ref<engine::Sprite> _backSprite;
  engine::Ref<engine::Sprite> _pictureSprite;
  engine::Ref<Zarn::Audio::AudioConfig> _audioConfig;
};

// A letter (or a digit) of one language: its capital and small forms, their pictures, the
// letters it is easily taken for, and the title character's and the female voice's lines.
class LetterTaskConfig : public TaskConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.LetterTaskConfig";
  static void Describe(engine::TypeBuilder<LetterTaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::string& LangCode() const { return langCode; }
  const std::string& Letter() const { return letter; }
  const std::string& LetterSmall() const { return letterSmall; }
  bool IsNumber() const { return isNumber; }
  std::int32_t Index() const { return index; }
  const std::vector<engine::Ref<LetterTaskConfig>>& SimilarLettersConfigs() const {
    return similarLettersConfigs;
  }
  engine::Sprite* LetterSprite() const { return letterSprite.get(); }
  engine::Sprite* LetterSmallSprite() const { return letterSmallSprite.get(); }
  // The title character naming the letter, alone and within a phrase.
  AudioConfig* LetterTuffinSound() const { return letterTuffinSound.get(); }
  AudioConfig* TheLetterTuffinSound() const { return theLetterTuffinSound.get(); }
  // The female voice naming the letter, saying its sound, and naming it within a phrase.
  AudioConfig* LetterLadySound() const { return letterLadySound.get(); }
  AudioConfig* LetterLadyPhonemeSound() const { return letterLadyPhonemeSound.get(); }
  AudioConfig* TheLetterLadySound() const { return theLetterLadySound.get(); }

 private:
  std::string langCode;
  std::string letter;
  std::string letterSmall;
  bool isNumber = false;
  std::int32_t index = 0;
  std::vector<engine::Ref<LetterTaskConfig>> similarLettersConfigs;
  engine::Ref<engine::Sprite> letterSprite;
  engine::Ref<engine::Sprite> letterSmallSprite;
  engine::Ref<AudioConfig> letterTuffinSound;
  engine::Ref<AudioConfig> theLetterTuffinSound;
  engine::Ref<AudioConfig> letterLadySound;
  engine::Ref<AudioConfig> letterLadyPhonemeSound;
  engine::Ref<AudioConfig> theLetterLadySound;
};

// A word with its picture or animated figure and its voices.
class WordTaskConfig : public TaskConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.WordTaskConfig";
  static void Describe(engine::TypeBuilder<WordTaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::string& Word() const { return _word; }
  engine::Sprite* Sprite() const { return _sprite.get(); }
  float SpriteScale() const { return _spriteScale; }
  engine::SkeletalData* Skeletal() const { return _skeletal.get(); }
  float SkeletalScale() const { return _skeletalScale; }
  engine::Vec2 SkeletalOffset() const { return _skeletalOffset; }
  AudioConfig* Sound() const { return _sound.get(); }
  AudioConfig* FemaleSound() const { return _femaleSound.get(); }

 private:
  std::string _word;
  engine::Ref<engine::Sprite> _sprite;
  float _spriteScale = 1.0f;
  engine::Ref<engine::SkeletalData> _skeletal;
  float _skeletalScale = 1.0f;
  engine::Vec2 _skeletalOffset{};
  engine::Ref<AudioConfig> _sound;
  engine::Ref<AudioConfig> _femaleSound;
};

// A letter and the words that start with it.
class LetterWordTaskConfig : public TaskConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.LetterWordTaskConfig";
  static void Describe(engine::TypeBuilder<LetterWordTaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // One picture of a word, as a minigame shows it.
  struct ObjectData {
    static constexpr std::string_view kTypeName =
        "TuffinWickley.Configs.Tasks.LetterWordTaskConfig.ObjectData";
    static void Describe(engine::TypeBuilder<ObjectData>& b);

    engine::Ref<engine::Sprite> Sprite;
    engine::Ref<engine::SkeletalData> Skeletal;
    std::string Word;
    engine::Ref<AudioConfig> Sound;
  };

  LetterTaskConfig* Base() const { return _base.get(); }
  const std::vector<engine::Ref<WordTaskConfig>>& Words() const { return _words; }

 private:
  engine::Ref<LetterTaskConfig> _base;
  std::vector<engine::Ref<WordTaskConfig>> _words;
};

// Letters read together, in reading order, and the syllable spoken.
class SyllableTaskConfig : public TaskConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.SyllableTaskConfig";
  static void Describe(engine::TypeBuilder<SyllableTaskConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  SyllableTaskConfig() = default;
  // A syllable made at run time.
  SyllableTaskConfig(engine::Ref<AudioConfig> syllableSound,
                     std::vector<engine::Ref<LetterTaskConfig>> letters)
      : lettersTaskConfigs(std::move(letters)), sound(std::move(syllableSound)) {}

  const std::vector<engine::Ref<LetterTaskConfig>>& LettersTaskConfigs() const {
    return lettersTaskConfigs;
  }
  AudioConfig* Sound() const { return sound.get(); }

  // The letters' `letter` texts joined in reading order ("" without letters); a letter that is
  // gone adds nothing.
  std::string GetSyllableString() const;

 private:
  std::vector<engine::Ref<LetterTaskConfig>> lettersTaskConfigs;
  engine::Ref<AudioConfig> sound;
};

}  // namespace TuffinWickley::Configs::Tasks
