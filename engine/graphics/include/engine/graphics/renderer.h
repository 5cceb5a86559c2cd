#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/material_properties.h"
#include "engine/math/bounds.h"

namespace engine {

class Camera;
class DrawSink;
class TypeRegistry;

// Base of everything a camera draws. A renderer takes part in rendering while it is enabled on
// an active object: it joins the engine's list of renderers then, so no frame searches the scene
// for them.
//
// Draw order, for the cameras that see it (see Camera): sorting layer, then sorting-group order
// and the order within the group, then distance from the camera (back to front), then creation.
class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  // The sorting layer by name ("Default" unless set); an unknown name draws on Default.
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingLayerID() const;
  void SetSortingLayerID(int id);
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // The materials the renderer draws with, one per sub-mesh; the first is the material.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(std::span<Material* const> materials);
  int materialCount() const { return static_cast<int>(_materials.size()); }

  // The renderer's own copy of its first material, made on first access from the shared one
  // (or from the renderer's default) and then used by the renderer. The renderer owns the copy
  // and destroys it with itself.
  Material& material();

  // Values that override the materials' for this renderer only; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return !_block.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  // The world-space box around what the renderer draws.
  virtual Bounds bounds() const = 0;
  // Adds the renderer's triangles for a camera.
  virtual void Draw(DrawSink& sink) const = 0;
  // Whether the renderer writes the stencil of sprite masks (drawn before everything else).
  virtual bool isMask() const { return false; }
  // Whether `camera` draws the renderer when it sees it. Renderers drawn only by their own camera
  // (a canvas in front of one) or by no camera at all (a screen overlay) say no to the others.
  virtual bool IsDrawnBy(const Camera& camera) const {
    (void)camera;
    return true;
  }

  // The material draw `index` uses: the shared one, or the renderer's default when none is set.
  const Material& DrawMaterial(int index) const;

 protected:
  Renderer() = default;
  // The copy draws with the same shared materials; an own material is copied for it.
  Renderer(const Renderer& other);

  // Join and leave the render list; subclasses that declare their own call these.
  void OnEnable();
  void OnDisable();

  // The engine's material for renderers without one (Engine/Sprite unless overridden).
  virtual const Material& defaultMaterial() const;

  template <class T>
  static void DescribeSorting(T& builder) {
    builder.field("sortingLayerName", &Renderer::_sortingLayerName)
        .field("sortingOrder", &Renderer::_sortingOrder);
  }
  // The shared materials, as content sets them ({"$asset": "materials/paper"} each).
  template <class T>
  static void DescribeMaterials(T& builder) {
    builder.field("materials", &Renderer::_materials);
  }

 private:
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  std::vector<Ref<Material>> _materials;
  std::unique_ptr<Material> _ownMaterial;
  MaterialPropertyBlock _block;
  StableListTicket _renderTicket;
};

}  // namespace engine
