// What the content tools write reads back through the engine's WAV reader sample for sample.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/wav_reader.h"
#include "engine/audio/wav_writer.h"
#include "engine/testing/wav_builder.h"

namespace engine {
namespace {

TEST(WavWriter, WrittenSoundReadsBackUnchanged) {
  constexpr std::int16_t kMin = std::numeric_limits<std::int16_t>::min();
  constexpr std::int16_t kMax = std::numeric_limits<std::int16_t>::max();
  // Covers both ends of the 16-bit range, a single stereo frame, and a sound with no samples at
  // all, which must still give a readable file.
  for (const AudioSamples& written :
       {AudioSamples{22050, 1, {0, 1, -1, kMax, kMin, 1234}}, AudioSamples{48000, 2, {kMin, kMax}},
        AudioSamples{8000, 1, {}}}) {
    SCOPED_TRACE(written.channels);
    const std::vector<std::uint8_t> file = EncodeWav(written);
    std::string error;
    const std::optional<AudioSamples> read = ReadWav(file, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->frequency, written.frequency);
    EXPECT_EQ(read->channels, written.channels);
    EXPECT_EQ(read->interleaved, written.interleaved);
  }
  // The bytes are the plain layout every reader knows.
  const std::vector<std::int16_t> mono = {5, -5, 300};
  // A round trip alone would also pass if writer and reader shared a mistake, so the bytes are
  // compared with a file built separately by the test helper.
  EXPECT_EQ(EncodeWav(AudioSamples{22050, 1, mono}), testing::Pcm16Wav(mono, 1, 22050));
}

TEST(WavWriter, SoundThatNoWavFileHoldsIsRefused) {
  // Each call breaks one rule: three channels, though the samples fill a whole frame; a rate of
  // zero; and three samples, which make one and a half stereo frames.
  EXPECT_THROW(EncodeWav(AudioSamples{22050, 3, {0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(EncodeWav(AudioSamples{0, 1, {0}}), std::invalid_argument);
  EXPECT_THROW(EncodeWav(AudioSamples{22050, 2, {0, 0, 0}}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
