// The voice lines of the content cache: a clip and a sound for each line of the table.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cache_build.h"
#include "engine/audio/wav_writer.h"
#include "engine/localization/language_table.h"
#include "engine/platform/file.h"
#include "tools/content/speech_synthesizer.h"
#include "tools/content/voice_lines.h"

namespace tuffin::content::detail {
namespace {

// Only labels messages; the table itself comes in `build.table`.
constexpr std::string_view kTerms = "localization/terms.csv";

// The sound configurations name: the clip at full volume, on the player's default output.
std::string SoundJson(const VoiceLine& line) {
  nlohmann::ordered_json sound;
  sound["type"] = "Zarn.Audio.AudioConfig";
  sound["fields"]["clip"]["$asset"] = line.clipAddress();
  sound["fields"]["volume"] = 1;
  return sound.dump() + "\n";
}

// A refusal by the parser already names the file in `error`, while a failed read gets the name
// added here. Either way one error is reported and nothing is returned.
std::optional<VoiceSettings> ReadSettings(CacheBuild& build) {
  const std::filesystem::path file = build.content / kVoiceSettingsFile;
  std::string error;
  try {
    engine::FileReadOptions options;
    options.maxBytes = VoiceSettings::kMaxBytes;
    std::optional<VoiceSettings> settings =
        ReadVoiceSettings(engine::File::ReadAllText(file, options), kVoiceSettingsFile, error);
    if (settings) return settings;
  } catch (const std::exception& failure) {
    error = std::string(kVoiceSettingsFile) + ": cannot be read (" + failure.what() + ")";
  }
  build.report.errors.push_back(error);
  return std::nullopt;
}

// Lets a table without voice lines do without a settings file.
bool HasVoiceLines(const engine::LanguageTable& table) {
  for (const std::string_view term : table.Terms()) {
    if (term.starts_with(kVoicePrefix)) return true;
  }
  return false;
}

}  // namespace

// A line that fails is reported and skipped, and the others are still made; without readable
// settings no line is.
void MakeVoiceLines(CacheBuild& build, const SpeechSynthesizer& synthesizer) {
  if (build.table == nullptr || !HasVoiceLines(*build.table)) return;
  const std::optional<VoiceSettings> settings = ReadSettings(build);
  if (!settings) return;
  std::vector<std::string> errors;
  const std::vector<VoiceLine> lines = ListVoiceLines(*build.table, *settings, errors);
  for (const std::string& error : errors) {
    build.report.errors.push_back(std::string(kTerms) + ": " + error);
  }
  const std::string version = synthesizer.version();
  for (const VoiceLine& line : lines) {
    const std::string where = std::string(kTerms) + ": " + line.term + " (" + line.code + ")";
    const std::string address = line.address();
    const std::string clip = line.clipAddress();
    // The sound and its clip go together: when either is refused, the line is skipped before any
    // speech is made.
    if (!build.Add(address, address + ".asset.json", "Config", where) ||
        !build.Add(clip, clip, "AudioClip", where)) {
      continue;
    }
    // Holds what the clip depends on: the library's version, the voice and the text. Changing a
    // voice's rate from 160 to 170 changes this string, so the line is spoken again.
    const std::string madeWith = version + "\n" + line.voice.Describe() + "\n" + line.text;
    const auto before = build.madeBefore.find(address);
    if (before != build.madeBefore.end() && before->second == madeWith &&
        std::filesystem::is_regular_file(build.cache / clip)) {
      // A kept clip does not go through `build.Write`, so it is entered among the files here.
      build.files.insert(clip);
      ++build.report.linesKept;
    } else {
      try {
        build.Write(clip, engine::EncodeWav(synthesizer.Speak(line.text, line.voice)));
      } catch (const SynthesisError& failure) {
        build.report.errors.push_back(where + ": \"" + line.text +
                                      "\" cannot be spoken: " + failure.what());
        continue;
      }
      build.report.spoken.push_back(address);
    }
    // Written for kept clips too, so a change in SoundJson reaches them without speaking again.
    build.Write(address + ".asset.json", SoundJson(line));
    // Reached only when the clip is there; a line that could not be spoken gets no entry here.
    build.madeWith[address] = madeWith;
  }
}

}  // namespace tuffin::content::detail
