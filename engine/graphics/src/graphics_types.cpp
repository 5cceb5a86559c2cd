/*
 * Enters the graphics components and the content structs into a type registry. A new type of
 * either kind needs its own line in this list to be registered along with them.
 */
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_content.h"
#include "engine/graphics/graphics_module.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sorting_group.h"
#include "engine/graphics/sprite_mask.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterEngineGraphicsTypes(TypeRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<SpriteRenderer>();
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<TrailRenderer>();
  registry.Register<SortingGroup>();
  registry.Register<SpriteMask>();
  // Element structs come ahead of their holders: SpriteMeta before ImageMeta, and the four
  // material value structs before MaterialDesc.
  registry.Register<SpriteMeta>();
  registry.Register<ImageMeta>();
  registry.Register<MaterialFloat>();
  registry.Register<MaterialColor>();
  registry.Register<MaterialVector>();
  registry.Register<MaterialTexture>();
  registry.Register<MaterialDesc>();
  registry.Register<MeshDesc>();
}

}  // namespace engine
