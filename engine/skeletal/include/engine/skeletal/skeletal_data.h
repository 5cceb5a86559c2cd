#pragma once

// The skeletal animation stand-in's data: what a skeleton file says about its animations (names,
// lengths and timed events), its skins, the box it fills and the materials of its atlas pages.
// There are no bones: a skeleton draws as its bounds with its first atlas material.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"

namespace engine {

class Material;

// An event keyed on an animation's timeline, with the values content gives it.
struct SkeletalEventData {
  std::string name;
  float time = 0.0f;  // seconds into the animation
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;

  bool operator==(const SkeletalEventData&) const = default;
};

struct SkeletalAnimationData {
  std::string name;
  float duration = 0.0f;                  // seconds
  std::vector<SkeletalEventData> events;  // in time order

  bool operator==(const SkeletalAnimationData&) const = default;
};

// A skeleton file as read, before its material addresses are resolved.
struct SkeletalDataDesc {
  std::vector<SkeletalAnimationData> animations;
  std::vector<std::string> skins;
  Rect bounds;                              // in the skeleton's units, from its origin
  std::vector<std::string> atlasMaterials;  // asset addresses, primary first
  float defaultMix = 0.0f;  // seconds an animation mixes into the next unless told otherwise
};

class SkeletalData : public Object {
 public:
  SkeletalData() = default;
  // The description with its materials found by address; an address that finds nothing leaves
  // a missing material (logged).
  static std::unique_ptr<SkeletalData> Create(
      const SkeletalDataDesc& desc, FunctionRef<Material*(std::string_view address)> findMaterial,
      std::string name);

  std::string_view typeName() const override { return "SkeletalData"; }

  const std::vector<SkeletalAnimationData>& animations() const { return _animations; }
  void SetAnimations(std::vector<SkeletalAnimationData> animations);
  // nullptr when there is none of that name.
  const SkeletalAnimationData* FindAnimation(std::string_view name) const;

  const std::vector<std::string>& skins() const { return _skins; }
  void SetSkins(std::vector<std::string> skins) { _skins = std::move(skins); }
  const Rect& bounds() const { return _bounds; }
  void SetBounds(const Rect& bounds) { _bounds = bounds; }
  float defaultMix() const { return _defaultMix; }
  void SetDefaultMix(float seconds) { _defaultMix = seconds; }

  // The atlas pages' materials; the first is the primary one, which the skeleton draws with.
  std::vector<Material*> atlasMaterials() const;
  void SetAtlasMaterials(std::vector<Material*> materials);
  Material* primaryMaterial() const;

 private:
  std::vector<SkeletalAnimationData> _animations;
  std::vector<std::string> _skins;
  Rect _bounds;
  float _defaultMix = 0.0f;
  std::vector<Ref<Material>> _atlasMaterials;
};

}  // namespace engine
