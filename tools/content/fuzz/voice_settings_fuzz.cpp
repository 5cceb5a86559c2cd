// Arbitrary text as the voices file (seeds: corpus/voice_settings_fuzz/, the game's own and small
// variations). A refused text names the file; accepted settings keep every range the reader
// promises, and every name the synthesizer would look up stays a plain name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/testing/fuzz/checks.h"
#include "tools/content/voice_settings.h"

namespace {

using engine::fuzz::Require;

bool Plain(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-')) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto settings = tuffin::content::ReadVoiceSettings(text, "voices.json", error);
  if (!settings) {
    Require(error.starts_with("voices.json: "));
    return 0;
  }
  Require(size <= tuffin::content::VoiceSettings::kMaxBytes);
  Require(!settings->voices.empty());
  for (const auto& [code, language] : settings->languages) Require(Plain(language));
  for (const auto& [name, voice] : settings->voices) {
    Require(Plain(name));
    Require(voice.variant.empty() || Plain(voice.variant));
    Require(voice.rate >= 80 && voice.rate <= 450);
    Require(voice.pitch >= 0 && voice.pitch <= 99 && voice.range >= 0 && voice.range <= 99);
    const auto parameters = settings->For(name, "en");
    Require(parameters.has_value() && Plain(parameters->language));
  }
  return 0;
}
