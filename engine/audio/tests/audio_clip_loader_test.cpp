// Audio clips as content: metadata files, WAV headers, and sources that name their clip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/content_error.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/scene_object.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "engine/testing/wav_builder.h"

namespace engine {
namespace {

// A PCM WAV of `frames` sample frames: 16-bit, `channels`, `rate` per second.
std::string Wav(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate) {
  // Lays the file out as a 12-byte RIFF header, a 24-byte fmt chunk, a 12-byte LIST chunk and then
  // the data chunk. The tests below cut the result at offsets 12, 20 and 36, so a change to this
  // order must move those cuts too.
  std::string bytes;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](std::uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  const std::uint32_t data = frames * channels * 2;
  bytes += "RIFF";
  put32(36 + data);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(channels);
  put32(rate);
  put32(rate * channels * 2);
  put16(static_cast<std::uint16_t>(channels * 2));
  put16(16);
  bytes += "LIST";  // a chunk to step over
  put32(3);
  // The explicit length keeps the zero byte, which a plain literal would lose. The chunk declares
  // 3 bytes but takes up 4, so a reader that forgets the padding misses the data chunk.
  bytes += std::string("abc\0", 4);  // odd size, padded
  bytes += "data";
  put32(data);
  bytes += std::string(data, '\0');
  return bytes;
}

// A view, not a copy: the string must outlive the span. A temporary passed within the same call
// expression does.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The content folder takes file contents as strings, so encoded bytes travel in one, zeros
// included.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

using AudioClipLoaderTest = testing::TestEngine;

// Covers both ways to a clip, from metadata and from a bare WAV, and a prefab that refers to one
// of them by address.
TEST_F(AudioClipLoaderTest, ClipsComeFromMetadataOrAWavHeaderAndSourcesNameThem) {
  testing::ContentFolder content;
  content.Entry("voice/hello", "voice/hello.clip.json", "AudioClip",
                R"({"length": 2.35, "frequency": 22050, "channels": 2, "file": "hello.ogg"})");
  // 44100 frames at 22050 a second make the 2 seconds expected below.
  content.Entry("voice/bye", "voice/bye.wav", "AudioClip", Wav(44100, 1, 44100 / 2));
  content.Entry("prefabs/speaker", "prefabs/speaker.prefab.json", "Template", R"({"objects": [{
      "components": [{"type": "Engine.AudioSource",
                      "fields": {"clip": {"$asset": "voice/hello"}, "volume": 7, "loop": true,
                                 "playOnAwake": false}}]}]})");
  ASSERT_TRUE(content.Open());

  auto hello = Assets::LoadAssetAsync<AudioClip>("voice/hello");
  auto bye = Assets::LoadAssetAsync<AudioClip>("voice/bye");
  auto speaker = Assets::LoadAssetAsync<SceneObject>("prefabs/speaker");
  // All three loads are under way before this, so one step has to finish the prefab together with
  // the clip it needs.
  Step();
  ASSERT_TRUE(hello.Result()) << hello.error();
  EXPECT_EQ(hello.Result()->name(), "hello");
  EXPECT_DOUBLE_EQ(hello.Result()->length(), 2.35);
  EXPECT_EQ(hello.Result()->frequency(), 22050);
  EXPECT_EQ(hello.Result()->channels(), 2);
  // The file name is resolved against the metadata's own folder. No hello.ogg is written here, so
  // the clip must load without its sound file.
  EXPECT_EQ(hello.Result()->path(), (content.root() / "voice/hello.ogg").string());
  ASSERT_TRUE(bye.Result()) << bye.error();
  EXPECT_DOUBLE_EQ(bye.Result()->length(), 2.0);
  EXPECT_EQ(bye.Result()->frequency(), 22050);

  ASSERT_TRUE(speaker.Result()) << speaker.error();
  const AudioSource& source = *speaker.Result()->GetComponent<AudioSource>();
  // The prefab must share the clip loaded by address, not hold a second copy of it.
  EXPECT_EQ(source.clip(), hello.Result());
  // The prefab stores 7, so this holds only if the limits are applied after the fields are read.
  EXPECT_EQ(source.volume(), 1.0f) << "clamped as SetVolume clamps";
  EXPECT_TRUE(source.loop());
  EXPECT_FALSE(source.playOnAwake());
}

