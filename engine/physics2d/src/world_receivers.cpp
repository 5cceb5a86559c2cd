// What the contacts of a collider need to know about its hierarchy: its body, its root, and
// which contact messages the components of its side receive; kept until the world's structure
// or its bodies change.

#include <typeinfo>

#include "contact_phase.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "physics2d_world.h"

namespace engine::detail {
namespace {

template <class Interface>
std::uint8_t BitIf(const Component& component, std::uint8_t bit) {
  return dynamic_cast<const Interface*>(&component) != nullptr ? bit : std::uint8_t{0};
}

}  // namespace

Body2D* Physics2DWorld::FindBody(const Collider2D& collider) {
  // As Collider2D::attachedBody, with the type test answered once per type.
  for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent()) {
    for (const auto& component : at->sceneObject().components()) {
      if ((MaskOf(*component) & kIsBody) == 0) continue;
      auto& body = static_cast<Body2D&>(*component);
      if (body.enabled() && !body.isMarkedForDestroy()) return &body;
    }
  }
  return nullptr;
}

void Physics2DWorld::Look(Entry& entry) {
  const std::uint64_t structure = World::structureVersion();
  if (entry.lookupStructure == structure && entry.lookupBodies == _bodiesVersion) return;
  entry.lookupStructure = structure;
  entry.lookupBodies = _bodiesVersion;
  Body2D* body = FindBody(*entry.collider);
  entry.body = Ref<Body2D>(body);
  entry.root = &entry.transform->root();
  entry.sideMask = SideMaskOf(*entry.object, body);
}

Body2D* Physics2DWorld::BodyOf(Entry& entry) {
  Look(entry);
  return entry.body.get();
}

const Transform* Physics2DWorld::RootOf(Entry& entry) {
  Look(entry);
  return entry.root;
}

std::uint8_t Physics2DWorld::MaskOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  const auto found = _handlerMasks.find(type);
  if (found != _handlerMasks.end()) return found->second;
  const std::uint8_t mask =
      BitIf<IOnTrigger2DEnter>(component, MessageBit(ContactPhase::Enter, true)) |
      BitIf<IOnTrigger2DStay>(component, MessageBit(ContactPhase::Stay, true)) |
      BitIf<IOnTrigger2DExit>(component, MessageBit(ContactPhase::Exit, true)) |
      BitIf<IOnCollision2DEnter>(component, MessageBit(ContactPhase::Enter, false)) |
      BitIf<IOnCollision2DStay>(component, MessageBit(ContactPhase::Stay, false)) |
      BitIf<IOnCollision2DExit>(component, MessageBit(ContactPhase::Exit, false)) |
      BitIf<Body2D>(component, kIsBody);
  _handlerMasks.emplace(type, mask);
  return mask;
}

std::uint8_t Physics2DWorld::SideMask(Collider2D& collider) {
  if (Entry* entry = EntryOf(collider)) return SideMask(*entry);
  return SideMaskOf(collider.sceneObject(), FindBody(collider));  // out of the world already
}

std::uint8_t Physics2DWorld::SideMaskOf(const SceneObject& object, const Body2D* body) {
  std::uint8_t mask = 0;
  for (const auto& component : object.components()) mask |= MaskOf(*component);
  if (body != nullptr && &body->sceneObject() != &object) {
    for (const auto& component : body->sceneObject().components()) mask |= MaskOf(*component);
  }
  return static_cast<std::uint8_t>(mask & ~kIsBody);
}

bool Physics2DWorld::ShouldTouch(Entry& a, Entry& b) {
  if (a.collider == nullptr || b.collider == nullptr) return false;
  if (a.doomed || b.doomed) return false;
  if (a.object == b.object) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // Only colliders of one hierarchy can share a body.
  if (RootOf(a) != RootOf(b)) return true;
  const Body2D* bodyA = BodyOf(a);
  return bodyA == nullptr || bodyA != BodyOf(b);
}

}  // namespace engine::detail
