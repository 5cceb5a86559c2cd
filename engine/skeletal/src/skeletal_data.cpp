/*
 * Builds the shared skeleton data from a parsed description and answers lookups on it. Create runs
 * each part through the same setters other code may call, so events end up in time order whichever
 * way animations arrive.
 */
#include "engine/skeletal/skeletal_data.h"

#include <algorithm>

#include "engine/graphics/material.h"
#include "engine/log/log.h"

namespace engine {

std::unique_ptr<SkeletalData> SkeletalData::Create(
    const SkeletalDataDesc& desc, FunctionRef<Material*(std::string_view address)> findMaterial,
    std::string name) {
  auto data = std::make_unique<SkeletalData>();
  data->SetName(std::move(name));
  data->SetAnimations(desc.animations);
  data->SetSkins(desc.skins);
  data->SetBounds(desc.bounds);
  data->SetDefaultMix(desc.defaultMix);
  std::vector<Material*> materials;
  for (const std::string& address : desc.atlasMaterials) {
    Material* material = findMaterial(address);
    // The null still takes its place in the list, so later pages keep their index. A missing first
    // page therefore gives a null primary material, not the second page's.
    if (material == nullptr) {
      Log::Error("Skeleton '" + data->name() + "': no material at '" + address + "'");
    }
    materials.push_back(material);
  }
  data->SetAtlasMaterials(std::move(materials));
  return data;
}

void SkeletalData::SetAnimations(std::vector<SkeletalAnimationData> animations) {
  for (SkeletalAnimationData& animation : animations) {
    // The stable sort keeps events of equal time in their given order: a at 0.5, b at 0.2 and c at
    // 0.5 become b, a, c.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  _animations = std::move(animations);
}

// The result points into _animations, so it is valid only until SetAnimations replaces the list.
const SkeletalAnimationData* SkeletalData::FindAnimation(std::string_view name) const {
  for (const SkeletalAnimationData& animation : _animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

std::vector<Material*> SkeletalData::atlasMaterials() const {
  std::vector<Material*> materials;
  materials.reserve(_atlasMaterials.size());
  for (const Ref<Material>& material : _atlasMaterials) materials.push_back(material.get());
  return materials;
}

void SkeletalData::SetAtlasMaterials(std::vector<Material*> materials) {
  _atlasMaterials.assign(materials.begin(), materials.end());
}

Material* SkeletalData::primaryMaterial() const {
  return _atlasMaterials.empty() ? nullptr : _atlasMaterials.front().get();
}

}  // namespace engine