// What a sound device plays: the samples of a bare WAV, or of the WAV a metadata file names.
// Sound that cannot be decoded leaves the clip silent but loaded, at the length the clock uses.
TEST_F(AudioClipLoaderTest, ClipsFromWavFilesHoldTheirDecodedSamples) {
  // Six values serve as three stereo frames or six mono ones, and they differ in sign and size so
  // that swapped channels or bytes would show.
  const std::vector<std::int16_t> pcm = {100, -200, 300, -400, 500, -600};
  testing::ContentFolder content;
  content.Entry("voice/tap", "voice/tap.wav", "AudioClip", Text(testing::Pcm16Wav(pcm, 2, 8000)));
  // Written as a plain file with no address of its own. Only the metadata below leads to it.
  content.File("voice/hello.wav", Text(testing::Pcm16Wav(pcm, 1, 16000)));
  // Half a second is far more than the 6 / 16000 s the samples last, which shows which of the two
  // lengths wins.
  content.Entry("voice/hello", "voice/hello.clip.json", "AudioClip",
                R"({"length": 0.5, "frequency": 16000, "channels": 1, "file": "hello.wav"})");
  content.Entry("voice/gone", "voice/gone.clip.json", "AudioClip",
                R"({"length": 1, "file": "missing.wav"})");
  content.Entry("voice/ogg", "voice/ogg.clip.json", "AudioClip",
                R"({"length": 1, "file": "hello.ogg"})");
  testing::WavFormat quad;
  quad.channels = 4;
  quad.frequency = 8000;
  // One frame of four channels. The decoder takes mono or stereo only, but the header still yields
  // a length of 1 / 8000 s.
  content.Entry("voice/quad", "voice/quad.wav", "AudioClip",
                Text(testing::WavBuilder().Format(quad).Data(std::span(pcm).first(4)).Bytes()));
  ASSERT_TRUE(content.Open());

  const auto load = [this](const char* address) {
    auto handle = Assets::LoadAssetAsync<AudioClip>(address);
    Step();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // one. Callers therefore check the clip before they use it.
    EXPECT_TRUE(handle.Result()) << address << ": " << handle.error();
    return handle.Result();
  };
  const Ref<AudioClip> tap = load("voice/tap");
  ASSERT_TRUE(tap);
  ASSERT_NE(tap->samples(), nullptr);
  EXPECT_EQ(tap->samples()->channels, 2);
  EXPECT_EQ(tap->samples()->frequency, 8000);
  EXPECT_EQ(tap->samples()->interleaved, pcm);
  EXPECT_DOUBLE_EQ(tap->length(), 3.0 / 8000.0);

  const Ref<AudioClip> hello = load("voice/hello");
  ASSERT_TRUE(hello);
  ASSERT_NE(hello->samples(), nullptr);
  EXPECT_EQ(hello->samples()->interleaved, pcm);
  EXPECT_DOUBLE_EQ(hello->length(), 0.5) << "the metadata's length is the clock's";
  // No warnings up to this point, so the two counted at the end belong to the silent clips.
  EXPECT_EQ(logs().Count(LogLevel::Warning), 0u);

  for (const char* silent : {"voice/gone", "voice/ogg", "voice/quad"}) {
    SCOPED_TRACE(silent);
    const Ref<AudioClip> clip = load(silent);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), nullptr);
    // Only this clip takes its length from a WAV header. The other two state theirs in metadata.
    if (clip->name() == "quad") {
      EXPECT_DOUBLE_EQ(clip->length(), 1.0 / 8000.0);
    }
  }
  // A WAV that fails says why; a sound in another format is silent without a word.
  EXPECT_EQ(logs().Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "AudioClip 'gone' is silent: "));
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "AudioClip 'quad' is silent: "));
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "unsupported channel count 4"));
}

