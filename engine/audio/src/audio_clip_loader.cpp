/*
 * Turns .wav and .clip.json content into audio clips in two steps: PrepareClip reads, checks and
 * decodes, then PreparedClip::Build makes the clip and logs why it is silent. The length comes
 * from the WAV header or the metadata and not from decoding, so a sound that cannot be decoded
 * still keeps its time. A bad header or bad metadata throws ContentError, while a failed decode
 * only leaves its reason in DecodedSound.
 */
#include "engine/audio/audio_clip_loader.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_reader.h"
#include "engine/log/log.h"
#include "engine/platform/file.h"
#include "engine/platform/file_error.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Puts the bytes together one by one, so the result depends neither on the machine's byte order
// nor on alignment. The caller makes sure four bytes exist at `at`; 44 AC 00 00 gives 44100.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Does no bounds check: the caller must know that the whole tag fits at `at`.
bool Is(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// What a sound device plays of a clip, decoded when the file is prepared. A file that cannot be
// decoded leaves the clip silent; its length, which is all the clock needs, is kept.
struct DecodedSound {
  std::shared_ptr<const AudioSamples> samples;
  std::string error;  // why there are none
};

DecodedSound Decode(std::span<const std::uint8_t> bytes) {
  DecodedSound sound;
  if (std::optional<AudioSamples> decoded = ReadWav(bytes, sound.error)) {
    sound.samples = std::make_shared<const AudioSamples>(std::move(*decoded));
  }
  return sound;
}

DecodedSound DecodeFile(const std::string& path) {
  FileReadOptions options;
  // The limit ReadWav applies by default in Decode, so both steps refuse the same sizes.
  options.maxBytes = WavLimits{}.maxFileBytes;
  try {
    return Decode(File::ReadAllBytes(path, options));
  } catch (const FileError& error) {
    return {nullptr, "not readable: " + error.code().message()};
  }
}

class PreparedClip final : public PreparedAsset {
 public:
  PreparedClip(std::string name, AudioClipInfo info, DecodedSound sound = {})
      : _name(std::move(name)), _info(std::move(info)), _sound(std::move(sound)) {}
  // Moves the samples out, so only the first call can give a clip with sound. No samples and an
  // empty error means the metadata named no WAV file; such a clip is silent without a warning.
  LoadedAsset Build(const AssetResolver&) override {
    if (!_sound.error.empty()) {
      Log::Warning("AudioClip '" + _name + "' is silent: " + _info.path + " cannot be played (" +
                   _sound.error + ")");
    }
    return LoadedAsset(AudioClip::FromMetadata(_name, _info, std::move(_sound.samples)));
  }

 private:
  std::string _name;
  AudioClipInfo _info;
  DecodedSound _sound;
};

std::unique_ptr<PreparedAsset> PrepareClip(const AssetSource& source) {
  const std::string fileName(source.fileName);
  if (fileName.ends_with(".wav")) {
    // The two reads differ in weight: ReadWavHeader throws and refuses the asset, while a failure
    // in Decode only leaves the clip silent. A six-channel file passes the first and fails the
    // second.
    AudioClipInfo info = ReadWavHeader(source.bytes, fileName);
    info.path = source.file.string();
    return std::make_unique<PreparedClip>(ContentStem(fileName), std::move(info),
                                          Decode(source.bytes));
  }
  const ContentDocument document = ContentDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size()),
      fileName);
  AudioClipMetadata metadata;
  ContentReader::ReadRecord(document, &metadata, TypeInfoOf<AudioClipMetadata>());
  // NaN needs the isfinite test, since NaN < 0 is false.
  if (!std::isfinite(metadata.length) || metadata.length < 0.0 || metadata.frequency <= 0 ||
      metadata.channels <= 0) {
    throw ContentError(fileName + ": length, frequency and channels must be positive");
  }
  AudioClipInfo info{metadata.length, metadata.frequency, metadata.channels, {}};
  DecodedSound sound;
  if (!metadata.file.empty()) {
    // `file` is judged joined to the metadata's own folder: sfx/a.clip.json naming b.wav is
    // checked as sfx/b.wav. An absolute `file` replaces the folder in the join, so the check sees
    // it as written.
    const std::string beside =
        (std::filesystem::path(fileName).parent_path() / metadata.file).generic_string();
    if (!IsContainedPath(beside)) {
      throw ContentError(fileName + ": file: '" + metadata.file + "' leaves the content folder");
    }
    info.path = (source.file.parent_path() / metadata.file).string();
    // WAV is the sound format there is a decoder for; other files stay silent.
    if (metadata.file.ends_with(".wav")) sound = DecodeFile(info.path);
  }
  return std::make_unique<PreparedClip>(ContentStem(fileName), std::move(info), std::move(sound));
}

}  // namespace

