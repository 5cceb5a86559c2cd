/*
 * Applies a label's pending translation to one material slot of a mesh renderer. Both handlers
 * take the same path: PendingName gives the object's name, TakeMaterials fetches the materials and
 * checks the slot, then the named object is looked up through the label and the list is handed
 * back to the renderer. They differ in whether the slot's material is replaced or its texture
 * changed.
 */
#include "framework/services/components/localization/mesh_renderer_material_localization.h"

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Localization {
namespace detail {

engine::MeshRenderer* MeshRendererLocalizationBase::Mesh() {
  // An empty reference is looked up again on the next call, so a renderer added later is still
  // found.
  if (!_mesh) _mesh = GetComponent<engine::MeshRenderer>();
  return _mesh.get();
}

engine::LocalizedLabel* MeshRendererLocalizationBase::Localize() {
  if (!_localize) _localize = GetComponent<engine::LocalizedLabel>();
  return _localize.get();
}

// A non-empty result also guarantees that both the label and the renderer were found, which the
// handlers rely on when they use Mesh() and Localize() without a null check.
std::string MeshRendererLocalizationBase::PendingName() {
  engine::LocalizedLabel* localize = Localize();
  if (localize == nullptr || Mesh() == nullptr) return {};
  const std::optional<std::string>& pending = localize->pendingText();
  return pending ? *pending : std::string();
}

bool MeshRendererLocalizationBase::TakeMaterials(std::vector<engine::Material*>& materials,
                                                 std::string_view component) {
  // Mesh() is dereferenced unchecked, so call this only after PendingName gave a name.
  materials = Mesh()->sharedMaterials();
  // With two materials, slots 0 and 1 pass, while -1 and 2 are logged and refused.
  if (_targetMaterialIndex >= 0 &&
      static_cast<std::size_t>(_targetMaterialIndex) < materials.size()) {
    return true;
  }
  engine::Log::Error(std::string(component) + " on '" + sceneObject().name() + "': material slot " +
                     std::to_string(_targetMaterialIndex) + " is not one of the renderer's " +
                     std::to_string(materials.size()));
  return false;
}

}  // namespace detail

void MeshRendererMaterialLocalization::Describe(
    engine::TypeBuilder<MeshRendererMaterialLocalization>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_targetMaterialIndex", &MeshRendererMaterialLocalization::_targetMaterialIndex);
}

void MeshRendererMaterialLocalization::OnModifyLocalization() {
  const std::string name = PendingName();
  std::vector<engine::Material*> materials;
  // The order matters: an empty name stops here before TakeMaterials touches the renderer or logs
  // a bad slot.
  if (name.empty() || !TakeMaterials(materials, "MeshRendererMaterialLocalization")) return;
  materials[static_cast<std::size_t>(_targetMaterialIndex)] =
      Localize()->FindObject<engine::Material>(name);
  // The list is a local copy, so the new slot takes effect only once it is set back.
  Mesh()->SetSharedMaterials(materials);
}

void MeshRendererMaterialTextureLocalization::Describe(
    engine::TypeBuilder<MeshRendererMaterialTextureLocalization>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_targetMaterialIndex",
             &MeshRendererMaterialTextureLocalization::_targetMaterialIndex);
}

void MeshRendererMaterialTextureLocalization::OnModifyLocalization() {
  const std::string name = PendingName();
  std::vector<engine::Material*> materials;
  if (name.empty() || !TakeMaterials(materials, "MeshRendererMaterialTextureLocalization")) {
    return;
  }
  engine::Material* material = materials[static_cast<std::size_t>(_targetMaterialIndex)];
  // An empty slot has no material to change and is skipped.
  if (material != nullptr) material->SetMainTexture(Localize()->FindObject<engine::Texture>(name));
  Mesh()->SetSharedMaterials(materials);
}

}  // namespace Zarn::Localization
