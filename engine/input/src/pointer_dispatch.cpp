/*
 * Turns the frame's touches into pointer events and sends them to handlers. Dispatch runs each
 * touch through Process, which raycasts, then calls Hover and Press for a new touch, Hover and
 * Drag for a held one, or End for a lifted or cancelled one. Event systems and raycasters add
 * themselves to the shared InputState as they are enabled. Handlers run game code that may destroy
 * objects or end the pointer, so state is held through shared pointers and Refs, and Hover, Press
 * and Drag test `ended` between calls.
 */
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_events.h"
#include "engine/input/raycaster.h"
#include "input_state.h"

namespace engine {
namespace detail {
namespace {

// The object and its ancestors, leaf first.
std::vector<Ref<SceneObject>> ChainOf(SceneObject* object) {
  std::vector<Ref<SceneObject>> chain;
  for (Transform* at = object != nullptr ? &object->transform() : nullptr; at != nullptr;
       at = at->parent()) {
    chain.emplace_back(&at->sceneObject());
  }
  return chain;
}

bool Holds(const std::vector<Ref<SceneObject>>& chain, const Ref<SceneObject>& object) {
  return std::any_of(chain.begin(), chain.end(),
                     [&](const Ref<SceneObject>& each) { return each.id() == object.id(); });
}

}  // namespace

void InputState::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
  results.clear();
  struct Found {
    RaycastGroup group;
    RaycastResult result;
  };
  std::vector<Found> found;
  std::vector<RaycastResult> own;
  const std::vector<BaseRaycaster*> live = raycasters;  // a raycaster calls no game code, still
  for (BaseRaycaster* raycaster : live) {
    own.clear();
    raycaster->Raycast(screenPosition, own);
    for (RaycastResult& result : own) found.push_back({raycaster->group(), std::move(result)});
  }
  // Stable: ties keep the raycasters' order of enabling and each one's own order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // Ui is declared before World, so it compares smaller and goes first whatever the sorting keys
    // say. Within a group larger keys win: layer 2, order 0 beats layer 1, order 9.
    if (a.group != b.group) return a.group < b.group;
    const RaycastResult& x = a.result;
    const RaycastResult& y = b.result;
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer > y.sortingLayer;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder > y.sortingOrder;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.distance < y.distance;
  });
  for (Found& each : found) results.push_back(std::move(each.result));
}

RaycastResult InputState::CurrentHit(Vec2 screenPosition) const {
  std::vector<RaycastResult> results;
  RaycastAll(screenPosition, results);
  if (results.empty()) {
    RaycastResult miss;
    miss.screenPosition = screenPosition;
    return miss;
  }
  return results.front();
}

std::shared_ptr<PointerState> InputState::FindPointer(int id) const {
  for (const auto& pointer : _pointers) {
    if (pointer->event.pointerId == id) return pointer;
  }
  return nullptr;
}

void InputState::Dispatch() {
  EventSystem* system = EventSystem::current();
  if (_dispatcher.get() != system) {
    EndAll();  // pointers of an event system that went away end with it
    _dispatcher = Ref<EventSystem>(system);
  }
  if (system == nullptr) return;
  const float threshold = system->dragThreshold();
  // Copied because a handler could reach CancelEverything, which clears _frame during the loop.
  const std::vector<Touch> touches = _frame;
  for (const Touch& touch : touches) Process(touch, threshold);
}

