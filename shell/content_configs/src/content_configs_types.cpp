/*
 * Ties the task and shared content configurations to the engine's reflection, so that they can be
 * filled from content. The Describe functions pair a key with the member that holds its value;
 * being static members, they can take the addresses of private fields.
 * RegisterShellContentConfigsTypes then hands the types to a registry. The quoted keys are what
 * content is written with, so changing one means changing the content too, while a member can be
 * renamed freely as long as its key stays.
 */
#include "shell/content_configs/content_configs_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/content_configs/common_configs.h"
#include "shell/content_configs/task_configs.h"

namespace TuffinWickley::Configs {

// The base holds no data of its own, so there is nothing to describe.
void Tasks::TaskConfig::Describe(engine::TypeBuilder<TaskConfig>& /*b*/) {}

void Tasks::InfoTaskConfig::Describe(engine::TypeBuilder<InfoTaskConfig>& b) {
  b.base<TaskConfig>()
      .field("_title", &InfoTaskConfig::_title)
      .field("_description", &InfoTaskConfig::_description)
      .field("_backSprite", &InfoTaskConfig::_backSprite)
      .field("_pictureSprite", &InfoTaskConfig::_pictureSprite)
      .field("_audioConfig", &InfoTaskConfig::_audioConfig);
}

// These keys have no leading underscore, unlike those of InfoTaskConfig and WordTaskConfig,
// because they follow the member names of this class. The entries of similarLettersConfigs are
// references to other letter assets, not letters written in place.
void Tasks::LetterTaskConfig::Describe(engine::TypeBuilder<LetterTaskConfig>& b) {
  b.base<TaskConfig>()
      .field("langCode", &LetterTaskConfig::langCode)
      .field("letter", &LetterTaskConfig::letter)
      .field("letterSmall", &LetterTaskConfig::letterSmall)
      .field("isNumber", &LetterTaskConfig::isNumber)
      .field("index", &LetterTaskConfig::index)
      .field("similarLettersConfigs", &LetterTaskConfig::similarLettersConfigs)
      .field("letterSprite", &LetterTaskConfig::letterSprite)
      .field("letterSmallSprite", &LetterTaskConfig::letterSmallSprite)
      .field("letterTuffinSound", &LetterTaskConfig::letterTuffinSound)
      .field("theLetterTuffinSound", &LetterTaskConfig::theLetterTuffinSound)
      .field("letterLadySound", &LetterTaskConfig::letterLadySound)
      .field("letterLadyPhonemeSound", &LetterTaskConfig::letterLadyPhonemeSound)
      .field("theLetterLadySound", &LetterTaskConfig::theLetterLadySound);
}

// A key left out of the content leaves the member at its initial value: both scales stay 1.0, the
// offset stays zero and the references stay null.
void Tasks::WordTaskConfig::Describe(engine::TypeBuilder<WordTaskConfig>& b) {
  b.base<TaskConfig>()
      .field("_word", &WordTaskConfig::_word)
      .field("_sprite", &WordTaskConfig::_sprite)
      .field("_spriteScale", &WordTaskConfig::_spriteScale)
      .field("_skeletal", &WordTaskConfig::_skeletal)
      .field("_skeletalScale", &WordTaskConfig::_skeletalScale)
      .field("_skeletalOffset", &WordTaskConfig::_skeletalOffset)
      .field("_sound", &WordTaskConfig::_sound)
      .field("_femaleSound", &WordTaskConfig::_femaleSound);
}

// ObjectData is a plain struct and not a TaskConfig, so no base is named.
void Tasks::LetterWordTaskConfig::ObjectData::Describe(engine::TypeBuilder<ObjectData>& b) {
  b.field("Sprite", &ObjectData::Sprite)
      .field("Skeletal", &ObjectData::Skeletal)
      .field("Word", &ObjectData::Word)
      .field("Sound", &ObjectData::Sound);
}

void Tasks::LetterWordTaskConfig::Describe(engine::TypeBuilder<LetterWordTaskConfig>& b) {
  b.base<TaskConfig>()
      .field("_base", &LetterWordTaskConfig::_base)
      .field("_words", &LetterWordTaskConfig::_words);
}

// The order of lettersTaskConfigs in content is the order in which GetSyllableString joins the
// letters.
void Tasks::SyllableTaskConfig::Describe(engine::TypeBuilder<SyllableTaskConfig>& b) {
  b.base<TaskConfig>()
      .field("lettersTaskConfigs", &SyllableTaskConfig::lettersTaskConfigs)
      .field("sound", &SyllableTaskConfig::sound);
}

void Common::SimilarLetters::Describe(engine::TypeBuilder<SimilarLetters>& b) {
  b.field("mainLetter", &SimilarLetters::mainLetter)
      .field("similarLetters", &SimilarLetters::similarLetters);
}

// Order matters within each list: GetSimilarLetters stops at the first match, so a later entry
// with the same main letter has no effect. Main letters must be written in the case of their list,
// since the search compares them as stored.
void Common::SimilarLettersConfig::Describe(engine::TypeBuilder<SimilarLettersConfig>& b) {
  b.field("_uppercaseLetters", &SimilarLettersConfig::_uppercaseLetters)
      .field("_lowercaseLetters", &SimilarLettersConfig::_lowercaseLetters);
}

void Common::CharacterColor::Describe(engine::TypeBuilder<CharacterColor>& b) {
  b.field("letterName", &CharacterColor::letterName)
      .field("fillColor", &CharacterColor::fillColor)
      .field("darkOutlineColor", &CharacterColor::darkOutlineColor)
      .field("brightOutlineColor", &CharacterColor::brightOutlineColor);
}

void Common::CharacterColorConfig::Describe(engine::TypeBuilder<CharacterColorConfig>& b) {
  b.field("_letterColors", &CharacterColorConfig::_letterColors);
}

void Common::AudioConfigCollection::Describe(engine::TypeBuilder<AudioConfigCollection>& b) {
  b.field("_audioConfigList", &AudioConfigCollection::_audioConfigList);
}

// Content gives the dictionary as two parallel lists, m_Keys and m_Values, paired by position.
void Common::AudioConfigDictionary::Describe(engine::TypeBuilder<AudioConfigDictionary>& b) {
  b.field("_soundsDict", &AudioConfigDictionary::_soundsDict);
}

// Without a _testTimeout key the value stays at kDefaultTestTimeout, 5000 milliseconds.
void Common::InternetConfig::Describe(engine::TypeBuilder<InternetConfig>& b) {
  b.field("_testUrl", &InternetConfig::_testUrl)
      .field("_privacyPolicyUrl", &InternetConfig::_privacyPolicyUrl)
      .field("_termsOfUseUrl", &InternetConfig::_termsOfUseUrl)
      .field("_testTimeout", &InternetConfig::_testTimeout);
}

// The list runs from base to derived and from element to holder: TaskConfig comes before the
// tasks, SimilarLetters before SimilarLettersConfig. A new type needs a Describe and a line here
// before content can name it.
void Tasks::RegisterShellContentConfigsTypes(engine::TypeRegistry& registry) {
  registry.Register<Tasks::TaskConfig>();
  registry.Register<Tasks::InfoTaskConfig>();
  registry.Register<Tasks::LetterTaskConfig>();
  registry.Register<Tasks::WordTaskConfig>();
  registry.Register<Tasks::LetterWordTaskConfig::ObjectData>();
  registry.Register<Tasks::LetterWordTaskConfig>();
  registry.Register<Tasks::SyllableTaskConfig>();
  registry.Register<Common::SimilarLetters>();
  registry.Register<Common::SimilarLettersConfig>();
  registry.Register<Common::CharacterColor>();
  registry.Register<Common::CharacterColorConfig>();
  registry.Register<Common::AudioConfigCollection>();
  registry.Register<Common::AudioConfigDictionary>();
  registry.Register<Common::InternetConfig>();
}

}  // namespace TuffinWickley::Configs
