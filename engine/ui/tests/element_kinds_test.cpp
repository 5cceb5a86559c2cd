// The canvas walk's table of what each component type is, filled once per type: it must keep
// answering as it grows past its first size.

#include "../src/element_kinds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine::test {
namespace {

using ElementKindsTest = engine::testing::TestEngine;

// Each N gives a type of its own, which is a cheap way to get many component types that are none
// of the kinds the walk knows.
template <int N>
class Probe : public Behaviour {};

// The fold over the comma operator adds one probe for each number in the sequence, in order.
template <int... N>
void AddProbes(SceneObject& object, std::integer_sequence<int, N...>) {
  (object.AddComponent<Probe<N>>(), ...);
}

TEST_F(ElementKindsTest, EveryTypeKeepsItsKindsAsTheTableGrows) {
  SceneObject& object = SceneObject::Create("element");
  object.AddComponent<RectTransform>();
  object.AddComponent<CanvasGroup>();
  object.AddComponent<Mask>();
  object.AddComponent<RectClip>();
  object.AddComponent<Image>();
  object.AddComponent<TextLabel>();
  // These 150 types push the table past its first size, and each of them must answer 0.
  AddProbes(object, std::make_integer_sequence<int, 150>{});
  detail::ElementKinds kinds;
  // Works out the answer by dynamic_cast, independently of the table under test. Image and
  // TextLabel are expected to be found through their base Graphic.
  const auto expected = [](const Component& component) -> std::uint8_t {
    if (dynamic_cast<const RectTransform*>(&component)) return detail::kRectTransformKind;
    if (dynamic_cast<const CanvasGroup*>(&component)) return detail::kCanvasGroupKind;
    if (dynamic_cast<const Mask*>(&component)) return detail::kMaskKind;
    if (dynamic_cast<const RectClip*>(&component)) return detail::kRectClipKind;
    if (dynamic_cast<const Graphic*>(&component)) return detail::kGraphicKind;
    return 0;
  };
  // The second pass asks again once all types have been met, so an entry lost or moved while the
  // table grew would show here.
  for (int pass = 0; pass < 2; ++pass) {  // learnt, then read back
    for (const auto& component : object.components()) {
      EXPECT_EQ(kinds.Of(*component), expected(*component))
          << component->typeName() << " in pass " << pass;
    }
  }
}

}  // namespace
}  // namespace engine::test
