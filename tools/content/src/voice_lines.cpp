/*
 * Picks the voice lines out of the language table and pairs each text with the voice that speaks
 * it. A term is checked once for its shape, then in each language that has a text for its voice,
 * its content and its length. A failed check adds a message to `errors` and moves on, so one call
 * reports the problems of many lines and still returns the good ones, in the table's order of
 * terms and languages.
 */
#include "tools/content/voice_lines.h"

#include "engine/localization/language_table.h"
#include "plain_names.h"

namespace tuffin::content {
namespace {

// The parts after "Voice/": the voice, then the name's parts; empty when one is not plain (the
// term becomes a path in the cache, so nothing may climb out of it).
std::vector<std::string_view> Parts(std::string_view rest) {
  // The views point into `rest`. "guard/intro/hello" gives three parts; "guard//hello" and
  // "guard/" give none, since an empty part is not plain.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = rest.find('/', start);
    const std::string_view part =
        rest.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!detail::IsPlainName(part)) return {};
    parts.push_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

bool IsSpeakable(std::string_view text) {
  for (const char c : text) {
    // Without the cast, bytes of 0x80 and above could be negative where char is signed. They count
    // as speech without being decoded, so "é" passes, while "?!" and an empty text do not.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9')) {
      return true;
    }
  }
  return false;
}

std::vector<VoiceLine> ListVoiceLines(const engine::LanguageTable& table,
                                      const VoiceSettings& settings,
                                      std::vector<std::string>& errors) {
  std::vector<VoiceLine> lines;
  for (const std::string_view term : table.Terms()) {
    if (!term.starts_with(kVoicePrefix)) continue;
    const std::string named(term);
    const std::vector<std::string_view> parts = Parts(term.substr(kVoicePrefix.size()));
    // Catches both a term with a part that is not plain, for which Parts is empty, and one with no
    // name, such as "Voice/guard".
    if (parts.size() < 2) {
      errors.push_back(named +
                       ": a voice line is \"Voice/<voice>/<name>\", each part of letters, "
                       "digits, '_' and '-'");
      continue;
    }
    for (const engine::LanguageInfo& language : table.languages()) {
      const std::optional<std::string_view> text = table.Find(term, language.code);
      // A language without this term is no error; it just gets no line.
      if (!text) continue;
      const std::string where = named + " (" + language.code + ")";
      const std::optional<VoiceParameters> voice = settings.For(parts[0], language.code);
      if (!voice) {
        errors.push_back(where + ": no voice '" + std::string(parts[0]) + "' in " +
                         std::string(kVoiceSettingsFile));
        continue;
      }
      if (!IsSpeakable(*text)) {
        errors.push_back(where + ": the text \"" + std::string(*text) + "\" has nothing to say");
        continue;
      }
      if (text->size() > VoiceLine::kMaxTextBytes) {
        errors.push_back(where + ": the text is longer than " +
                         std::to_string(VoiceLine::kMaxTextBytes) + " bytes");
        continue;
      }
      lines.push_back({named, language.code, std::string(*text), *voice});
    }
  }
  return lines;
}

}  // namespace tuffin::content
