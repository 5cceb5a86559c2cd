#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// The graphics module: shaders (the engine's own registered at install), sorting layers, the
// renderers and cameras, render targets and the render phase. In the render phase, trails take
// their points, then the cameras render in depth order (those without a target only while the
// screen is captured), then idle temporaries are freed. It adds the "Texture" and "Material"
// loaders to the asset system, which must be installed first (graphics_assets.h).
class GraphicsModule {
 public:
  static void Install(Engine& engine);
};

// Registers the graphics components (Engine.Camera, Engine.SpriteRenderer, Engine.MeshFilter,
// Engine.MeshRenderer, Engine.LineRenderer, Engine.TrailRenderer, Engine.SortingGroup,
// Engine.SpriteMask) and the content records of images, materials and meshes.
void RegisterEngineGraphicsTypes(TypeRegistry& registry);

}  // namespace engine
