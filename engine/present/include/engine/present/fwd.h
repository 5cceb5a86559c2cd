#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class FramePacer;
struct PictureRect;
class RealTimeLoop;
class SdlWindow;
class Window;
class WindowEvents;
struct WindowOptions;
struct WindowPicture;

}  // namespace engine
