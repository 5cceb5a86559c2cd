#include "engine/audio_device/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "sound_drivers.h"

namespace engine {

struct SdlAudioSink::Shared {
  Shared(std::size_t capacity, std::size_t start) : ring(capacity), startSamples(start) {}

  // SDL's thread: the queued sound, or silence while too little is queued.
  void Fill(std::span<float> out) {
    const bool closing = draining.load(std::memory_order_acquire);
    std::size_t got = 0;
    if (!starved || closing || ring.size() >= startSamples) got = ring.Read(out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0.0f);
    // Running dry mid-stream waits for the start amount again (closing plays out the rest).
    starved = got < out.size() && !closing;
  }

  SampleRing ring;
  const std::size_t startSamples;
  std::atomic<bool> draining{false};
  bool starved = true;  // SDL's thread only (made before the device, which starts paused)
};

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(const AudioDeviceOptions& options,
                                                 std::string& error) {
  MixFormat format;
  format.frequency = std::clamp(options.frequency, 8000, 192000);
  format.channels = 2;
  const double queueSeconds = std::clamp(options.queueSeconds, 0.02, 10.0);
  const double startSeconds = std::clamp(options.startSeconds, 0.0, queueSeconds);
  const auto samplesOf = [&](double seconds) {
    return static_cast<std::size_t>(std::ceil(seconds * format.frequency)) * 2u;
  };
  auto shared = std::make_unique<Shared>(samplesOf(queueSeconds), samplesOf(startSeconds));
  // A device that reads nothing for the whole queue's length and a quarter second is stalled.
  const auto stall = std::chrono::milliseconds(static_cast<int>(queueSeconds * 1000.0) + 250);

  // SDL would otherwise turn SIGINT and SIGTERM into quit events nobody reads, and the game
  // could no longer be interrupted or terminated.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const std::optional<std::string> drivers = detail::SoundDriversToTry();
  if (drivers) {
    if (drivers->empty()) {
      error = detail::NoSoundReason();
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers->c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = drivers ? detail::NoSoundReason() : SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = format.frequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(std::clamp(options.deviceFrames, 64, 8192));
  wanted.callback = &SdlAudioSink::FillDeviceBuffer;
  wanted.userdata = shared.get();
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware runs at.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(format, std::move(shared), stall));
  sink->_device = device;
  if (const char* driver = SDL_GetCurrentAudioDriver()) sink->_driver = driver;
  SDL_PauseAudioDevice(device, 0);
  return sink;
}

SdlAudioSink::SdlAudioSink(MixFormat format, std::unique_ptr<Shared> shared,
                           std::chrono::milliseconds stall)
    : _format(format), _shared(std::move(shared)), _writer(_shared->ring, stall) {}

SdlAudioSink::~SdlAudioSink() {
  // Play out what is queued, unless the device has stopped taking sound.
  _shared->draining.store(true, std::memory_order_release);
  const auto queued = std::chrono::duration<double>(static_cast<double>(_shared->ring.capacity()) /
                                                    (2.0 * _format.frequency));
  const auto deadline = std::chrono::steady_clock::now() + queued + std::chrono::seconds(1);
  while (!_writer.stalled() && _shared->ring.size() > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SDL_CloseAudioDevice(_device);  // joins SDL's thread
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Write(std::span<const float> interleaved) {
  static_cast<void>(_writer.Write(interleaved));
}

void SdlAudioSink::FillDeviceBuffer(void* userdata, std::uint8_t* stream, int length) {
  auto* shared = static_cast<Shared*>(userdata);
  // The stream is SDL's own allocation, in the 32-bit float format asked for.
  shared->Fill(std::span<float>(reinterpret_cast<float*>(stream),
                                static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace engine
