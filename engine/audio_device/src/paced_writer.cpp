#include "engine/audio_device/paced_writer.h"

#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

// Well under a device buffer (about 20 ms), so waiting adds little latency.
constexpr std::chrono::milliseconds kPoll{1};

}  // namespace

PacedWriter::PacedWriter(SampleRing& ring, std::chrono::milliseconds stallAfter)
    : ring_(ring), stallAfter_(stallAfter) {}

std::size_t PacedWriter::Write(std::span<const float> samples) {
  std::size_t done = ring_.Write(samples);
  if (done == samples.size()) return 0;
  if (stalled_) {
    if (ring_.readCount() == stalledAt_) return Drop(samples.size() - done);
    stalled_ = false;
  }
  using Clock = std::chrono::steady_clock;
  std::uint64_t progress = ring_.readCount();
  Clock::time_point deadline = Clock::now() + stallAfter_;
  while (done < samples.size()) {
    std::this_thread::sleep_for(kPoll);
    done += ring_.Write(samples.subspan(done));
    const std::uint64_t read = ring_.readCount();
    if (read != progress) {
      progress = read;
      deadline = Clock::now() + stallAfter_;
    } else if (done < samples.size() && Clock::now() >= deadline) {
      stalled_ = true;
      stalledAt_ = read;
      if (!warned_) {
        warned_ = true;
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
  dropped_ += count;
  return count;
}

}  // namespace engine
