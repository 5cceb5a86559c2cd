/*
 * Keeps a renderer's materials, property block and sorting values, and lists it with the graphics
 * state while it is enabled. Material slots refer to shared materials, except that slot 0 may
 * point at a private copy owned by this renderer. The setters keep the two in step: once slot 0
 * points elsewhere, the private copy is dropped.
 */
#include "engine/graphics/renderer.h"

#include "engine/graphics/sorting_layer.h"
#include "graphics_state.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      _sortingLayerName(other._sortingLayerName),
      _sortingOrder(other._sortingOrder),
      _materials(other._materials),
      _block(other._block) {
  if (other._ownMaterial != nullptr) {
    // The base list was copied with slot 0 still pointing at the other renderer's private
    // material. This one needs its own copy, or it would share edits and depend on the other's
    // lifetime.
    _ownMaterial = std::make_unique<Material>(*other._ownMaterial);
    _materials.at(0) = _ownMaterial.get();
  }
}

Renderer::~Renderer() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->renderers.Remove(_renderTicket);
}

void Renderer::OnEnable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) {
    // The ticket check keeps a repeated enable from listing the renderer twice.
    if (!state->renderers.Contains(_renderTicket)) _renderTicket = state->renderers.Add(this);
  }
}

void Renderer::OnDisable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->renderers.Remove(_renderTicket);
}

int Renderer::sortingLayerID() const { return SortingLayer::NameToID(_sortingLayerName); }

void Renderer::SetSortingLayerID(int id) {
  const std::string_view name = SortingLayer::IDToName(id);
  _sortingLayerName = name.empty() ? std::string("Default") : std::string(name);
}

Material* Renderer::sharedMaterial() const {
  return _materials.empty() ? nullptr : _materials.front().get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (_materials.empty()) {
    _materials.emplace_back(material);
  } else {
    _materials.front() = material;
  }
  // Runs after the slot has changed, so slot 0 does not refer to a freed material. Passing the
  // private copy itself keeps it.
  if (_ownMaterial != nullptr && material != _ownMaterial.get()) _ownMaterial.reset();
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> list;
  list.reserve(_materials.size());
  for (const Ref<Material>& material : _materials) list.push_back(material.get());
  return list;
}

void Renderer::SetSharedMaterials(std::span<Material* const> materials) {
  _materials.assign(materials.begin(), materials.end());
  if (_ownMaterial != nullptr &&
      (_materials.empty() || _materials.front().get() != _ownMaterial.get())) {
    _ownMaterial.reset();
  }
}

// The first call clones whatever slot 0 draws with, the default material included, so edits leave
// the shared one alone; "Wood" becomes "Wood (Instance)". Later calls return the same clone until
// slot 0 is set to something else.
Material& Renderer::material() {
  if (_ownMaterial != nullptr && sharedMaterial() == _ownMaterial.get()) return *_ownMaterial;
  auto copy = std::make_unique<Material>(DrawMaterial(0));
  copy->SetName(copy->name() + " (Instance)");
  Material& made = *copy;
  SetSharedMaterial(&made);
  _ownMaterial = std::move(copy);
  return made;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }

// An index out of range or an empty slot yields the default material, so callers need no null
// check.
const Material& Renderer::DrawMaterial(int index) const {
  if (index >= 0 && index < materialCount()) {
    if (const Material* material = _materials[static_cast<std::size_t>(index)].get()) {
      return *material;
    }
  }
  return defaultMaterial();
}

const Material& Renderer::defaultMaterial() const { return *detail::Graphics().spriteMaterial; }

}  // namespace engine
