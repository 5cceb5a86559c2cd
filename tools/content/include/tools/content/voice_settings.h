#pragma once

// How the game's lines sound: the content folder's `localization/voices.json`.
//
//   {"languages"?: {"en": "en-gb"},        the synthesizer's language for a table code; each
//                                          code is its own language when left out
//    "voices": {"Tuffin": {"variant": "m3", "rate": 150, "pitch": 35, "range": 50},
//               "Lady":   {"variant": "f2", "rate": 140, "pitch": 65, "range": 60}}}
//
// A voice is the second part of a voice line's term ("Voice/Tuffin/Greeting/Hello"). "variant"
// names one of the synthesizer's voice variants (letters, digits, '_' and '-'); "rate" is words a
// minute (80 .. 450), "pitch" and "range" the base pitch and its spread (0 .. 99). The reader is
// strict: unknown keys and values out of range are refused, naming the file and the place.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tuffin::content {

inline constexpr std::string_view kVoiceSettingsFile = "localization/voices.json";

struct VoiceParameters {
  std::string language;  // the synthesizer's language ("en", "en-gb", "ru")
  std::string variant;   // "m3"; empty for the language's own voice
  int rate = 150;
  int pitch = 50;
  int range = 50;

  // Everything that shapes the sound, as one text a cache compares.
  std::string Describe() const;
  bool operator==(const VoiceParameters&) const = default;
};

struct Voice {
  std::string variant;
  int rate = 150;
  int pitch = 50;
  int range = 50;
};

struct VoiceSettings {
  static constexpr std::size_t kMaxBytes = 64u << 10;

  std::map<std::string, std::string, std::less<>> languages;  // table code -> synthesizer's
  std::map<std::string, Voice, std::less<>> voices;

  // The parameters of a voice in a table language; nullopt for a voice not listed.
  std::optional<VoiceParameters> For(std::string_view voice, std::string_view code) const;
};

std::optional<VoiceSettings> ReadVoiceSettings(std::string_view text, std::string_view fileName,
                                               std::string& error);

}  // namespace tuffin::content
