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

  bool stalled() const { return stalled_; }
  std::uint64_t droppedCount() const { return dropped_; }

 private:
  std::size_t Drop(std::size_t count);

  SampleRing& ring_;
  std::chrono::milliseconds stallAfter_;
  bool stalled_ = false;
  std::uint64_t stalledAt_ = 0;  // the device's read count when it stalled
  bool warned_ = false;
  std::uint64_t dropped_ = 0;
};

}  // namespace engine
