#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio_device/paced_writer.h"
#include "engine/audio_device/sample_ring.h"
#include "engine/log/log_capture.h"

namespace engine {
namespace {

std::vector<float> Count(float from, std::size_t n) {
  std::vector<float> values(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = from + static_cast<float>(i);
  return values;
}

TEST(SampleRing, KeepsOrderAcrossTheWrapAndNeverHoldsMoreThanItsCapacity) {
  SampleRing ring(6);
  EXPECT_EQ(ring.Write(Count(1, 4)), 4u);
  std::vector<float> out(3);
  EXPECT_EQ(ring.Read(out), 3u);
  EXPECT_EQ(out, Count(1, 3));
  EXPECT_EQ(ring.Write(Count(5, 8)), 5u);  // room for five: the rest is refused
  EXPECT_EQ(ring.size(), 6u);
  EXPECT_EQ(ring.Write(Count(0, 1)), 0u);

  out.assign(10, -1.0f);
  EXPECT_EQ(ring.Read(out), 6u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 6), Count(4, 6));
  EXPECT_EQ(ring.Read(out), 0u);
  EXPECT_EQ(ring.readCount(), 9u);
}

// The device's thread reads in its own rhythm while the main thread writes: every sample arrives
// once, in order.
TEST(SampleRing, AWriterAndAReaderOnTwoThreadsPassEverySampleInOrder) {
  constexpr std::size_t kTotal = 200000;
  SampleRing ring(1024);
  std::atomic<bool> inOrder{true};
  std::thread reader([&] {
    std::vector<float> chunk(300);
    std::size_t next = 0;
    while (next < kTotal) {
      const std::size_t got = ring.Read(chunk);
      for (std::size_t i = 0; i < got; ++i) {
        if (chunk[i] != static_cast<float>(next + i)) inOrder = false;
      }
      next += got;
      if (got == 0) std::this_thread::yield();
    }
  });
  std::size_t sent = 0;
  while (sent < kTotal) {
    const std::size_t n = std::min<std::size_t>(1 + sent % 700, kTotal - sent);
    sent += ring.Write(Count(static_cast<float>(sent), n));
    std::this_thread::yield();
  }
  reader.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ring.readCount(), kTotal);
}

TEST(PacedWriter, WaitsForAReadingDeviceButDropsForAStalledOne) {
  LogCapture logs;
  SampleRing ring(100);
  // Long enough that a reading device the machine leaves unscheduled for a while is not taken
  // for a stalled one.
  PacedWriter writer(ring, std::chrono::seconds(1));

  // Nobody reads: the write gives up on the device and drops what did not fit, once warned.
  EXPECT_EQ(writer.Write(Count(0, 150)), 50u);
  EXPECT_TRUE(writer.stalled());
  EXPECT_EQ(writer.Write(Count(0, 10)), 10u);  // no second wait while it stays stalled
  EXPECT_EQ(writer.droppedCount(), 60u);
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "stopped taking sound"));

  // The device reads again: writes wait for it and lose nothing.
  std::atomic<bool> reading{true};
  std::atomic<std::size_t> received{0};
  std::thread device([&] {
    std::vector<float> chunk(40);
    while (reading) {
      received += ring.Read(chunk);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  while (ring.readCount() == 0) std::this_thread::yield();
  EXPECT_EQ(writer.Write(Count(0, 1000)), 0u);
  EXPECT_FALSE(writer.stalled());
  while (ring.size() > 0) std::this_thread::yield();
  reading = false;
  device.join();
  EXPECT_EQ(received, 100u + 1000u);  // what was queued before, and all of the new
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
