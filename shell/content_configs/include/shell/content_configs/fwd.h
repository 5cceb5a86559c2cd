#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Configs::Tasks {
class TaskConfig;
class InfoTaskConfig;
class LetterTaskConfig;
class LetterWordTaskConfig;
class SyllableTaskConfig;
class WordTaskConfig;
}  // namespace TuffinWickley::Configs::Tasks

namespace TuffinWickley::Configs::Common {
struct SimilarLetters;
class SimilarLettersConfig;
struct CharacterColor;
class CharacterColorConfig;
class AudioConfigCollection;
class AudioConfigDictionary;
class InternetConfig;
}  // namespace TuffinWickley::Configs::Common