void InputState::Process(const Touch& touch, float dragThreshold) {
  std::shared_ptr<PointerState> pointer = FindPointer(touch.fingerId);
  if (touch.phase == TouchPhase::Began) {
    // A finger that goes down again while its old pointer lives ends that one first, without a
    // click, so one id never has two pointers.
    if (pointer) End(pointer, false);
    pointer = std::make_shared<PointerState>();
    _pointers.push_back(pointer);
    PointerEvent& event = pointer->event;
    event.pointerId = touch.fingerId;
    event.position = event.pressPosition = touch.position;
    event.currentHit = event.pressHit = CurrentHit(touch.position);
    pointer->eligibleForClick = true;
    // Enter events go out before the press, and one of their handlers may end the pointer, hence
    // the test before Press.
    Hover(*pointer);
    if (!pointer->ended) Press(*pointer);
    return;
  }
  if (!pointer) return;  // went down before this event system dispatched, or was cancelled
  PointerEvent& event = pointer->event;
  event.delta = touch.position - event.position;
  event.position = touch.position;
  event.currentHit = CurrentHit(touch.position);
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    End(pointer, touch.phase == TouchPhase::Ended);
    return;
  }
  Hover(*pointer);
  // A finger that stays still gets no move or drag, but the raycast and Hover above still ran, so
  // an object that slides under it is entered.
  if (pointer->ended || event.delta == Vec2::zero) return;
  if (SceneObject* hit = event.currentHit.object.get()) {
    PointerEvents::ExecuteHierarchy<IOnPointerMove>(*hit, event, &IOnPointerMove::OnPointerMove);
  }
  if (!pointer->ended) Drag(*pointer, dragThreshold);
}

void InputState::Press(PointerState& pointer) {
  const PointerEvent& event = pointer.event;
  // A Ref rather than a plain pointer, so the test after OnPointerDown notices an object its
  // handler destroyed.
  const Ref<SceneObject> hit = event.currentHit.object;
  if (!hit) return;
  SceneObject* down = PointerEvents::GetEventHandler<IOnPointerDown>(*hit);
  if (down != nullptr) {
    pointer.pressTarget = Ref<SceneObject>(down);
    PointerEvents::Execute<IOnPointerDown>(*down, event, &IOnPointerDown::OnPointerDown);
  } else {
    pointer.pressTarget = Ref<SceneObject>(PointerEvents::GetEventHandler<IOnPointerClick>(*hit));
  }
  if (pointer.ended || !hit) return;
  pointer.dragTarget = Ref<SceneObject>(PointerEvents::GetEventHandler<IOnDrag>(*hit));
  if (SceneObject* drag = pointer.dragTarget.get()) {
    PointerEvents::Execute<IOnDragCandidate>(*drag, event, &IOnDragCandidate::OnDragCandidate);
  }
}

void InputState::Hover(PointerState& pointer) {
  std::vector<Ref<SceneObject>> chain = ChainOf(pointer.event.currentHit.object.get());
  const bool same = chain.size() == pointer.hovered.size() &&
                    std::equal(chain.begin(), chain.end(), pointer.hovered.begin(),
                               [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
                                 return a.id() == b.id();
                               });
  if (same) return;
  // Stored before the calls, so that an End inside a handler sends exits to the new chain. Moving
  // from one child to its sibling exits the first and enters the second; their shared parent is in
  // both chains and hears nothing.
  const std::vector<Ref<SceneObject>> old = std::exchange(pointer.hovered, chain);
  for (const Ref<SceneObject>& object : old) {
    if (pointer.ended) return;
    if (object && !Holds(chain, object)) {
      PointerEvents::Execute<IOnPointerExit>(*object, pointer.event,
                                             &IOnPointerExit::OnPointerExit);
    }
  }
  for (const Ref<SceneObject>& object : chain) {
    if (pointer.ended) return;
    if (object && !Holds(old, object)) {
      PointerEvents::Execute<IOnPointerEnter>(*object, pointer.event,
                                              &IOnPointerEnter::OnPointerEnter);
    }
  }
}

void InputState::Drag(PointerState& pointer, float dragThreshold) {
  PointerEvent& event = pointer.event;
  if (!pointer.dragTarget) return;
  // The distance must exceed the threshold: with 10, a finger (6, 8) from the press point is
  // exactly 10 away and does not start a drag, while (8, 8), about 11.3, does. Once dragging,
  // coming back within the threshold does not stop it.
  if (!event.dragging && (event.position - event.pressPosition).magnitude() > dragThreshold) {
    pointer.eligibleForClick = false;
    PointerEvents::Execute<IOnBeginDrag>(*pointer.dragTarget, event, &IOnBeginDrag::OnBeginDrag);
    if (pointer.ended) return;
    // Set after OnBeginDrag, whose handlers therefore see dragging as false; the same move then
    // goes on to OnDrag.
    event.dragging = true;
  }
  if (!event.dragging) return;
  if (SceneObject* drag = pointer.dragTarget.get()) {
    PointerEvents::Execute<IOnDrag>(*drag, event, &IOnDrag::OnDrag);
  }
}

