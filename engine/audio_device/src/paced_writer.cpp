/*
 * Feeds samples into a ring that another thread drains, sleeping while it is full. If the read
 * count stands still for the stall time, the rest is dropped, and later writes drop without
 * waiting until that count moves.
 */
#include "engine/audio_device/paced_writer.h"

#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

// Well under a device buffer (about 20 ms), so waiting adds little latency.
constexpr std::chrono::milliseconds kPoll{1};

}  // namespace

PacedWriter::PacedWriter(SampleRing& ring, std::chrono::milliseconds stallAfter)
    : _ring(ring), _stallAfter(stallAfter) {}

std::size_t PacedWriter::Write(std::span<const float> samples) {
  std::size_t done = _ring.Write(samples);
  if (done == samples.size()) return 0;
  if (_stalled) {
    if (_ring.readCount() == _stalledAt) return Drop(samples.size() - done);
    _stalled = false;
  }
  using Clock = std::chrono::steady_clock;
  std::uint64_t progress = _ring.readCount();
  Clock::time_point deadline = Clock::now() + _stallAfter;
  while (done < samples.size()) {
    std::this_thread::sleep_for(kPoll);
    done += _ring.Write(samples.subspan(done));
    const std::uint64_t read = _ring.readCount();
    if (read != progress) {
      progress = read;
      // Each read restarts the wait, so a write much larger than the ring may take longer than the
      // stall time in total.
      deadline = Clock::now() + _stallAfter;
    } else if (done < samples.size() && Clock::now() >= deadline) {
      _stalled = true;
      // With a ring of 100 and no reader, writing 150 drops 50; the next 10 find the same count
      // here and are dropped at once.
      _stalledAt = read;
      if (!_warned) {
        _warned = true;
        Log::Warning(
            "The sound device stopped taking sound; what it cannot take is dropped until it "
            "plays again");
      }
      return Drop(samples.size() - done);
    }
  }
  return 0;
}

std::size_t PacedWriter::Drop(std::size_t count) {
  _dropped += count;
  return count;
}

}  // namespace engine