// The strings are the keys of the metadata file, so changing one changes the content format.
void AudioClipMetadata::Describe(TypeBuilder<AudioClipMetadata>& b) {
  b.name("Engine.AudioClipMetadata")
      .field("length", &AudioClipMetadata::length)
      .field("frequency", &AudioClipMetadata::frequency)
      .field("channels", &AudioClipMetadata::channels)
      .field("file", &AudioClipMetadata::file);
}

// Walks the chunks up to the first data chunk and divides the bytes present there by the byte
// rate, without looking at samples: 176400 bytes at 88200 a second last 2.0 seconds. The encoding
// is not checked, so a file ReadWav refuses can still get its length here.
AudioClipInfo ReadWavHeader(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  // Always throws; the return type only lets the checks below be written as `return fail(...)`.
  auto fail = [&](const std::string& why) -> AudioClipInfo {
    throw ContentError(std::string(fileName) + ": not a WAV file it can read (" + why + ")");
  };
  if (bytes.size() < 12 || !Is(bytes, 0, "RIFF") || !Is(bytes, 8, "WAVE")) {
    return fail("no RIFF/WAVE header");
  }
  std::uint32_t byteRate = 0;
  AudioClipInfo info;
  bool haveFormat = false;
  // Chunks: a four-letter id, a 32-bit little-endian size, the data and a pad byte when odd.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Read32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop asks for 8 header bytes, so `body` is at most the file's size and the subtraction
    // cannot wrap.
    if (size > bytes.size() - body) {
      // A data chunk may claim more than was written (streamed files); what is there counts.
      if (!Is(bytes, at, "data")) return fail("a chunk runs past the end");
    }
    if (Is(bytes, at, "fmt ") && !haveFormat) {
      // The first format is the one the decoder plays, so a later one is passed over.
      if (size < 16 || size > bytes.size() - body) return fail("a short format chunk");
      info.channels = Read16(bytes, body + 2);
      // A rate beyond the range of int turns negative in the cast and is refused below.
      info.frequency = static_cast<int>(Read32(bytes, body + 4));
      byteRate = Read32(bytes, body + 8);
      if (info.channels == 0 || info.frequency <= 0 || byteRate == 0) {
        return fail("an empty format");
      }
      haveFormat = true;
    } else if (Is(bytes, at, "data")) {
      if (!haveFormat) return fail("sound data before its format");
      const std::size_t present = std::min<std::size_t>(size, bytes.size() - body);
      info.length = static_cast<double>(present) / static_cast<double>(byteRate);
      return info;
    }
    // The pad byte is not counted in `size`: a chunk of 5 bytes puts the next one 6 past `body`.
    at = body + static_cast<std::size_t>(size) + (size & 1u);
  }
  return fail("no sound data");
}

void RegisterAudioClipLoader() {
  Assets::RegisterLoader("AudioClip", {".clip.json", ".wav"}, &PrepareClip);
}

void RegisterEngineAudioTypes(TypeRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
