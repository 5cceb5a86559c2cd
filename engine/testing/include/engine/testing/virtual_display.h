#pragma once

// An X display for tests that open windows. With DISPLAY set, that display; otherwise a private
// Xvfb started for the test on a display it picks itself (so parallel tests never share one),
// which DISPLAY names until the object goes and Xvfb is stopped (as it is when the test process
// ends in any other way, a crash included). Without Xvfb installed (Debian's xvfb) there is no
// display and `reason()` says why, for the test to skip with.

#include <string>

#include <sys/types.h>

namespace engine::testing {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1920, int height = 1080);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return _available; }
  // Why there is no display.
  const std::string& reason() const { return _reason; }
  // The display's name (":3"), empty without one.
  const std::string& name() const { return _name; }

 private:
  void Start(int width, int height);

  bool _available = false;
  std::string _reason;
  std::string _name;
  pid_t _server = 0;
};

}  // namespace engine::testing
