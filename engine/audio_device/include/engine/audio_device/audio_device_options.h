#pragma once

// How the sound device is opened.

namespace engine {

struct AudioDeviceOptions {
  int frequency = 48000;  // frames a second; the device converts when it runs at another rate
  // The most sound queued ahead of the device: the longest the game's sound can lag behind it.
  double queueSeconds = 0.1;
  // What must be queued before the device starts playing, and again after it ran dry, so a
  // late frame is one gap and not a stutter. At most queueSeconds.
  double startSeconds = 0.05;
  // Frames the device asks for at a time.
  int deviceFrames = 1024;
};

}  // namespace engine
