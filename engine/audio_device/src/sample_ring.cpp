#include "engine/audio_device/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace engine {

SampleRing::SampleRing(std::size_t capacity) : buffer_(std::max<std::size_t>(1, capacity)) {}

std::size_t SampleRing::size() const {
  const std::uint64_t read = read_.load(std::memory_order_acquire);
  return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read);
}

std::size_t SampleRing::Write(std::span<const float> samples) {
  const std::uint64_t written = written_.load(std::memory_order_relaxed);
  const std::uint64_t read = read_.load(std::memory_order_acquire);  // the reader is done there
  const std::size_t room = capacity() - static_cast<std::size_t>(written - read);
  const std::size_t count = std::min(room, samples.size());
  if (count == 0) return 0;
  const std::size_t at = static_cast<std::size_t>(written % capacity());
  const std::size_t first = std::min(count, capacity() - at);
  std::memcpy(buffer_.data() + at, samples.data(), first * sizeof(float));
  std::memcpy(buffer_.data(), samples.data() + first, (count - first) * sizeof(float));
  written_.store(written + count, std::memory_order_release);  // publishes the samples
  return count;
}

std::size_t SampleRing::Read(std::span<float> out) {
  const std::uint64_t read = read_.load(std::memory_order_relaxed);
  const std::uint64_t written = written_.load(std::memory_order_acquire);  // sees the samples
  const std::size_t count = std::min(static_cast<std::size_t>(written - read), out.size());
  if (count == 0) return 0;
  const std::size_t at = static_cast<std::size_t>(read % capacity());
  const std::size_t first = std::min(count, capacity() - at);
  std::memcpy(out.data(), buffer_.data() + at, first * sizeof(float));
  std::memcpy(out.data() + first, buffer_.data(), (count - first) * sizeof(float));
  read_.store(read + count, std::memory_order_release);  // hands the room back
  return count;
}

}  // namespace engine
