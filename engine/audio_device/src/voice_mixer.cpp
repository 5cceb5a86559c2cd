#include "engine/audio_device/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_samples.h"

namespace engine {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
// Clock sums of 1/60 s land a hair under whole frames; this keeps them whole.
constexpr double kFrameEpsilon = 1e-6;
constexpr float kFixedOne = 4294967296.0f;  // 2^32

// What there is to hear of a voice: nothing for a clip without samples.
std::shared_ptr<const AudioSamples> SoundOf(const VoiceState& voice) {
  if (voice.clip == nullptr) return nullptr;
  const std::shared_ptr<const AudioSamples>& samples = voice.clip->samples();
  return samples && samples->frames() > 0 ? samples : nullptr;
}

// One output frame: the clip frame at `a` moved `fraction` of the way to the one at `b`, times
// `gain`, added into `out`.
template <int kIn, int kOut>
void AddFrame(const std::int16_t* a, const std::int16_t* b, float fraction, float gain,
              float* out) {
  const float left = (a[0] + (b[0] - a[0]) * fraction) * gain;
  if constexpr (kIn == 1) {
    out[0] += left;
    if constexpr (kOut == 2) out[1] += left;
  } else {
    const float right = (a[1] + (b[1] - a[1]) * fraction) * gain;
    if constexpr (kOut == 2) {
      out[0] += left;
      out[1] += right;
    } else {
      out[0] += (left + right) * 0.5f;
    }
  }
}

// The voice's frames from `position` on, `count` output frames at `step` clip frames each, added
// into `out` with the gain moving from `gain` by `gainStep` a frame. Returns where it stopped;
// `ended` when a voice that does not loop ran out.
template <int kIn, int kOut>
double MixFrames(const std::int16_t* data, std::size_t frames, bool loop, double position,
                 double step, float gain, float gainStep, std::size_t count, float* out,
                 bool& ended) {
  const double length = static_cast<double>(frames);
  std::size_t k = 0;
  while (k < count) {
    if (position >= length) {
      if (!loop) {
        ended = true;
        return position;
      }
      position = std::fmod(position, length);
    }
    // The frames whose next clip frame lies inside the clip run without checks; the clamp only
    // guards against rounding at the end of the run.
    std::size_t run = 0;
    if (frames >= 2 && position < length - 1.0) {
      const double fit = step > 0.0 ? (length - 1.0 - position) / step : length;
      run = fit >= static_cast<double>(count - k) ? count - k : static_cast<std::size_t>(fit);
    }
    if (run == 0) {  // the last clip frame: its partner is the first (looping) or itself
      const std::size_t i = static_cast<std::size_t>(position);
      const std::size_t next = i + 1 < frames ? i + 1 : (loop ? 0 : i);
      AddFrame<kIn, kOut>(data + i * kIn, data + next * kIn,
                          static_cast<float>(position - static_cast<double>(i)),
                          gain + gainStep * static_cast<float>(k + 1), out + k * kOut);
      position += step;
      ++k;
      continue;
    }
    // In 32.32 fixed point, which moves and splits faster than a double.
    const std::size_t lastPair = frames - 2;
    const double start = position;
    const auto fixedStep = static_cast<std::uint64_t>(step * kFixedOne);
    std::uint64_t fixed = static_cast<std::uint64_t>(position * kFixedOne);
    float frameNumber = static_cast<float>(k);  // whole numbers stay exact in a float
    for (const std::size_t end = k + run; k < end; ++k) {
      const std::size_t i = std::min(static_cast<std::size_t>(fixed >> 32), lastPair);
      // Through a signed integer: converting an unsigned one costs a branch on most machines.
      const float fraction =
          static_cast<float>(static_cast<std::int64_t>(fixed & 0xFFFFFFFFu)) * (1.0f / kFixedOne);
      frameNumber += 1.0f;
      AddFrame<kIn, kOut>(data + i * kIn, data + (i + 1) * kIn, fraction,
                          gain + gainStep * frameNumber, out + k * kOut);
      fixed += fixedStep;
    }
    position = start + step * static_cast<double>(run);
  }
  return position;
}

}  // namespace

VoiceMixer::VoiceMixer(MixFormat format, std::unique_ptr<SampleSink> sink)
    : _format(format), _sink(std::move(sink)) {
  _format.frequency = std::max(1, _format.frequency);
  _format.channels = std::clamp(_format.channels, 1, 2);
  _maxBlockFrames = static_cast<std::size_t>(kMaxBlockSeconds * _format.frequency);
}

VoiceMixer::~VoiceMixer() = default;

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
  const auto at = std::lower_bound(_voices.begin(), _voices.end(), id,
                                   [](const Voice& voice, VoiceId key) { return voice.id < key; });
  return at != _voices.end() && at->id == id ? &*at : nullptr;
}

VoiceMixer::Voice& VoiceMixer::Adopt(const VoiceState& state,
                                     std::shared_ptr<const AudioSamples> samples) {
  Voice voice;
  voice.id = state.id;
  voice.samples = std::move(samples);
  voice.position = state.time * voice.samples->frequency;
  voice.gain = voice.targetGain = state.volume;
  voice.loop = state.loop;
  voice.paused = state.paused || !(state.pitch > 0.0f);
  voice.step = static_cast<double>(state.pitch) * voice.samples->frequency / _format.frequency;
  const auto at = std::lower_bound(_voices.begin(), _voices.end(), state.id,
                                   [](const Voice& v, VoiceId key) { return v.id < key; });
  return *_voices.insert(at, std::move(voice));
}

