#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class SceneManager;
enum class LoadSceneMode : int;

}  // namespace engine
