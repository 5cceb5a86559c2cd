/*
 * Draws a stretch of a spline as a textured ribbon. After each update the spline is copied into a
 * geometry, the builder turns that into vertices in a cache, and the cache is applied to the mesh
 * filter's mesh. The texture takes a separate path: a will-render callback, joined while the
 * component is enabled, puts it in the renderer's property block.
 */
#include "toolkit/tracing/spline_sliced_mesh.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/range_float.h"

namespace Zarn::Game::LearnWrite {

void SplineSlicedMesh::Describe(engine::TypeBuilder<SplineSlicedMesh>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_spline", &SplineSlicedMesh::_spline)
      .field("_sprite", &SplineSlicedMesh::_sprite)
      .field("_color", &SplineSlicedMesh::_color)
      .field("_spriteScale", &SplineSlicedMesh::_spriteScale)
      .field("_width", &SplineSlicedMesh::_width)
      .field("_startAmount", &SplineSlicedMesh::_startAmount)
      .field("_finishAmount", &SplineSlicedMesh::_finishAmount)
      .onAfterDeserialize(&SplineSlicedMesh::OnAfterDeserialize);
}

void SplineSlicedMesh::OnAfterDeserialize() {
  // Loaded values land in the fields directly, so they go through the setters to be clamped to [0,
  // 1].
  SetStartAmount(_startAmount);
  SetFinishAmount(_finishAmount);
}

// Copies the settings only. The mesh filter, renderer, geometry and cache are left to their
// defaults, so the copy finds its own components instead of writing into the other's mesh.
SplineSlicedMesh::SplineSlicedMesh(const SplineSlicedMesh& other)
    : engine::Behaviour(other),
      _spline(other._spline),
      _sprite(other._sprite),
      _color(other._color),
      _spriteScale(other._spriteScale),
      _width(other._width),
      _startAmount(other._startAmount),
      _finishAmount(other._finishAmount) {}

void SplineSlicedMesh::SetFinishAmount(float amount) {
  _finishAmount = engine::Mathf::Clamp01(amount);
}

void SplineSlicedMesh::SetStartAmount(float amount) {
  _startAmount = engine::Mathf::Clamp01(amount);
}

engine::Mesh* SplineSlicedMesh::GetMesh() {
  // The setup runs once a filter is found; without one the result is null and the next call looks
  // again.
  if (!_meshFilter) {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (filter == nullptr) return nullptr;
    _meshFilter = filter;
    filter->SetSharedMesh(nullptr);  // the filter's own mesh starts empty
    engine::Mesh& mesh = filter->mesh();
    if (const Splines::ZarnSpline* spline = _spline.get())
      mesh.SetName(spline->sceneObject().name());
    mesh.MarkDynamic();
  }
  engine::MeshFilter* filter = _meshFilter.get();
  return filter != nullptr ? &filter->mesh() : nullptr;
}

engine::MeshRenderer* SplineSlicedMesh::GetRenderer() {
  if (!_renderer) _renderer = GetComponent<engine::MeshRenderer>();
  return _renderer.get();
}

void SplineSlicedMesh::OnEnable() {
  if (engine::MeshRenderer* renderer = GetRenderer()) {
    _willRender = engine::WillRenderObject::Join(*this, *renderer);
  }
}

void SplineSlicedMesh::OnDisable() { engine::WillRenderObject::Leave(_willRender); }

void SplineSlicedMesh::AfterUpdate() {
  const Splines::ZarnSpline* spline = _spline.get();
  if (spline == nullptr) return;
  spline->CopyTo(_splineGeometry);
  const engine::Sprite* sprite = _sprite.get();
  if (sprite == nullptr) {
    LogOnce("no sprite is set; nothing is drawn");
    // An emptied cache is still applied below, which removes a stroke drawn earlier. A failed
    // Build leaves the cache empty too.
    _zarnMesh.Clear();
  } else if (!_meshBuilder.Build(_splineGeometry, _zarnMesh, *sprite, {_startAmount, _finishAmount},
                                 _color, _width, _spriteScale)) {
    LogOnce("the stroke has more than " + std::to_string(SplineSlicedMeshBuilder::kMaxSamples) +
            " samples (segments x (detail + 1)); nothing is drawn");
  }
  if (engine::Mesh* mesh = GetMesh()) _zarnMesh.Apply(*mesh);
}

void SplineSlicedMesh::LogOnce(const std::string& problem) {
  // One flag covers both problems, so a component logs at most one of them, once, though the check
  // runs every frame.
  if (_problemLogged) return;
  _problemLogged = true;
  engine::Log::Error("SplineSlicedMesh '" + name() + "': " + problem);
}

void SplineSlicedMesh::OnWillRenderObject() {
  engine::MeshRenderer* renderer = GetRenderer();
  const engine::Sprite* sprite = _sprite.get();
  if (renderer == nullptr || sprite == nullptr) return;
  // The block is read first so that properties already on the renderer survive the write back.
  renderer->GetPropertyBlock(_materialPropertyBlock);
  _materialPropertyBlock.SetTexture(kMainTexture, sprite->texture());
  renderer->SetPropertyBlock(_materialPropertyBlock);
}

}  // namespace Zarn::Game::LearnWrite
