#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers {
class MusicPlayer;
}  // namespace TuffinWickley::Controllers
