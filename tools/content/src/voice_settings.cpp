/*
 * Reads the voice settings from JSON and joins a voice with a language into the parameters for one
 * line. Read checks the whole text and throws at the first problem, with the path to it;
 * ReadVoiceSettings turns that into a message, so settings that were only partly read are never
 * returned. VoiceSettings::For then combines the stored values without checking them again.
 */
#include "tools/content/voice_settings.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/serialize/ordered_json.h"
#include "plain_names.h"

namespace tuffin::content {
namespace {

using Json = nlohmann::ordered_json;

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `where` is the path of keys, as in "voices.guard.rate: expected a whole number in 80 .. 450"; it
// is empty for the text as a whole.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw Refused(where.empty() ? what : where + ": " + what);
}

// Names the synthesizer looks up as files of its data: nothing that could leave that folder.
bool IsPlainName(std::string_view name, std::size_t maxBytes) {
  return name.size() <= maxBytes && detail::IsPlainName(name);
}

int Whole(const Json& value, const std::string& where, int low, int high) {
  // Compared in 64 bits before narrowing: 4294967376 would become 80 as a 32-bit int and pass. A
  // number written with a fraction, even 80.0, is refused.
  if (!value.is_number_integer() || value.get<std::int64_t>() < low ||
      value.get<std::int64_t>() > high) {
    Refuse(where,
           "expected a whole number in " + std::to_string(low) + " .. " + std::to_string(high));
  }
  return static_cast<int>(value.get<std::int64_t>());
}

// Keys left out keep the defaults of Voice. An empty variant is refused, so a voice without one
// leaves the key out.
Voice ReadVoice(const Json& json, const std::string& where) {
  if (!json.is_object()) Refuse(where, "expected an object");
  Voice voice;
  for (const auto& [key, value] : json.items()) {
    const std::string at = where + "." + key;
    if (key == "variant") {
      if (!value.is_string() || !IsPlainName(value.get<std::string>(), 32)) {
        Refuse(at, "expected a variant's name: letters, digits, '_' and '-'");
      }
      voice.variant = value.get<std::string>();
    } else if (key == "rate") {
      voice.rate = Whole(value, at, 80, 450);
    } else if (key == "pitch") {
      voice.pitch = Whole(value, at, 0, 99);
    } else if (key == "range") {
      voice.range = Whole(value, at, 0, 99);
    } else {
      Refuse(where, "unknown key '" + key + "'");
    }
  }
  return voice;
}

VoiceSettings Read(std::string_view text) {
  if (text.size() > VoiceSettings::kMaxBytes) {
    Refuse("", "larger than " + std::to_string(VoiceSettings::kMaxBytes) + " bytes");
  }
  Json json;
  try {
    json = engine::ParseOrderedJson(text);
  } catch (const std::exception& failure) {
    Refuse("", std::string("not JSON: ") + failure.what());
  }
  if (!json.is_object()) Refuse("", "expected an object");
  VoiceSettings settings;
  for (const auto& [key, value] : json.items()) {
    if (key == "languages") {
      if (!value.is_object()) Refuse(key, "expected an object of language codes");
      for (const auto& [code, language] : value.items()) {
        if (!language.is_string() || !IsPlainName(language.get<std::string>(), 32)) {
          Refuse(key + "." + code, "expected the synthesizer's language: letters, digits and '-'");
        }
        settings.languages.emplace(code, language.get<std::string>());
      }
    } else if (key == "voices") {
      if (!value.is_object() || value.empty()) Refuse(key, "expected an object of voices");
      for (const auto& [name, voice] : value.items()) {
        // A voice is found by a part of a term, which must be a plain name, so any other name here
        // could never be matched.
        if (!IsPlainName(name, 64)) Refuse(key, "'" + name + "' is not a voice's name");
        settings.voices.emplace(name, ReadVoice(voice, key + "." + name));
      }
    } else {
      Refuse("", "unknown key '" + key + "'");
    }
  }
  // Catches a missing "voices" key. "languages" may be left out, since For falls back on the code
  // itself.
  if (settings.voices.empty()) Refuse("", "needs \"voices\"");
  return settings;
}

}  // namespace

// MakeVoiceLines compares this text, such as "en+f3 rate 160 pitch 40 range 50", to decide whether
// a clip can be kept. A setting that changes the sound must appear in it, and a new wording makes
// lines be spoken again.
std::string VoiceParameters::Describe() const {
  return language + (variant.empty() ? "" : "+" + variant) + " rate " + std::to_string(rate) +
         " pitch " + std::to_string(pitch) + " range " + std::to_string(range);
}

std::optional<VoiceParameters> VoiceSettings::For(std::string_view voice,
                                                  std::string_view code) const {
  const auto found = voices.find(voice);
  if (found == voices.end()) return std::nullopt;
  VoiceParameters parameters;
  const auto language = languages.find(code);
  // With "pt" mapped to "pt-br", the code "pt" gives "pt-br", and an unmapped "de" stays "de".
  // Only an unknown voice gives no result; a language the synthesizer lacks shows up when the line
  // is spoken.
  parameters.language = language != languages.end() ? language->second : std::string(code);
  parameters.variant = found->second.variant;
  parameters.rate = found->second.rate;
  parameters.pitch = found->second.pitch;
  parameters.range = found->second.range;
  return parameters;
}

// `fileName` is used only in the message, and `error` is left as it was on success.
std::optional<VoiceSettings> ReadVoiceSettings(std::string_view text, std::string_view fileName,
                                               std::string& error) {
  try {
    return Read(text);
  } catch (const std::exception& refused) {
    error = std::string(fileName) + ": " + refused.what();
  }
  return std::nullopt;
}

}  // namespace tuffin::content
