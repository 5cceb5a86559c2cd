#pragma once

// A fixed-size queue of samples between exactly two threads: the main thread writes mixed sound,
// the sound device's thread reads it. Neither side ever waits or allocates; each sees the other's
// progress through two atomic counters. Writes and reads move whole frames as long as the
// capacity and every request are multiples of the channel count.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class SampleRing {
 public:
  explicit SampleRing(std::size_t capacity);
  SampleRing(const SampleRing&) = delete;
  SampleRing& operator=(const SampleRing&) = delete;

  std::size_t capacity() const { return _buffer.size(); }
  // Samples waiting to be read (a snapshot; the other side may change it at once).
  std::size_t size() const;
  // Samples read since the ring was made: the reader's progress.
  std::uint64_t readCount() const { return _read.load(std::memory_order_acquire); }

  // Writer side: as many of `samples` as there is room for; returns how many.
  std::size_t Write(std::span<const float> samples);
  // Reader side: up to `out.size()` samples; returns how many.
  std::size_t Read(std::span<float> out);

 private:
  static constexpr std::size_t kLine = 64;  // keeps the two counters off each other's cache line

  std::vector<float> _buffer;
  alignas(kLine) std::atomic<std::uint64_t> _written{0};
  alignas(kLine) std::atomic<std::uint64_t> _read{0};
};

}  // namespace engine
