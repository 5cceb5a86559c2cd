/*
 * Answers what lies under a point: the 2D colliders of a mask, in the order of the physics query,
 * or a click on the first button among them.
 */
#include "minigames/framework/drag_drop/colliders_under.h"

#include "engine/physics2d/physics2d.h"
#include "minigames/framework/objects/collider2d_button.h"

namespace TuffinWickley::Minigames::Components::detail {

std::vector<engine::Ref<engine::Collider2D>> CollidersUnder(engine::Vec2 point,
                                                            engine::LayerMask mask) {
  // What moved since the last physics step (a piece that flew back) is where it is drawn.
  engine::Physics2D::SyncTransforms();
  // Refs, because a callback run for one collider may destroy another before its turn comes.
  std::vector<engine::Ref<engine::Collider2D>> found;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(point, mask)) {
    found.emplace_back(collider);
  }
  return found;
}

bool ForwardClick(engine::Vec2 point, engine::LayerMask mask) {
  return ForEachUnder<Collider2D_Button>(point, mask,
                                         [](Collider2D_Button& button, engine::Collider2D&) {
                                           button.Click();
                                           // Ends the walk, so of two overlapping buttons only the
                                           // first hears the click.
                                           return true;
                                         });
}

}  // namespace TuffinWickley::Minigames::Components::detail
