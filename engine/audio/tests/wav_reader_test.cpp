/*
 * Builds WAV files in memory, feeds them to ReadWav and checks the 16-bit samples or the reason
 * for refusal. The first tests cover sample formats, chunk layout, malformed headers and size
 * limits without an engine. The later ones go through AudioClip and run on the engine fixture,
 * because there a failure shows up as a null clip and a logged error.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_reader.h"
#include "engine/platform/file.h"
#include "engine/testing/test_engine.h"
#include "engine/testing/wav_builder.h"

namespace engine {
namespace {

using testing::WavBuilder;
using testing::WavFormat;

// Takes ints so that calls can mix numbers and characters without casts; each value keeps its low
// eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// The element type decides the width of each sample in the file, so callers name it: five int16
// values make 10 bytes.
template <class T>
std::vector<std::uint8_t> BytesOf(std::initializer_list<T> values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), std::data(values), bytes.size());  // the machine is little-endian
  return bytes;
}

// Falls back to empty samples on failure, so the caller's comparisons fail normally instead of
// reading an empty optional.
AudioSamples Read(const std::vector<std::uint8_t>& file) {
  std::string error;
  std::optional<AudioSamples> samples = ReadWav(file, error);
  EXPECT_TRUE(samples.has_value()) << error;
  return samples.value_or(AudioSamples{});
}

struct FormatCase {
  const char* name;
  WavFormat format;
  std::vector<std::uint8_t> data;
  // One value per sample, not per frame, with the channels interleaved.
  std::vector<std::int16_t> expected;
};

TEST(WavReader, EachSampleFormatBecomesSixteenBit) {
  // NaN needs its own case: it passes through ordinary comparisons, and converting it to an
  // integer is undefined.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Eight-bit values are centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512. Wider
  // integers lose their low bytes, so FF 34 12, which is 0x1234FF, becomes 0x1234. Floats are
  // scaled by 32767 and rounded, not truncated: 0.25 gives 8191.75 and so 8192. That is why -1.0
  // becomes -32767 and not -32768.
  const std::vector<FormatCase> cases = {
      {"pcm16 mono",
       {1, 1, 48000, 16, false},
       BytesOf<std::int16_t>({0, 1, -1, 32767, -32768}),
       {0, 1, -1, 32767, -32768}},
      {"pcm8 is unsigned",
       {1, 2, 22050, 8, false},
       Bytes({128, 0, 255, 129}),
       {0, -32768, 32512, 256}},
      {"pcm24 keeps the upper bytes",
       {1, 1, 44100, 24, false},
       Bytes({0xFF, 0x34, 0x12, 0x00, 0x00, 0x80}),
       {0x1234, -32768}},
      {"pcm32 keeps the upper bytes",
       {1, 1, 44100, 32, false},
       BytesOf<std::int32_t>({0x12345678, -65536}),
       {0x1234, -1}},
      {"float32 is clamped",
       {3, 1, 48000, 32, false},
       BytesOf<float>({0.0f, 1.0f, -1.0f, 2.0f, -0.5f}),
       {0, 32767, -32767, 32767, -16384}},
      {"float64, NaN is silence",
       {3, 2, 96000, 64, false},
       BytesOf<double>({0.25, kNaN}),
       {8192, 0}},
      {"extensible pcm16 stereo",
       {1, 2, 48000, 16, true},
       BytesOf<std::int16_t>({5, -5, 7, -7}),
       {5, -5, 7, -7}},
      {"extensible float32", {3, 1, 8000, 32, true}, BytesOf<float>({-1.0f}), {-32767}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioSamples samples = Read(WavBuilder().Format(c.format).Data(c.data).Bytes());
    EXPECT_EQ(samples.frequency, static_cast<int>(c.format.frequency));
    EXPECT_EQ(samples.channels, c.format.channels);
    EXPECT_EQ(samples.interleaved, c.expected);
  }
}

TEST(WavReader, OtherChunksAreSkippedAndTheOrderIsFree) {
  const std::vector<std::int16_t> pcm = {100, -200, 300};
  // An odd-sized chunk with its pad byte before the format, the data before the format.
  const auto file = WavBuilder()
                        .Chunk("LIST", Bytes({1, 2, 3}))
                        .Data(pcm)
                        .Chunk("JUNK", Bytes({0, 0}))
                        .Format({})
                        .Bytes();
  // The three-byte LIST chunk takes four bytes with its pad. A reader that moved on by three would
  // take the pad for the start of the next chunk's header. The samples can only be decoded once
  // the later format is known.
  const AudioSamples samples = Read(file);
  EXPECT_EQ(samples.interleaved, pcm);
  EXPECT_EQ(samples.frames(), 3u);
  EXPECT_DOUBLE_EQ(samples.length(), 3.0 / 48000.0);
}

TEST(WavReader, AStreamedDataChunkIsReadAsFarAsItGoesInWholeFrames) {
  WavFormat stereo;
  stereo.channels = 2;
  // Claims far more than is there, and ends halfway through a frame.
  const auto file =
      WavBuilder().Format(stereo).OpenData(0xFFFFFFFFu, Bytes({1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));
  // The ten bytes present are five samples, or two and a half stereo frames; the odd fifth sample
  // is dropped so the channels stay paired.
  const AudioSamples samples = Read(file.Bytes());
  EXPECT_EQ(samples.interleaved, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(WavReader, FilesThatCannotBePlayedAreRefusedWithTheReason) {
  const auto pcm = BytesOf<std::int16_t>({1, 2});
  // All these files share the same four data bytes, so only the format can be the cause of a
  // refusal.
  auto withFormat = [&](WavFormat format) { return WavBuilder().Format(format).Data(pcm).Bytes(); };
  std::vector<std::uint8_t> wrongBlock = withFormat({});
  // Skips the 12-byte RIFF header, the 8-byte chunk header and 12 bytes of fields. Sixteen-bit
  // mono needs a block size of 2, so 4 contradicts the rest of the format.
  wrongBlock[12 + 8 + 12] = 4;  // the fmt chunk's block size

  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* reason;
  };
  // Each reason is a fragment to be found in the message. For an extensible file the message names
  // the inner tag: 0x55 is reported as 85.
  const std::vector<Case> cases = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"another RIFF form", Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}),
       "not a RIFF WAVE file"},
      {"no format", WavBuilder().Data(pcm).Bytes(), "no fmt chunk"},
      {"no data", WavBuilder().Format({}).Bytes(), "no data chunk"},
      {"six channels", withFormat({1, 6, 48000, 16, false}), "channel count 6"},
      {"twelve bits", withFormat({1, 1, 48000, 12, false}), "unsupported sample format"},
      {"A-law", withFormat({6, 1, 8000, 8, false}), "tag 6"},
      {"too slow", withFormat({1, 1, 500, 16, false}), "sample rate 500"},
      {"too fast", withFormat({1, 1, 384000, 16, false}), "sample rate 384000"},
      {"wrong block size", wrongBlock, "block size 4"},
      {"only data", WavBuilder().OpenData(4, Bytes({1, 2, 3, 4})).Bytes(), "no fmt chunk"},
      {"format too short", WavBuilder().Chunk("fmt ", Bytes({1, 0, 1, 0})).Bytes(), "too short"},
      {"unknown extensible", withFormat({0x55, 1, 48000, 16, true}), "tag 85"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ReadWav(c.file, error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }

  std::vector<std::uint8_t> cutFormat = withFormat({});
  // Unlike the "format too short" case, whose chunk is complete but declares only 4 bytes, this
  // file stops inside a chunk that declares enough.
  cutFormat.resize(12 + 8 + 10);  // the fmt chunk claims 16 bytes but 10 are there
  std::string error;
  EXPECT_FALSE(ReadWav(cutFormat, error).has_value());
  EXPECT_EQ(error, "the fmt chunk is cut short");
}

TEST(WavReader, TheFileAndTheDecodedSoundHaveLimits) {
  const std::vector<std::int16_t> pcm(100, 7);
  const auto file = testing::Pcm16Wav(pcm, 2);
  std::string error;

  WavLimits small;
  // One byte under the file's size, so the size check alone must refuse it.
  small.maxFileBytes = file.size() - 1;
  EXPECT_FALSE(ReadWav(file, error, small).has_value());
  EXPECT_NE(error.find("larger than the limit"), std::string::npos);

  WavLimits shortSound;
  // The limit counts samples across both channels, not the 50 frames: 99 refuses these 100
  // samples, and exactly 100 is allowed.
  shortSound.maxSamples = 99;
  EXPECT_FALSE(ReadWav(file, error, shortSound).has_value());
  EXPECT_NE(error.find("longer than the limit of 99 samples"), std::string::npos);

  shortSound.maxSamples = 100;
  EXPECT_TRUE(ReadWav(file, error, shortSound).has_value());

  // Eight-bit sound doubles in size when decoded: the sample limit is what holds it.
  WavFormat eightBit;
  eightBit.bits = 8;
  const std::vector<std::uint8_t> bytes(1000, 128);
  // The 1000 data bytes are 1000 samples and decode to 2000 bytes, so the count must be taken in
  // samples.
  shortSound.maxSamples = 999;
  EXPECT_FALSE(
      ReadWav(WavBuilder().Format(eightBit).Data(bytes).Bytes(), error, shortSound).has_value());
}

class AudioClipWavTest : public testing::TestEngine {};

TEST_F(AudioClipWavTest, AClipFromAWavHoldsItsSamplesAndLength) {
  // 48000 values in two channels are 24000 frames, which is 1.0 s at 24000 Hz.
  const std::vector<std::int16_t> pcm(24000 * 2, 3);
  const auto clip = AudioClip::FromWav("Hello", testing::Pcm16Wav(pcm, 2, 24000));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Hello");
  EXPECT_DOUBLE_EQ(clip->length(), 1.0);
  EXPECT_EQ(clip->frequency(), 24000);
  EXPECT_EQ(clip->channels(), 2);
  ASSERT_NE(clip->samples(), nullptr);
  EXPECT_EQ(clip->samples()->interleaved, pcm);

  // Three bytes cannot even hold the RIFF header. The failure comes back as a null clip plus a log
  // entry, not as an exception.
  EXPECT_EQ(AudioClip::FromWav("Broken", std::vector<std::uint8_t>(3, 0)), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "'Broken' cannot be played: not a RIFF WAVE file"));
  // A silent clip has a length but no sample data, so users of samples() must expect null.
  EXPECT_EQ(AudioClip::CreateSilent("Quiet", 1.0)->samples(), nullptr);
}

TEST_F(AudioClipWavTest, LoadingAFileNamesTheClipAfterItAndKeepsThePath) {
  // mkdtemp writes the final name over the X's in place, so the string must be mutable and the
  // folder path is taken from it afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "wav-reader-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::vector<std::int16_t> pcm = {1, 2, 3, 4};
  File::WriteAllBytes(folder / "chirp.wav", testing::Pcm16Wav(pcm));

  const auto clip = AudioClip::LoadWav(folder / "chirp.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "chirp");
  EXPECT_EQ(clip->path(), (folder / "chirp.wav").string());
  EXPECT_EQ(clip->samples()->interleaved, pcm);

  WavLimits tiny;
  tiny.maxFileBytes = 10;
  // A WAV file's headers alone exceed ten bytes, so the limit applies to loading from disk as
  // well.
  EXPECT_EQ(AudioClip::LoadWav(folder / "chirp.wav", tiny), nullptr);
  EXPECT_EQ(AudioClip::LoadWav(folder / "missing.wav"), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "missing.wav cannot be read"));
  // Exactly one error for the file over the limit and one for the missing file; the successful
  // load logs none.
  EXPECT_EQ(logs().Count(LogLevel::Error), 2u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
