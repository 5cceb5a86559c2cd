#pragma once

// The voice lines of a language table. A term whose key begins with "Voice/" is a line the
// game speaks: "Voice/<voice>/<name>", where <voice> is one of the voices of voices.json (the
// title character's "Tuffin", the letters' "Lady") and <name> is one or more parts of letters,
// digits, '_' and '-' ("Greeting/Hello", "Letters/A"). Each language with a text for the term
// has the line; an empty cell is a language without it.
//
// In the content cache the line of "Voice/Tuffin/Greeting/Hello" in English is the sound
// "Voice/Tuffin/Greeting/Hello_en" (a Zarn.Audio.AudioConfig, what configurations name) playing
// the clip "Voice/Tuffin/Greeting/Hello_en.wav".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/voice_settings.h"

namespace engine {
class LanguageTable;
}

namespace tuffin::content {

inline constexpr std::string_view kVoicePrefix = "Voice/";

struct VoiceLine {
  static constexpr std::size_t kMaxTextBytes = 600;

  std::string term;  // "Voice/Tuffin/Greeting/Hello"
  std::string code;  // the table's language code
  std::string text;
  VoiceParameters voice;

  // "Voice/Tuffin/Greeting/Hello_en", the sound's address.
  std::string address() const { return term + "_" + code; }
  std::string clipAddress() const { return address() + ".wav"; }
};

// Every line of the table, by term and then in the table's language order. A line that cannot
// be spoken (an unknown voice, a key that is no address, a text that is blank or past
// kMaxTextBytes) is left out with an error naming the term and the language.
std::vector<VoiceLine> ListVoiceLines(const engine::LanguageTable& table,
                                      const VoiceSettings& settings,
                                      std::vector<std::string>& errors);

// Whether a text has anything to say: a letter or a digit of any script (bytes past ASCII are
// taken for letters), not only spaces and punctuation.
bool IsSpeakable(std::string_view text);

}  // namespace tuffin::content
