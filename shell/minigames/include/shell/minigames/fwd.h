#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers {
class MinigamesControllerBase;
class MinigamesController;
class MinigameLauncher;
}  // namespace TuffinWickley::Controllers
