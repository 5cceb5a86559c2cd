#include "tools/content/speech_synthesizer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tuffin::content {
namespace {

// The library's state is the process's: this says whether a synthesizer owns it.
std::atomic<bool> libraryOwned{false};

std::string StatusText(espeak_ng_STATUS status) {
  char text[512] = {};
  espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

struct Collected {
  std::vector<std::int16_t> samples;
  std::size_t limit = 0;
  bool over = false;
};

int Collect(short* wav, int count, espeak_EVENT* events) {
  auto* collected = static_cast<Collected*>(events != nullptr ? events->user_data : nullptr);
  if (collected == nullptr || wav == nullptr || count <= 0) return 0;
  if (collected->samples.size() + static_cast<std::size_t>(count) > collected->limit) {
    collected->over = true;
    return 1;  // stop: a runaway line
  }
  collected->samples.insert(collected->samples.end(), wav, wav + count);
  return 0;
}

// Speaks into `collected` in this process; an empty text when it went well, else why not.
std::string SpeakInto(std::string_view text, const VoiceParameters& voice, Collected& collected) {
  const std::string name = voice.language + (voice.variant.empty() ? "" : "+" + voice.variant);
  espeak_ng_STATUS status = espeak_ng_SetVoiceByName(name.c_str());
  if (status != ENS_OK) return "the synthesizer has no voice '" + name + "': " + StatusText(status);
  for (const auto& [parameter, value] : {std::pair{espeakRATE, voice.rate},
                                        std::pair{espeakPITCH, voice.pitch},
                                        std::pair{espeakRANGE, voice.range}}) {
    status = espeak_ng_SetParameter(parameter, value, 0);
    if (status != ENS_OK) return "the synthesizer refused a setting: " + StatusText(status);
  }
  const std::string terminated(text);
  status = espeak_ng_Synthesize(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                espeakCHARS_UTF8, nullptr, &collected);
  if (status == ENS_OK) status = espeak_ng_Synchronize();
  if (collected.over) return "more than " + std::to_string(static_cast<int>(SpeechSynthesizer::kMaxSeconds)) + " s of sound";
  if (status != ENS_OK) return "the synthesizer failed: " + StatusText(status);
  return {};
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The child's side: speak, then the reason's length and text, then the samples.
[[noreturn]] void SpeakInChild(int fd, std::string_view text, const VoiceParameters& voice,
                               std::size_t limit) {
  std::srand(1);  // the library draws noise from the C generator
  Collected collected;
  collected.limit = limit;
  const std::string failure = SpeakInto(text, voice, collected);
  const std::uint32_t failureBytes = static_cast<std::uint32_t>(failure.size());
  const std::uint64_t count = failure.empty() ? collected.samples.size() : 0;
  const bool ok = WriteAll(fd, &failureBytes, sizeof failureBytes) &&
                  WriteAll(fd, failure.data(), failure.size()) &&
                  WriteAll(fd, &count, sizeof count) &&
                  WriteAll(fd, collected.samples.data(), count * sizeof(std::int16_t));
  _exit(ok ? 0 : 1);
}

// Everything the child writes, until it closes its end or the time is up.
bool ReadAll(int fd, std::vector<char>& out, std::chrono::steady_clock::time_point deadline) {
  char buffer[1 << 16];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.insert(out.end(), buffer, buffer + got);
  }
}

void CheckHeard(const engine::AudioSamples& sound) {
  int peak = 0;
  for (const std::int16_t sample : sound.interleaved) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  if (peak < SpeechSynthesizer::kSilencePeak) throw SynthesisError("the synthesizer made silence");
}

}  // namespace

SpeechSynthesizer::SpeechSynthesizer() {
  if (libraryOwned.exchange(true)) throw SynthesisError("one speech synthesizer at a time");
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) {
    libraryOwned = false;
    throw SynthesisError("the speech synthesizer cannot start (is espeak-ng-data installed?): " +
                         StatusText(status));
  }
  espeak_SetSynthCallback(&Collect);
  _sampleRate = espeak_ng_GetSampleRate();
}

SpeechSynthesizer::~SpeechSynthesizer() {
  espeak_ng_Terminate();
  libraryOwned = false;
}

std::string SpeechSynthesizer::version() const {
  const char* path = nullptr;
  return std::string("eSpeak NG ") + espeak_Info(&path);
}

engine::AudioSamples SpeechSynthesizer::Speak(std::string_view text, const VoiceParameters& voice,
                                              std::chrono::seconds timeout) const {
  const auto limit = static_cast<std::size_t>(kMaxSeconds * _sampleRate);
  int fds[2];
  if (pipe(fds) != 0) throw SynthesisError(std::string("no pipe: ") + std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    throw SynthesisError(std::string("cannot start the synthesizer's process: ") + std::strerror(errno));
  }
  if (child == 0) {
    close(fds[0]);
    SpeakInChild(fds[1], text, voice, limit);
  }
  close(fds[1]);
  std::vector<char> bytes;
  const bool finished = ReadAll(fds[0], bytes, std::chrono::steady_clock::now() + timeout);
  close(fds[0]);
  if (!finished) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!finished) throw SynthesisError("the synthesizer did not finish in time");
  if (WIFSIGNALED(status)) {
    throw SynthesisError("the synthesizer's process died (signal " + std::to_string(WTERMSIG(status)) + ")");
  }

  // The reason's length and text, then the count and the samples.
  std::size_t at = 0;
  const auto take = [&](void* into, std::size_t size) {
    if (bytes.size() - at < size) throw SynthesisError("the synthesizer's process ended early");
    std::memcpy(into, bytes.data() + at, size);
    at += size;
  };
  std::uint32_t failureBytes = 0;
  take(&failureBytes, sizeof failureBytes);
  std::string failure(std::min<std::size_t>(failureBytes, bytes.size() - at), '\0');
  take(failure.data(), failure.size());
  if (!failure.empty()) throw SynthesisError(failure);
  std::uint64_t count = 0;
  take(&count, sizeof count);
  if (count > limit) throw SynthesisError("the synthesizer's process sent too much");
  engine::AudioSamples sound;
  sound.frequency = _sampleRate;
  sound.channels = 1;
  sound.interleaved.resize(count);
  take(sound.interleaved.data(), count * sizeof(std::int16_t));
  CheckHeard(sound);
  return sound;
}

engine::AudioSamples SpeechSynthesizer::SpeakHere(std::string_view text,
                                                  const VoiceParameters& voice) const {
  Collected collected;
  collected.limit = static_cast<std::size_t>(kMaxSeconds * _sampleRate);
  const std::string failure = SpeakInto(text, voice, collected);
  if (!failure.empty()) throw SynthesisError(failure);
  engine::AudioSamples sound;
  sound.frequency = _sampleRate;
  sound.interleaved = std::move(collected.samples);
  CheckHeard(sound);
  return sound;
}

}  // namespace tuffin::content