TEST_F(AudioClipLoaderTest, WhatIsNotAClipIsRefusedWithTheFileNamed) {
  // Ten mono frames, so 20 bytes of data at the end of the file.
  const std::string good = Wav(10, 1, 8000);
  struct Case {
    std::string bytes;
    const char* why;
  };
  // The cuts follow the layout of Wav: 12 bytes leave only the RIFF header, and 20 leave an fmt
  // header without its body. The next case declares a chunk of 0x7FFFFFFF bytes, and the last puts
  // a data chunk before any format.
  const std::vector<Case> cases{
      {"", "no RIFF/WAVE header"},
      {"RIFF\x04\0\0\0WAVX", "no RIFF/WAVE header"},
      {good.substr(0, 12), "no sound data"},
      {good.substr(0, 20), "a chunk runs past the end"},
      {good.substr(0, 12) + "fmt \xff\xff\xff\x7f", "a chunk runs past the end"},
      {good.substr(0, 12) + std::string("data\x04\0\0\0abcd", 12), "sound data before its format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      ReadWavHeader(Bytes(c.bytes), "voice/x.wav");
      // Reached only when nothing was thrown, which is a failure in this loop.
      ADD_FAILURE() << "read";
    } catch (const ContentError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("voice/x.wav: not a WAV file it can read (") + c.why + ")");
    }
  }
  // A data chunk that claims more than was written counts what is there.
  const AudioClipInfo cut = ReadWavHeader(Bytes(good.substr(0, good.size() - 10)), "x.wav");
  // Losing 10 of the 20 data bytes leaves 5 frames, although the chunk still declares 20.
  EXPECT_DOUBLE_EQ(cut.length, 5.0 / 8000.0);
  // Of two format chunks the first counts, as it is the one the sound is decoded with.
  const std::string twoFormats =
      good.substr(0, 36) + Wav(10, 2, 44100).substr(12, 24) + good.substr(36);
  // The second format, stereo at 44100, sits straight after the first, which ends at byte 36.
  const AudioClipInfo first = ReadWavHeader(Bytes(twoFormats), "x.wav");
  std::string why;
  // The header reader and the decoder each walk the chunks, so both are run on the same bytes. If
  // they chose different formats, the clip's length would not match its sound.
  const std::optional<AudioSamples> played = ReadWav(Bytes(twoFormats), why);
  ASSERT_TRUE(played.has_value()) << why;
  EXPECT_EQ(first.channels, played->channels);
  EXPECT_EQ(first.frequency, played->frequency);
  // The first format gives 10 frames at 8000 a second. The second would have made 5 frames at
  // 44100.
  EXPECT_DOUBLE_EQ(first.length, 10.0 / 8000.0);

  testing::ContentFolder content;
  // Three kinds of bad metadata: a value out of range, a path that climbs out of the content
  // folder, and a misspelt key, which must be reported and not ignored.
  content.Entry("a", "a.clip.json", "AudioClip", R"({"length": -1})");
  content.Entry("b", "b.clip.json", "AudioClip", R"({"length": 1, "file": "../../x.wav"})");
  content.Entry("c", "c.clip.json", "AudioClip", R"({"lenght": 1})");
  ASSERT_TRUE(content.Open());
  for (const auto& [address, error] : std::vector<std::pair<std::string, std::string>>{
           {"a", "a.clip.json: length, frequency and channels must be positive"},
           {"b", "b.clip.json: file: '../../x.wav' leaves the content folder"},
           {"c", "c.clip.json: unknown field 'lenght'"}}) {
    auto handle = Assets::LoadAssetAsync<AudioClip>(address);
    Step();
    // Looks for the message inside the whole error, so text around it does not matter, but the
    // file and the reason must both be there.
    EXPECT_NE(handle.error().find(error), std::string::npos) << handle.error();
  }
}

}  // namespace
}  // namespace engine
