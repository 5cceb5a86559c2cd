/*
 * Builds a syllable's text afresh on each call, so it follows the current letters.
 */
#include "shell/content_configs/task_configs.h"

namespace TuffinWickley::Configs::Tasks {

std::string SyllableTaskConfig::GetSyllableString() const {
  std::string syllable;
  for (const engine::Ref<LetterTaskConfig>& letter : lettersTaskConfigs) {
    // Letter() is joined, not LetterSmall().
    if (const LetterTaskConfig* known = letter.get()) syllable += known->Letter();
  }
  return syllable;
}

}  // namespace TuffinWickley::Configs::Tasks
