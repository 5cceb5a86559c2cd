/*
 * Passes floats from one writing thread to one reading thread without a lock. Both counters only
 * grow: their difference is the fill, and each modulo the capacity is a buffer index.
 */
#include "engine/audio_device/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace engine {

// At least one slot, since the capacity is a divisor.
SampleRing::SampleRing(std::size_t capacity) : _buffer(std::max<std::size_t>(1, capacity)) {}

std::size_t SampleRing::size() const {
  // Read is loaded first: a later written count cannot be below it, so the subtraction cannot
  // wrap.
  const std::uint64_t read = _read.load(std::memory_order_acquire);
  return static_cast<std::size_t>(_written.load(std::memory_order_acquire) - read);
}

std::size_t SampleRing::Write(std::span<const float> samples) {
  const std::uint64_t written = _written.load(std::memory_order_relaxed);
  const std::uint64_t read = _read.load(std::memory_order_acquire);  // the reader is done there
  const std::size_t room = capacity() - static_cast<std::size_t>(written - read);
  const std::size_t count = std::min(room, samples.size());
  if (count == 0) return 0;
  const std::size_t at = static_cast<std::size_t>(written % capacity());
  // Capacity 6, written 4, read 3: of 8 samples 5 fit, two in slots 4 and 5, three from slot 0.
  const std::size_t first = std::min(count, capacity() - at);
  std::memcpy(_buffer.data() + at, samples.data(), first * sizeof(float));
  std::memcpy(_buffer.data(), samples.data() + first, (count - first) * sizeof(float));
  _written.store(written + count, std::memory_order_release);  // publishes the samples
  return count;
}

std::size_t SampleRing::Read(std::span<float> out) {
  const std::uint64_t read = _read.load(std::memory_order_relaxed);
  const std::uint64_t written = _written.load(std::memory_order_acquire);  // sees the samples
  const std::size_t count = std::min(static_cast<std::size_t>(written - read), out.size());
  if (count == 0) return 0;
  const std::size_t at = static_cast<std::size_t>(read % capacity());
  const std::size_t first = std::min(count, capacity() - at);
  std::memcpy(out.data(), _buffer.data() + at, first * sizeof(float));
  std::memcpy(out.data() + first, _buffer.data(), (count - first) * sizeof(float));
  // Stored only after the copies, or the writer could overwrite samples still being read.
  _read.store(read + count, std::memory_order_release);  // hands the room back
  return count;
}

}  // namespace engine
