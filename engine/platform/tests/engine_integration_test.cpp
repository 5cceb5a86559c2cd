/*
 * Runs platform services inside whole engine frames instead of pumping them by hand: one test
 * records the frame in which a faked web request completes, the other restarts on the same data
 * root and compares the device identifier.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/web_request.h"
#include "engine/testing/fake_web_transport.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;

class PlatformInEngineTest : public PlatformTest {};

TEST_F(PlatformInEngineTest, RequestsCompleteInTheFramesPlatformPump) {
  auto transport = std::make_unique<testing::FakeWebTransport>();
  transport->Enqueue({200, {{"Server", "fake"}}, "", 1, std::nullopt});
  WebTransport::SetCurrent(std::move(transport));

  WebRequest request = WebRequest::Head("https://example.org/?ticks=1");
  request.SetTimeout(5);
  int completedInFrame = 0;
  int frame = 0;
  // The handler captures frame by reference, so it stores the loop's value at the moment of
  // completion; a result of 0 would mean it never ran.
  request.SendWebRequest().Completed +=
      Lambda([&](WebRequestAsyncOperation&) { completedInFrame = frame; });
  for (frame = 1; frame <= 3; ++frame) {
    engine().RunFrames(1);
  }
  EXPECT_EQ(completedInFrame, 2) << "one frame of delay, then the next pump";
  EXPECT_EQ(request.GetResponseHeader("Server"), "fake");
}

TEST_F(PlatformInEngineTest, TheDeviceIdentifierIsTheSameInTwoEngineRunsOnOneDataRoot) {
  const std::string first = DeviceInfo::uniqueId();
  Restart();  // the process ends: nothing in memory survives
  EXPECT_EQ(DeviceInfo::uniqueId(), first);
}

}  // namespace
}  // namespace engine
