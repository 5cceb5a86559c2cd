#include "engine/testing/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::testing {

VirtualDisplay::VirtualDisplay(int width, int height) {
  if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
    _name = display;
    _available = true;
    return;
  }
  Start(width, height);
}

void VirtualDisplay::Start(int width, int height) {
  std::array<int, 2> pipe{};
  std::array<int, 2> failure{};  // the child's errno when Xvfb could not be run; closed on exec
  if (::pipe(pipe.data()) != 0 || ::pipe2(failure.data(), O_CLOEXEC) != 0) {
    _reason = std::string("no pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
  // Xvfb writes the number of the display it took to -displayfd once it accepts connections.
  std::vector<std::string> arguments = {
      "Xvfb",      "-displayfd", std::to_string(pipe[1]),
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Forked by hand rather than spawned: the kernel stops Xvfb when the test process ends, so a
  // test that crashes, or is killed for taking too long, leaves no display server behind. Only
  // async-signal-safe calls between the fork and the exec.
  const pid_t parent = ::getpid();
  _server = ::fork();
  if (_server == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == parent) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execvp("Xvfb", argv.data());
    }
    const int error = errno;
    static_cast<void>(::write(failure[1], &error, sizeof error));
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(pipe[1]);
  ::close(failure[1]);
  int spawned = 0;
  if (_server < 0) {
    spawned = forkError;
  } else {
    ssize_t got = 0;
    do {
      got = ::read(failure[0], &spawned, sizeof spawned);
    } while (got < 0 && errno == EINTR);
    if (got == sizeof spawned) {
      ::waitpid(_server, nullptr, 0);
    } else {
      spawned = 0;  // the exec closed the pipe: Xvfb runs
    }
  }
  ::close(failure[0]);
  if (spawned != 0) {
    ::close(pipe[0]);
    _server = 0;
    _reason = spawned == ENOENT
                  ? "Xvfb is not installed (Debian package xvfb)"
                  : std::string("Xvfb could not be started: ") + std::strerror(spawned);
    return;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{pipe[0], POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(pipe[0], &c, 1) != 1) break;  // Xvfb ended without a display
    if (c == '\n') break;
    number.push_back(c);
  }
  ::close(pipe[0]);
  if (number.empty()) {
    _reason = "Xvfb started but gave no display";
    return;
  }
  _name = ":" + number;
  ::setenv("DISPLAY", _name.c_str(), 1);
  _available = true;
}

VirtualDisplay::~VirtualDisplay() {
  if (_server == 0) return;
  ::kill(_server, SIGTERM);
  int status = 0;
  ::waitpid(_server, &status, 0);
  if (_available) ::unsetenv("DISPLAY");
}

}  // namespace engine::testing
