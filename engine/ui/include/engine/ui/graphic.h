#pragma once

#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Canvas;
class DrawSink;
class MaterialPropertyBlock;
class RectTransform;
class Texture;

// A corner of a graphic's geometry, in the element's own space (its pivot at (0, 0)).
struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Where a graphic draws while its canvas draws: each run of geometry starts with Begin, and
// every polygon is taken into the canvas, clipped by the masks around the element, faded by the
// canvas groups above it and handed to the camera's draw.
class UiDrawContext {
 public:
  // `texture`, when given, is the run's "_MainTex"; `overrides`, when given, go over the
  // material's values for this run (the graphic's property block).
  void Begin(const Material& material, const Texture* texture,
             const MaterialPropertyBlock* overrides = nullptr);
  // A convex polygon, corners counter-clockwise (at most 8).
  void AddPolygon(std::span<const UiVertex> corners);
  // A rectangle of the element with its texture coordinates.
  void AddQuad(const Rect& local, const Rect& uv, Color color);
  // The element's rectangle as laid out for this draw.
  const Rect& rect() const { return _rect; }

 private:
  friend class Canvas;
  UiDrawContext(DrawSink& sink, const Matrix4x4& canvasToWorld) noexcept
      : _sink(sink), _canvasToWorld(canvasToWorld) {}

  DrawSink& _sink;
  const Matrix4x4& _canvasToWorld;
  Matrix4x4 _elementToCanvas;
  Rect _clip;
  Rect _rect;
  bool _clipped = false;
  float _alpha = 1.0f;
  bool _begun = false;  // the current graphic started a run
  // The run open in the sink: graphics drawing with the same values go on in it.
  const Material* _runMaterial = nullptr;
  const Texture* _runTexture = nullptr;
  const MaterialPropertyBlock* _runOverrides = nullptr;
};

// Anything a canvas draws: a rectangle of the UI with a colour and a material (the engine's UI
// material unless set). A graphic is hit by the pointer where its rectangle is, when it is a hit
// target and nothing around it stops hits.
class Graphic : public Behaviour {
 public:
  static void Describe(TypeBuilder<Graphic>& b);

  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // The set material, or nullptr.
  Material* material() const { return _material.get(); }
  void SetMaterial(Material* material) { _material = Ref<Material>(material); }
  // What it draws with: the set material or the engine's UI material.
  const Material& materialForRendering() const;
  bool hitTarget() const { return _hitTarget; }
  void SetHitTarget(bool hitTarget) { _hitTarget = hitTarget; }

  RectTransform& rectTransform() const;
  // The root canvas it belongs to, or nullptr.
  Canvas* canvas() const;

  // Adds the graphic's geometry.
  virtual void Draw(UiDrawContext& draw) const = 0;
  // Whether a point of the element's own space hits the graphic laid out in `rect`; anywhere
  // inside the rect by default.
  virtual bool HitsLocalPoint(Vec2 local, const Rect& rect) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
  Graphic& operator=(const Graphic&) = delete;

  // Every graphic lays out in a rect transform: one is added when the object has none.
  void Awake();

 private:
  Color _color = Color::white;
  Ref<Material> _material;
  bool _hitTarget = true;
};

}  // namespace engine
