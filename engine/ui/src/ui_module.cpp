/*
 * Connects the UI to the engine: it creates the shared UI state, hooks canvas layout and overlay
 * drawing into the frame, and registers the UI types for reflection. The frame handlers are plain
 * functions without captured data, so DrawOverlays reaches the state through the engine context.
 * Install creates that state before it adds the handlers that rely on it.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/engine_context.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_raycaster.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/persistent_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/toggle.h"
#include "ui_state.h"

namespace engine {

namespace detail {

// For code that may run without an engine context, such as RectTransform's destructor; callers
// must handle null.
UiState* FindUi() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<UiState>() : nullptr;
}

UiState& Ui() { return EngineContext::Required().Get<UiState>(); }

}  // namespace detail

namespace {

void LayOutCanvases() { Canvas::ForceUpdateCanvases(); }

void DrawOverlays() {
  // Without an active capture there is nothing to draw onto, so the canvases aren't even gathered.
  if (!ScreenCapture::active()) return;
  detail::UiState& state = detail::Ui();
  state.overlays.clear();
  state.canvases.ForEach([&state](Canvas* canvas) {
    if (!canvas->isMarkedForDestroy() && canvas->isOverlay() && canvas->isRootCanvas()) {
      state.overlays.push_back(canvas);
    }
  });
  // Stable, so canvases equal in layer and order keep the order ForEach gave them. The layer
  // decides first: layer value 0 with order 9 comes before layer value 1 with order 2.
  std::stable_sort(state.overlays.begin(), state.overlays.end(),
                   [](const Canvas* a, const Canvas* b) {
                     const int layerA = SortingLayer::GetLayerValueFromName(a->sortingLayerName());
                     const int layerB = SortingLayer::GetLayerValueFromName(b->sortingLayerName());
                     if (layerA != layerB) return layerA < layerB;
                     return a->sortingOrder() < b->sortingOrder();
                   });
  state.overlayRenderers.assign(state.overlays.begin(), state.overlays.end());
  ScreenCapture::DrawOverlay(state.overlayRenderers);
}

}  // namespace

void UiModule::Install(Engine& engine) {
  detail::UiState& state = engine.context().Emplace<detail::UiState>();
  state.defaultMaterial = std::make_unique<Material>(*Shader::Find(BuiltinShaders::kUI));
  // Layout is hooked into both phases, so changes made after one are picked up by the next.
  engine.AddPhaseHandler(FramePhase::EventSystem, &LayOutCanvases, -1);
  engine.AddPhaseHandler(FramePhase::Render, &LayOutCanvases, -1);
  engine.AddPhaseHandler(FramePhase::Render, &DrawOverlays);
}

void RegisterEngineUiTypes(TypeRegistry& registry) {
  // Graphic comes before TextLabel and TextureImage, and Selectable before Toggle and TextField,
  // so these bases precede the types that name them.
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasScaler>();
  registry.Register<CanvasGroup>();
  registry.Register<CanvasRaycaster>();
  registry.Register<Graphic>();
  registry.Register<Image>();
  registry.Register<TextureImage>();
  registry.Register<TextLabel>();
  registry.Register<Mask>();
  registry.Register<PersistentCall>();
  registry.Register<PersistentEvent>();
  registry.Register<Selectable>();
  registry.Register<Button>();
  registry.Register<Toggle>();
  registry.Register<TextField>();
  registry.Register<ScrollView>();
  registry.Register<RectClip>();
}

}  // namespace engine
