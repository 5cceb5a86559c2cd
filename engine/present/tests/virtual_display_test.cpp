// The tests' private X display: a test that dies without cleaning up leaves no Xvfb running.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/testing/virtual_display.h"

namespace engine {
namespace {

TEST(VirtualDisplayTest, TheDisplayEndsWithATestProcessThatDies) {
  if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
    GTEST_SKIP() << "A display exists; no private one is started";
  }
  std::array<int, 2> pipe{};
  ASSERT_EQ(::pipe2(pipe.data(), O_CLOEXEC), 0);  // so Xvfb holds no end of it
  const pid_t test = ::fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // A test process that starts its display and dies at once, its destructors never run.
    ::close(pipe[0]);
    const testing::VirtualDisplay display;
    const std::string name = display.available() ? display.name() : "-" + display.reason();
    static_cast<void>(::write(pipe[1], name.data(), name.size()));
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string name;
  std::array<char, 256> buffer{};
  for (ssize_t got = 0; (got = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
    name.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  ::waitpid(test, nullptr, 0);
  if (name.starts_with("-")) GTEST_SKIP() << "No X display: " << name.substr(1);
  ASSERT_TRUE(name.starts_with(":")) << name;

  // Xvfb takes its socket away as it ends.
  const std::filesystem::path socket = "/tmp/.X11-unix/X" + name.substr(1);
  bool gone = false;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       !gone && std::chrono::steady_clock::now() < deadline;) {
    gone = !std::filesystem::exists(socket);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone) << "Xvfb on " << name << " outlived the test process";
}

}  // namespace
}  // namespace engine
