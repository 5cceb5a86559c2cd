#pragma once

#include <cstdint>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class RectTransform;

// Overlay: over everything on the screen, in screen pixels. Camera: a plane `planeDistance`
// in front of `worldCamera`, filling its view, drawn by that camera only (without a camera it
// is an overlay). WorldSpace: where its rect transform puts it, drawn by every camera.
enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree: it sizes its rect transform to the screen (for the screen modes) and
// draws the graphics below it in hierarchy order, each over the ones before it; the canvases
// themselves sort by sorting layer and sortingOrder. A canvas below another canvas is part of
// the outer one's tree and draws nothing of its own.
//
// Rects are laid out lazily when read; every canvas is laid out before the event system and
// before the render phase, and UpdateLayoutNow or ForceUpdateCanvases does it at once.
class Canvas : public Renderer {
  ENGINE_COMPONENT(Canvas, "Engine.UI.Canvas");

 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;
  static void Describe(TypeBuilder<Canvas>& b);

  RenderMode renderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode) { _renderMode = mode; }
  Camera* worldCamera() const { return _worldCamera.get(); }
  void SetWorldCamera(Camera* camera) { _worldCamera = Ref<Camera>(camera); }
  float planeDistance() const { return _planeDistance; }
  void SetPlaneDistance(float distance) { _planeDistance = distance; }
  // Screen pixels per canvas unit in the screen modes (a canvas scaler sets it).
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor);

  // No canvas above it.
  bool isRootCanvas() const;
  // The outermost canvas this one belongs to (itself for a root).
  Canvas& rootCanvas() const;
  // The screen-mode canvas drawn as an overlay (Overlay, or Camera without a camera; also a mode
  // from content that is none of the three).
  bool isOverlay() const;
  // The camera whose screen points this canvas answers to; nullptr for an overlay.
  Camera* eventCamera() const;

  RectTransform& rectTransform() const;
  // Where a screen point lies on the canvas's plane, in world space: the point itself for an
  // overlay, else where the event camera's ray meets the plane (`distance` along the ray).
  // False when no camera sees the canvas or the ray misses the plane.
  bool ScreenPointToWorld(Vec2 screen, Vec3& world, float& distance) const;

  // Places the canvas for its mode and lays out every rect below it now.
  void UpdateLayoutNow();
  // Every enabled root canvas, now.
  static void ForceUpdateCanvases();

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;
  bool IsDrawnBy(const Camera& camera) const override;

 protected:
  const Material& defaultMaterial() const override;

 private:
  friend class CanvasRaycaster;
  void Awake();
  void OnEnable();
  void OnDisable();
  void PlaceForScreen();

  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> _worldCamera;
  float _planeDistance = 100.0f;
  float _scaleFactor = 1.0f;
  StableListTicket _canvasTicket;

  // What the last layout was made from; a layout from the same is skipped.
  struct LayoutStamp {
    std::uint64_t structure = 0;
    std::uint64_t activation = 0;
    std::uint64_t fields = 0;
    std::uint64_t layout = 0;
    Rect outer;
    bool valid = false;
  };
  LayoutStamp _laidOut;
};

}  // namespace engine
