/*
 * Turns text into 16-bit mono samples by running the speech library in a forked child, so that a
 * crash or a hang there ends as a SynthesisError here. The child speaks the texts in turn and
 * writes its replies down a pipe; the parent reads the pipe to its end, reaps the child and only
 * then parses the bytes. Both sides are one program, so numbers cross in native layout, and the
 * writes in ChildMain and WriteReply must keep the order of the reads in RunChild. Heard makes a
 * reply into a sound or throws.
 */
#include "tools/content/speech_synthesizer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace tuffin::content {
namespace {

using Clock = std::chrono::steady_clock;

// Shared by both sides: the child stops collecting at this count and the parent refuses a larger
// one, so the two must agree.
std::size_t SampleLimit(int sampleRate) {
  return static_cast<std::size_t>(SpeechSynthesizer::kMaxSeconds * sampleRate);
}

std::string StatusText(espeak_ng_STATUS status) {
  char text[512] = {};
  espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

// --- The child's side: the only process that starts the library.

struct Collected {
  std::vector<std::int16_t> samples;
  // Must be set before speaking: at 0 the first block of sound already counts as too much.
  std::size_t limit = 0;
  // Tells a stop asked for by Collect from a failure of the library.
  bool over = false;
};

// Called by the library with each block of sound; `user_data` is the Collected that SpeakInto
// passed in. Returning 0 goes on and 1 stops. A call without samples, as at the end of the speech,
// adds nothing.
int Collect(short* wav, int count, espeak_EVENT* events) {
  auto* collected = static_cast<Collected*>(events != nullptr ? events->user_data : nullptr);
  if (collected == nullptr || wav == nullptr || count <= 0) return 0;
  // A block that does not fit is dropped whole: with a limit of 1000 and 900 held, 100 more are
  // taken, while 101 set `over`.
  if (collected->samples.size() + static_cast<std::size_t>(count) > collected->limit) {
    collected->over = true;
    return 1;  // stop: a runaway line
  }
  collected->samples.insert(collected->samples.end(), wav, wav + count);
  return 0;
}

// Empty when the library started, else why not.
std::string StartLibrary() {
  // The seed is set once for each child, not for each text, so what a text draws can depend on
  // those spoken before it.
  std::srand(1);  // the library draws noise from the C generator
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  // Synchronous output calls Collect during the synthesis call, while the caller's Collected is
  // still alive.
  if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) {
    return "the speech synthesizer cannot start (is espeak-ng-data installed?): " +
           StatusText(status);
  }
  espeak_SetSynthCallback(&Collect);
  return {};
}

// The library takes a variant it does not have for its language's own voice, silently.
bool HasVariant(const std::string& variant) {
  espeak_VOICE spec{};
  // An ordinary voice list leaves variants out; this language asks for them. Their identifiers are
  // paths, so "f3" is looked up as "!v/f3".
  spec.languages = "variant";
  const std::string identifier = "!v/" + variant;
  for (const espeak_VOICE** voice = espeak_ListVoices(&spec); voice != nullptr && *voice != nullptr;
       ++voice) {
    if ((*voice)->identifier != nullptr && identifier == (*voice)->identifier) return true;
  }
  return false;
}

// Speaks into `collected`; an empty text when it went well, else why not.
std::string SpeakInto(std::string_view text, const VoiceParameters& voice, Collected& collected) {
  // Language "en" with variant "f3" gives "en+f3"; without a variant it is just "en".
  const std::string name = voice.language + (voice.variant.empty() ? "" : "+" + voice.variant);
  if (!voice.variant.empty() && !HasVariant(voice.variant)) {
    return "the synthesizer has no voice '" + name + "': no variant '" + voice.variant + "'";
  }
  espeak_ng_STATUS status = espeak_ng_SetVoiceByName(name.c_str());
  if (status != ENS_OK) return "the synthesizer has no voice '" + name + "': " + StatusText(status);
  for (const auto& [parameter, value] :
       {std::pair{espeakRATE, voice.rate}, std::pair{espeakPITCH, voice.pitch},
        std::pair{espeakRANGE, voice.range}}) {
    // The last 0 makes the value absolute; a relative one would pile up over the texts of one
    // process.
    status = espeak_ng_SetParameter(parameter, value, 0);
    if (status != ENS_OK) return "the synthesizer refused a setting: " + StatusText(status);
  }
  // A string_view need not end in a zero byte, which the library expects and the size passed below
  // counts.
  const std::string terminated(text);
  status = espeak_ng_Synthesize(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                espeakCHARS_UTF8, nullptr, &collected);
  if (status == ENS_OK) status = espeak_ng_Synchronize();
  // Looked at before `status`, so that a stop by Collect is reported as too much sound whatever
  // the library returned.
  if (collected.over) {
    return "more than " + std::to_string(static_cast<int>(SpeechSynthesizer::kMaxSeconds)) +
           " s of sound";
  }
  if (status != ENS_OK) return "the synthesizer failed: " + StatusText(status);
  return {};
}

// One write may take only part of the data, since a pipe holds less than a long sound; the loop
// goes on from where it stopped.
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

// One reply: the reason's length and text, then the count and the samples (none on failure).
bool WriteReply(int fd, const std::string& failure, const std::vector<std::int16_t>& samples) {
  const auto failureBytes = static_cast<std::uint32_t>(failure.size());
  // Samples collected before a failure are not sent. A good reply of 100 samples takes 4 + 0 + 8 +
  // 200 = 212 bytes.
  const std::uint64_t count = failure.empty() ? samples.size() : 0;
  return WriteAll(fd, &failureBytes, sizeof failureBytes) &&
         WriteAll(fd, failure.data(), failure.size()) && WriteAll(fd, &count, sizeof count) &&
         WriteAll(fd, samples.data(), count * sizeof(std::int16_t));
}

// Writes the sample rate (0 when the library cannot start, with a reply saying why), then a
// reply for each text.
[[noreturn]] void ChildMain(int fd, std::span<const std::string> texts,
                            const VoiceParameters& voice) {
  const std::string failure = StartLibrary();
  const std::int32_t rate = failure.empty() ? espeak_ng_GetSampleRate() : 0;
  bool ok = WriteAll(fd, &rate, sizeof rate);
  if (!failure.empty()) {
    ok = ok && WriteReply(fd, failure, {});
    _exit(ok ? 0 : 1);
  }
  for (const std::string& text : texts) {
    if (!ok) break;
    Collected collected;
    collected.limit = SampleLimit(rate);
    const std::string spoken = SpeakInto(text, voice, collected);
    ok = WriteReply(fd, spoken, collected.samples);
  }
  // _exit also skips the exit handlers and the stdio buffers copied from the parent, which exit
  // would run and flush a second time.
  _exit(ok ? 0 : 1);  // the library is never ended: the process is
}

// --- The parent's side.

// Everything the child writes, until it closes its end or the time is up.
bool ReadAll(int fd, std::vector<char>& out, Clock::time_point deadline) {
  char buffer[1 << 16];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    // Waits at most a second at a time, which keeps the cast to int in range; a wait with no data
    // just goes round to the deadline check.
    const int ready =
        poll(&watched, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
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

struct Reply {
  std::string failure;
  std::vector<std::int16_t> samples;
};

struct ChildAnswer {
  int sampleRate = 0;
  std::vector<Reply> replies;
};

// Runs ChildMain for `texts` and reads what it wrote; SynthesisError when the child could not
// run, died, ran out of time or wrote less than it should have.
ChildAnswer RunChild(std::span<const std::string> texts, const VoiceParameters& voice,
                     std::chrono::seconds timeout) {
  int fds[2];
  if (pipe(fds) != 0) throw SynthesisError(std::string("no pipe: ") + std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    throw SynthesisError(std::string("cannot start the synthesizer's process: ") +
                         std::strerror(errno));
  }
  if (child == 0) {
    close(fds[0]);
    ChildMain(fds[1], texts, voice);
  }
  // While the parent holds a write end open, read never reports the end, and ReadAll would run
  // until the deadline.
  close(fds[1]);
  std::vector<char> bytes;
  // Reading comes before waitpid: a child with more to send than the pipe holds blocks until it is
  // read, and each would wait for the other.
  const bool finished = ReadAll(fds[0], bytes, Clock::now() + timeout);
  close(fds[0]);
  if (!finished) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Checked before the signal, or the SIGKILL sent above would be reported as the child's own
  // death.
  if (!finished) throw SynthesisError("the synthesizer did not finish in time");
  if (WIFSIGNALED(status)) {
    throw SynthesisError("the synthesizer's process died (signal " +
                         std::to_string(WTERMSIG(status)) + ")");
  }

  std::size_t at = 0;
  // `at` never passes the end of `bytes`, so the subtraction cannot wrap. Every read goes through
  // here, which makes a short answer an error.
  const auto take = [&](void* into, std::size_t size) {
    if (bytes.size() - at < size) throw SynthesisError("the synthesizer's process ended early");
    if (size == 0) return;
    std::memcpy(into, bytes.data() + at, size);
    at += size;
  };
  ChildAnswer answer;
  std::int32_t rate = 0;
  take(&rate, sizeof rate);
  answer.sampleRate = rate;
  // A library that did not start sends one reply whatever the number of texts, and its reason is
  // thrown below.
  const std::size_t expected = rate > 0 ? texts.size() : 1;
  const std::size_t limit = SampleLimit(std::max<std::int32_t>(rate, 0));
  while (answer.replies.size() < expected) {
    Reply reply;
    std::uint32_t failureBytes = 0;
    take(&failureBytes, sizeof failureBytes);
    // Capped by the bytes that are left, so a wrong length cannot ask for a huge string. A length
    // of 5000 with 100 left takes those 100, and reading the count then throws.
    reply.failure.resize(std::min<std::size_t>(failureBytes, bytes.size() - at));
    take(reply.failure.data(), reply.failure.size());
    std::uint64_t count = 0;
    take(&count, sizeof count);
    // Must come before the resize and the multiplication, which trust `count`.
    if (count > limit) throw SynthesisError("the synthesizer's process sent too much");
    reply.samples.resize(count);
    take(reply.samples.data(), count * sizeof(std::int16_t));
    answer.replies.push_back(std::move(reply));
  }
  if (rate <= 0) {
    throw SynthesisError(answer.replies[0].failure.empty() ? "the synthesizer has no sample rate"
                                                           : answer.replies[0].failure);
  }
  return answer;
}

engine::AudioSamples Heard(Reply reply, int sampleRate) {
  if (!reply.failure.empty()) throw SynthesisError(reply.failure);
  int peak = 0;
  for (const std::int16_t sample : reply.samples) {
    // Widened to int first, because the magnitude of -32768 does not fit 16 bits. With no samples
    // the peak stays 0.
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  if (peak < SpeechSynthesizer::kSilencePeak) throw SynthesisError("the synthesizer made silence");
  engine::AudioSamples sound;
  sound.frequency = sampleRate;
  sound.channels = 1;
  sound.interleaved = std::move(reply.samples);
  return sound;
}

}  // namespace

// Runs a child with no texts, which only starts the library and sends its rate; throws when that
// fails.
SpeechSynthesizer::SpeechSynthesizer()
    : _sampleRate(RunChild({}, VoiceParameters{}, std::chrono::seconds(60)).sampleRate) {}

std::string SpeechSynthesizer::version() const {
  // A constant of the library, given without starting it.
  const char* path = nullptr;
  return std::string("eSpeak NG ") + espeak_Info(&path);
}

// Each call has a process of its own, so earlier calls leave no state behind in the library.
engine::AudioSamples SpeechSynthesizer::Speak(std::string_view text, const VoiceParameters& voice,
                                              std::chrono::seconds timeout) const {
  const std::string texts[] = {std::string(text)};
  ChildAnswer answer = RunChild(texts, voice, timeout);
  return Heard(std::move(answer.replies[0]), answer.sampleRate);
}

// The timeout covers all the texts together, and one that fails makes the whole call throw, with
// no sounds returned. Sounds keep the order of `texts`.
std::vector<engine::AudioSamples> SpeechSynthesizer::SpeakInOneProcess(
    std::span<const std::string> texts, const VoiceParameters& voice,
    std::chrono::seconds timeout) const {
  ChildAnswer answer = RunChild(texts, voice, timeout);
  std::vector<engine::AudioSamples> sounds;
  for (Reply& reply : answer.replies) sounds.push_back(Heard(std::move(reply), answer.sampleRate));
  return sounds;
}

}  // namespace tuffin::content