void VoiceMixer::OnTickBegin(double unscaledDelta) {
  _inTick = true;
  _tickDelta = std::isfinite(unscaledDelta) && unscaledDelta > 0.0 ? unscaledDelta : 0.0;
}

void VoiceMixer::OnVoiceStarted(const VoiceState& voice) {
  if (Find(voice.id) != nullptr) return;
  if (auto samples = SoundOf(voice)) Adopt(voice, std::move(samples));
}

void VoiceMixer::OnVoiceStopped(VoiceId id) {
  Voice* voice = Find(id);
  if (voice == nullptr) return;
  if (_inTick) {
    // What the tick left of it: the tick's frames, and the rounding of a frame or two after.
    voice->ending = true;
    voice->tailFrames = static_cast<std::int64_t>(std::ceil(_tickDelta * _format.frequency)) + 2;
  } else {
    voice->done = true;
  }
}

void VoiceMixer::OnFrame(std::span<const VoiceState> voices) {
  _inTick = false;
  _clock += _tickDelta;
  _tickDelta = 0.0;
  const auto due =
      static_cast<std::int64_t>(std::floor(_clock * _format.frequency + kFrameEpsilon));
  const auto frames = static_cast<std::size_t>(
      std::clamp<std::int64_t>(due - _framesDue, 0, static_cast<std::int64_t>(_maxBlockFrames)));
  _framesDue = due;

  Follow(voices, frames);
  _block.assign(frames * static_cast<std::size_t>(_format.channels), 0.0f);
  for (Voice& voice : _voices) Mix(voice, frames);
  for (float& sample : _block) sample = std::clamp(sample, -1.0f, 1.0f);
  std::erase_if(_voices, [](const Voice& voice) { return voice.done; });
  if (frames > 0 && _sink) _sink->Write(_block);
}

void VoiceMixer::Follow(std::span<const VoiceState> states, std::size_t frames) {
  for (Voice& voice : _voices) voice.followed = false;
  for (const VoiceState& state : states) {
    Voice* voice = Find(state.id);
    if (voice == nullptr) {
      // Playing before this output was set: heard from where the clock has it now.
      auto samples = SoundOf(state);
      if (!samples) continue;
      voice = &Adopt(state, std::move(samples));
    }
    if (voice->done || voice->ending) continue;
    voice->followed = true;
    voice->targetGain = state.volume;
    voice->loop = state.loop;
    voice->paused = state.paused || !(state.pitch > 0.0f);
    voice->step = static_cast<double>(state.pitch) * voice->samples->frequency / _format.frequency;
    Resync(*voice, state.time, frames);
  }
  // A voice the clock no longer lists, and that did not end in the tick, is gone.
  for (Voice& voice : _voices) {
    if (!voice.followed && !voice.ending) voice.done = true;
  }
}

// The block must end where the clock has the voice. Mixing keeps its own position, which agrees
// with the clock to within rounding; a bigger gap means the game moved the voice (SetTime).
void VoiceMixer::Resync(Voice& voice, double clockTime, std::size_t frames) const {
  const double length = static_cast<double>(voice.samples->frames());
  const double advance = voice.paused ? 0.0 : voice.step * static_cast<double>(frames);
  const double target = clockTime * voice.samples->frequency;
  double gap = voice.position + advance - target;
  if (voice.loop) {
    gap = std::remainder(gap, length);
  } else {
    gap = std::min(voice.position + advance, length) - std::min(target, length);
  }
  const double tolerance = 2.0 * voice.step + 1.0;
  if (std::abs(gap) <= tolerance) return;
  double start = target - advance;
  if (voice.loop) {
    start = std::fmod(start, length);
    if (start < 0.0) start += length;
  }
  voice.position = std::max(0.0, start);
}

void VoiceMixer::Mix(Voice& voice, std::size_t frames) {
  if (voice.done) return;
  const bool audible = voice.ending || (voice.followed && !voice.paused);
  if (!audible) {
    voice.gain = voice.targetGain;
    return;
  }
  std::size_t count = frames;
  if (voice.ending) {
    count = std::min(count, static_cast<std::size_t>(voice.tailFrames));
    voice.tailFrames -= static_cast<std::int64_t>(count);
  }
  const AudioSamples& samples = *voice.samples;
  const float gain = voice.gain * kSampleScale;
  const float gainStep =
      frames > 0 ? (voice.targetGain - voice.gain) * kSampleScale / static_cast<float>(frames)
                 : 0.0f;
  bool ended = false;
  const std::int16_t* data = samples.interleaved.data();
  const std::size_t length = samples.frames();
  float* out = _block.data();
  if (samples.channels == 1) {
    voice.position = _format.channels == 2
                         ? MixFrames<1, 2>(data, length, voice.loop, voice.position, voice.step,
                                           gain, gainStep, count, out, ended)
                         : MixFrames<1, 1>(data, length, voice.loop, voice.position, voice.step,
                                           gain, gainStep, count, out, ended);
  } else {
    voice.position = _format.channels == 2
                         ? MixFrames<2, 2>(data, length, voice.loop, voice.position, voice.step,
                                           gain, gainStep, count, out, ended)
                         : MixFrames<2, 1>(data, length, voice.loop, voice.position, voice.step,
                                           gain, gainStep, count, out, ended);
  }
  voice.gain = voice.targetGain;
  if (voice.ending && (ended || voice.tailFrames <= 0)) voice.done = true;
}

}  // namespace engine
