#include "engine/testing/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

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
  if (::pipe(pipe.data()) != 0) {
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&_server, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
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
