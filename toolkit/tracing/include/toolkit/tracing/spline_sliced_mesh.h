#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/material_properties.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/will_render_object.h"
#include "engine/math/color.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/tracing/spline_mesh_cache.h"
#include "toolkit/tracing/spline_sliced_mesh_builder.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// The traced part of a stroke, painted as a ribbon of a nine-slice sprite between startAmount and
// finishAmount of the stroke's global u. The mesh is rebuilt after every frame into a mesh of the
// object's own filter, made once; the renderer draws it with the sprite's texture as "_MainTex".
// The spline is read in its local space: the ribbon's object and the spline share one space.
class SplineSlicedMesh : public engine::Behaviour, public engine::IOnWillRenderObject {
  ENGINE_COMPONENT(SplineSlicedMesh, "Zarn.Game.LearnWrite.SplineSlicedMesh");

 public:
  static constexpr const char* kMainTexture = "_MainTex";

  static void Describe(engine::TypeBuilder<SplineSlicedMesh>& b);

  SplineSlicedMesh() = default;
  // A copy has the same settings and makes its own mesh on its own object's filter.
  SplineSlicedMesh(const SplineSlicedMesh& other);

  engine::Color Color() const { return _color; }
  void SetColor(engine::Color color) { _color = color; }
  float finishAmount() const { return _finishAmount; }
  // Both clamp to [0, 1].
  void SetFinishAmount(float amount);
  float startAmount() const { return _startAmount; }
  void SetStartAmount(float amount);

  // The filter's own mesh, made and named after the spline's object on first use; nullptr
  // without a filter.
  engine::Mesh* GetMesh();
  engine::MeshRenderer* GetRenderer();
  engine::MaterialPropertyBlock& GetPropertyBlock() { return _materialPropertyBlock; }

  void OnWillRenderObject() override;

  // Content and test setup.
  void SetSpline(engine::Ref<Splines::ZarnSpline> spline) { _spline = spline; }
  void SetSprite(engine::Ref<engine::Sprite> sprite) { _sprite = sprite; }
  void SetWidth(float width) { _width = width; }
  void SetSpriteScale(float spriteScale) { _spriteScale = spriteScale; }
  const SplineMeshCache& cache() const { return _zarnMesh; }

 private:
  void OnEnable();
  void OnDisable();
  void AfterUpdate();
  // Loaded amounts are held to [0, 1], as the setters hold them.
  void OnAfterDeserialize();
  // The first content problem is logged; the ribbon stays empty while it lasts.
  void LogOnce(const std::string& problem);

  engine::Ref<Splines::ZarnSpline> _spline;
  engine::Ref<engine::Sprite> _sprite;
  engine::Color _color;
  float _spriteScale = 1.0f;
  float _width = 2.0f;
  float _startAmount = 0.0f;
  float _finishAmount = 1.0f;

  SplineMeshCache _zarnMesh;
  Splines::Core::ZarnSplineGeometry _splineGeometry;
  SplineSlicedMeshBuilder _meshBuilder;
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::MaterialPropertyBlock _materialPropertyBlock;
  engine::StableListTicket _willRender;
  bool _problemLogged = false;
};

}  // namespace Zarn::Game::LearnWrite
