#include "engine/graphics/renderer.h"

#include "engine/graphics/sorting_layer.h"
#include "graphics_state.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_),
      materials_(other.materials_),
      block_(other.block_) {
  if (other.ownMaterial_ != nullptr) {
    ownMaterial_ = std::make_unique<Material>(*other.ownMaterial_);
    materials_.at(0) = ownMaterial_.get();
  }
}

Renderer::~Renderer() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->renderers.Remove(renderTicket_);
}

void Renderer::OnEnable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) {
    if (!state->renderers.Contains(renderTicket_)) renderTicket_ = state->renderers.Add(this);
  }
}

void Renderer::OnDisable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) state->renderers.Remove(renderTicket_);
}

int Renderer::sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName_); }

void Renderer::SetSortingLayerID(int id) {
  const std::string_view name = SortingLayer::IDToName(id);
  sortingLayerName_ = name.empty() ? std::string("Default") : std::string(name);
}

Material* Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.emplace_back(material);
  } else {
    materials_.front() = material;
  }
  if (ownMaterial_ != nullptr && material != ownMaterial_.get()) ownMaterial_.reset();
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> list;
  list.reserve(materials_.size());
  for (const Ref<Material>& material : materials_) list.push_back(material.get());
  return list;
}

void Renderer::SetSharedMaterials(std::span<Material* const> materials) {
  materials_.assign(materials.begin(), materials.end());
  if (ownMaterial_ != nullptr &&
      (materials_.empty() || materials_.front().get() != ownMaterial_.get())) {
    ownMaterial_.reset();
  }
}

Material& Renderer::material() {
  if (ownMaterial_ != nullptr && sharedMaterial() == ownMaterial_.get()) return *ownMaterial_;
  auto copy = std::make_unique<Material>(DrawMaterial(0));
  copy->SetName(copy->name() + " (Instance)");
  Material& made = *copy;
  SetSharedMaterial(&made);
  ownMaterial_ = std::move(copy);
  return made;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

const Material& Renderer::DrawMaterial(int index) const {
  if (index >= 0 && index < materialCount()) {
    if (const Material* material = materials_[static_cast<std::size_t>(index)].get()) {
      return *material;
    }
  }
  return defaultMaterial();
}

const Material& Renderer::defaultMaterial() const { return *detail::Graphics().spriteMaterial; }

}  // namespace engine
