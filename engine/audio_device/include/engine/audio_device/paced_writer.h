#pragma once

// The main thread's end of a sample ring. A write waits for room while the device reads what is
// queued ahead of it, which paces a loop that runs faster than real time to the device. It never
// waits on a device that has stopped reading: after `stallAfter` without progress the device is
// taken as stalled (logged once) and what does not fit is dropped, without waiting again until
// the device reads once more.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio_device/sample_ring.h"

namespace engine {

class PacedWriter {
 public:
  PacedWriter(SampleRing& ring, std::chrono::milliseconds stallAfter);

  // Queues `samples`; returns how many of them were dropped.
  std::size_t Write(std::span<const float> samples);

  bool stalled() const { return _stalled; }
  std::uint64_t droppedCount() const { return _dropped; }

 private:
  std::size_t Drop(std::size_t count);

  SampleRing& _ring;
  std::chrono::milliseconds _stallAfter;
  bool _stalled = false;
  std::uint64_t _stalledAt = 0;  // the device's read count when it stalled
  bool _warned = false;
  std::uint64_t _dropped = 0;
};

}  // namespace engine
