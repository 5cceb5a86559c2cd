/*
 * Declares the reflected types that the fuzzed text is read into, and the template text its
 * references can reach. The Describe functions bind field names in content to members, so a field
 * left out of them is not covered. RegisterTypes has to run before kPartTemplate is read, because
 * that text names Fuzz.Part. Renaming a type or field here also means changing the template and
 * any seed that uses the name.
 */
#pragma once

// Types for the content reader's fuzz target and for the test that keeps its seed corpus
// readable: a configuration asset and a component with a field of every kind content can set.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"

namespace engine::content_fuzz {

enum class Shade : std::int8_t { Light = 0, Dark = 1 };

// Not registered by itself: it is reached as a field of Settings and Part, and as the element of
// Settings::list, which puts a vector inside a vector.
struct Nested {
  int count = 0;
  std::vector<float> weights;
  AssetReference next;
  static void Describe(TypeBuilder<Nested>& b) {
    b.name("Fuzz.Nested")
        .field("count", &Nested::count)
        .field("weights", &Nested::weights)
        .field("next", &Nested::next);
  }
};

class Settings : public Object {
 public:
  // Describe below sets no name, unlike those of Nested and Part, so the type's name is given here
  // alone.
  static constexpr std::string_view kTypeName = "Fuzz.Settings";
  static void Describe(TypeBuilder<Settings>& b) {
    b.field("flag", &Settings::flag)
        .field("big", &Settings::big)
        .field("ratio", &Settings::ratio)
        .field("label", &Settings::label)
        .field("shade", &Settings::shade)
        .field("nested", &Settings::nested)
        .field("list", &Settings::list)
        .field("other", &Settings::other)
        .field("levels", &Settings::levels);
  }
  bool flag = false;
  std::int64_t big = 0;
  double ratio = 0.0;
  std::string label;
  Shade shade = Shade::Light;
  Nested nested;
  std::vector<Nested> list;
  // The fuzz fixture resolves "settings/base" to one Settings it keeps for the whole run, so the
  // assets read from different inputs may point at the same object.
  Ref<Settings> other;
  std::vector<AssetReference> levels;
};

class Part : public Behaviour {
  // The same name stands here, in Describe and in kPartTemplate; keep the three equal.
  ENGINE_COMPONENT(Part, "Fuzz.Part");

 public:
  static void Describe(TypeBuilder<Part>& b) {
    b.name("Fuzz.Part")
        .field("speed", &Part::speed)
        .field("offset", &Part::offset)
        .field("at", &Part::at)
        .field("span", &Part::span)
        .field("turn", &Part::turn)
        .field("tint", &Part::tint)
        .field("mark", &Part::mark)
        .field("area", &Part::area)
        .field("box", &Part::box)
        .field("pair", &Part::pair)
        .field("peer", &Part::peer)
        .field("owner", &Part::owner)
        .field("places", &Part::places)
        .field("settings", &Part::settings)
        .field("nested", &Part::nested)
        .field("mask", &Part::mask);
  }
  float speed = 0.0f;
  Vec2 offset{};
  Vec3 at{};
  Vec4 span{};
  // Starts as the identity because an all-zero quaternion is not a rotation.
  Quat turn = Quat::identity;
  Color tint{};
  Color32 mark{};
  Rect area{};
  Bounds box{};
  // A sequence of fixed length, beside vectors that take as many elements as the text holds.
  std::array<int, 2> pair{};
  // In kPartTemplate this points at object 1, the object that holds the component, so the template
  // covers a reference back into its own tree.
  Ref<Part> peer;
  Ref<SceneObject> owner;
  std::vector<Ref<Transform>> places;
  Ref<Settings> settings;
  Nested nested;
  LayerMask mask;
};

inline void RegisterTypes(TypeRegistry& registry) {
  registry.Register<Settings>();
  registry.Register<Part>();
}

// The assets the fuzzed files may name: "settings/base" (a Settings) and "prefabs/part" (a
// template made from this text).
inline constexpr const char* kPartTemplate =
    R"({"objects": [{"id": 1, "name": "Part", "components": [{"type": "Fuzz.Part",
        "fields": {"peer": {"$id": 1, "component": "Fuzz.Part"}}}],
        "children": [{"name": "Child", "components": [{"type": "Fuzz.Part"}]}]}]})";

}  // namespace engine::content_fuzz
