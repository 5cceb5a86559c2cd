#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Camera;
class SpriteRenderer;
class Screen;
struct Frustum;

}  // namespace engine