// The caller must hold its own shared_ptr, not a reference into _pointers, because the erase below
// would change or drop it.
void InputState::End(const std::shared_ptr<PointerState>& pointer, bool mayClick) {
  if (pointer->ended) return;
  pointer->ended = true;  // whatever a handler does next, this pointer is over
  _pointers.erase(std::remove(_pointers.begin(), _pointers.end(), pointer), _pointers.end());
  PointerEvent& event = pointer->event;
  // The release comes before the end of a drag.
  if (SceneObject* press = pointer->pressTarget.get()) {
    PointerEvents::Execute<IOnPointerUp>(*press, event, &IOnPointerUp::OnPointerUp);
  }
  // Read again, since an OnPointerUp handler may have destroyed the press target.
  SceneObject* press = pointer->pressTarget.get();
  SceneObject* hit = event.currentHit.object.get();
  // The click handler is looked up from the release hit: pressing on one child of a button and
  // lifting on another still clicks when the button is the first handler above both.
  if (mayClick && pointer->eligibleForClick && press != nullptr && hit != nullptr &&
      PointerEvents::GetEventHandler<IOnPointerClick>(*hit) == press) {
    PointerEvents::Execute<IOnPointerClick>(*press, event, &IOnPointerClick::OnPointerClick);
  }
  if (event.dragging) {
    if (SceneObject* drag = pointer->dragTarget.get()) {
      PointerEvents::Execute<IOnEndDrag>(*drag, event, &IOnEndDrag::OnEndDrag);
    }
    event.dragging = false;
  }
  for (const Ref<SceneObject>& object : pointer->hovered) {
    if (object) {
      PointerEvents::Execute<IOnPointerExit>(*object, event, &IOnPointerExit::OnPointerExit);
    }
  }
  pointer->hovered.clear();
}

void InputState::EndAll() {
  // End erases from _pointers, so the loop walks a copy, which also keeps each pointer alive.
  const std::vector<std::shared_ptr<PointerState>> all = _pointers;
  for (const auto& pointer : all) End(pointer, false);
}

void InputState::CancelEverything() {
  EndAll();
  for (const Finger& finger : _fingers) {
    if (!finger.lifting) _cancelled.push_back(finger.id);
  }
  _fingers.clear();
  _frame.clear();
}

}  // namespace detail

// Leaves no dangling pointer in the list; erasing an entry that OnDisable already removed does
// nothing.
EventSystem::~EventSystem() {
  if (auto* state = detail::InputState::Find()) {
    std::erase(state->systems, this);
  }
}

EventSystem* EventSystem::current() {
  auto* state = detail::InputState::Find();
  // The last enabled wins: with A then B enabled, B dispatches; disabling B hands over to A, and
  // the next Dispatch ends B's pointers.
  return state != nullptr && !state->systems.empty() ? state->systems.back() : nullptr;
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) {
  detail::InputState::Get().RaycastAll(screenPosition, results);
}

void EventSystem::OnEnable() {
  if (auto* state = detail::InputState::Find()) state->systems.push_back(this);
}

void EventSystem::OnDisable() {
  if (auto* state = detail::InputState::Find()) std::erase(state->systems, this);
}

BaseRaycaster::~BaseRaycaster() {
  if (auto* state = detail::InputState::Find()) std::erase(state->raycasters, this);
}

void BaseRaycaster::OnEnable() {
  // Appended at the end, so the order of enabling settles ties in RaycastAll.
  if (auto* state = detail::InputState::Find()) state->raycasters.push_back(this);
}

void BaseRaycaster::OnDisable() {
  if (auto* state = detail::InputState::Find()) std::erase(state->raycasters, this);
}

bool PointerEvents::ExecuteClick(SceneObject& hit, const PointerEvent& event) {
  return ExecuteHierarchy<IOnPointerClick>(hit, event, &IOnPointerClick::OnPointerClick);
}

}  // namespace engine
