/*
 * Tracks the drop receivers a dragged object is touching and decides what a release means.
 * Contacts, reported by 2D triggers or by direct calls, fill one list; while a drag runs, a
 * contact change or a drag move picks the nearest entry again and raises exit and enter events
 * when it differs. On release the nearest is picked afresh and the checks turn it into an apply or
 * a refusal. Awake has to run first, as it subscribes to the drag events and makes the filter.
 */
#include "toolkit/mechanics/drag_drop_receivers.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Game::Mechanics {

using engine::Ref;

void DragDropReceiver::Describe(engine::TypeBuilder<DragDropReceiver>& b) {
  b.name(std::string(kEngineTypeName));
}

DragDropReceiverChecks& DragDropReceiverChecks::operator+=(Check check) {
  if (check) _checks.push_back(std::move(check));
  return *this;
}

DragDropReceiverChecks& DragDropReceiverChecks::operator-=(const Check& check) {
  // Searches from the back, so of equal checks the latest added goes: taking A from [A, B, A]
  // leaves [A, B]. A reverse iterator's base lies one past its element, hence the std::next. An
  // unknown check changes nothing.
  const auto found = std::find(_checks.rbegin(), _checks.rend(), check);
  if (found != _checks.rend()) _checks.erase(std::next(found).base());
  return *this;
}

bool DragDropReceiverChecks::operator()(DragDropReceiverEventArgs args) const {
  const std::vector<Check> snapshot = _checks;  // a check may change the list
  // The last check alone decides, though the earlier ones run too: false then true gives true. An
  // empty list accepts.
  bool answer = true;
  for (const Check& check : snapshot) answer = check(args);
  return answer;
}

DragDropReceiver* DragDropReceiversFilterNearest::Filter(
    std::span<const Ref<DragDropReceiver>> receivers) const {
  const engine::Transform* from = _dragDropTransform.get();
  if (from == nullptr) return nullptr;
  const engine::Vec2 origin = from->position().xy();
  DragDropReceiver* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<DragDropReceiver>& ref : receivers) {
    DragDropReceiver* receiver = ref.get();
    if (receiver == nullptr) continue;
    // Depth is left out: seen from the origin, (1, 0, 9) and (1, 0, 0) are both 1 away.
    const float distance = (receiver->transform().position().xy() - origin).magnitude();
    // The strict comparison leaves a tie to the receiver that came into contact first.
    if (best == nullptr || distance < bestDistance) {
      best = receiver;
      bestDistance = distance;
    }
  }
  return best;
}

void DragDropReceivers::Describe(engine::TypeBuilder<DragDropReceivers>& b) {
  b.name(std::string(kEngineTypeName));
}

void DragDropReceivers::Awake() {
  DragDrop& dragDrop = sceneObject().GetOrAddComponent<DragDrop>();
  _dragDrop = &dragDrop;
  const Ref<DragDropReceivers> self(this);
  dragDrop.beginDrag += engine::Bind(self, &DragDropReceivers::OnBeginDrag);
  dragDrop.drag += engine::Bind(self, &DragDropReceivers::OnDrag);
  dragDrop.endDrag += engine::Bind(self, &DragDropReceivers::OnEndDrag);
  // Distances are measured from the dragged object, not from the pointer, which may be off its
  // centre.
  _dropReceiversFilter = std::make_unique<DragDropReceiversFilterNearest>(dragDrop.transform());
}

void DragDropReceivers::ReportReceiverEnterContact(DragDropReceiver& receiver) {
  const Ref<DragDropReceiver> ref(receiver);
  // A repeated report adds no second entry.
  if (std::find(_receivers.begin(), _receivers.end(), ref) == _receivers.end()) {
    _receivers.push_back(ref);
  }
  // Outside a drag only the list changes and no event is raised.
  if (_isDrag) UpdateReceiver();
}

void DragDropReceivers::ReportReceiverExitContact(DragDropReceiver& receiver) {
  const Ref<DragDropReceiver> ref(receiver);
  std::erase(_receivers, ref);
  // Receivers destroyed meanwhile go too.
  std::erase_if(_receivers, [](const Ref<DragDropReceiver>& other) { return !other; });
  if (_isDrag) UpdateReceiver();
}

bool DragDropReceivers::CheckReceiver(DragDropReceiverEventArgs args) const {
  return checkReceiverCallback.empty() || checkReceiverCallback(args);
}

DragDropReceiver* DragDropReceivers::Nearest() {
  return _dropReceiversFilter != nullptr ? _dropReceiversFilter->Filter(_receivers) : nullptr;
}

void DragDropReceivers::UpdateReceiver() {
  DragDropReceiver* nearest = Nearest();
  DragDropReceiver* current = _receiver.get();
  if (nearest == current) return;
  // The exit goes out before _receiver changes and the enter after, so each handler finds the
  // receiver it is told about still or already in place.
  if (current != nullptr) exitReceiver.Invoke({_dragDrop.get(), current});
  _receiver = nearest;
  if (nearest != nullptr) enterReceiver.Invoke({_dragDrop.get(), nearest});
}

// A receiver already in contact is not entered here; that waits for the next drag move or contact
// report.
void DragDropReceivers::OnBeginDrag(DragDropEventArgs) { _isDrag = true; }

void DragDropReceivers::OnDrag(DragDropEventArgs) { UpdateReceiver(); }

void DragDropReceivers::OnEndDrag(DragDropEventArgs) {
  // The pick skips UpdateReceiver, so a drop may be applied with no enter event before it, and
  // _receiver keeps its last value.
  DragDropReceiver* nearest = Nearest();
  const DragDropReceiverEventArgs args{_dragDrop.get(), nearest};
  if (nearest == nullptr) {
    cancelDrag.Invoke(args);
  } else if (checkReceiverCallback.empty() || checkReceiverCallback(args)) {
    applyReceiver.Invoke(args);
  } else {
    cancelReceiver.Invoke(args);
  }
  _isDrag = false;
}

void DragDropColliderReceivers2d::Describe(engine::TypeBuilder<DragDropColliderReceivers2d>& b) {
  b.name(std::string(kEngineTypeName)).base<DragDropReceivers>();
}

void DragDropColliderReceivers2d::OnTrigger2DEnter(engine::Collider2D& other) {
  // The receiver has to sit on the same object as the collider; other colliders are ignored.
  if (DragDropReceiver* receiver = other.sceneObject().GetComponent<DragDropReceiver>()) {
    ReportReceiverEnterContact(*receiver);
  }
}

void DragDropColliderReceivers2d::OnTrigger2DExit(engine::Collider2D& other) {
  if (DragDropReceiver* receiver = other.sceneObject().GetComponent<DragDropReceiver>()) {
    ReportReceiverExitContact(*receiver);
  }
}

void DragDropCorrectReceiver::Describe(engine::TypeBuilder<DragDropCorrectReceiver>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_receivers", &DragDropCorrectReceiver::_receivers)
      .field("_correctReceiver", &DragDropCorrectReceiver::_correctReceiver);
}

bool DragDropCorrectReceiver::CheckReceiverCallback(DragDropReceiverEventArgs args) const {
  // Without the null test, a missing receiver would match an unset _correctReceiver.
  return args.receiver != nullptr && Ref<DragDropReceiver>(args.receiver) == _correctReceiver;
}

void DragDropCorrectReceiver::Awake() {
  DragDropReceivers* receivers = _receivers.get();
  if (receivers == nullptr) {
    engine::Log::Error("DragDropCorrectReceiver '" + sceneObject().name() +
                       "': no DragDropReceivers set; drops are not checked");
    return;
  }
  // The bound check is kept because OnDestroy has to pass an equal one to take it off the list.
  _check = engine::Bind(Ref<DragDropCorrectReceiver>(this),
                        &DragDropCorrectReceiver::CheckReceiverCallback);
  receivers->checkReceiverCallback += _check;
}

// A check of a component that is gone would refuse every drop: it leaves with the component.
void DragDropCorrectReceiver::OnDestroy() {
  if (DragDropReceivers* receivers = _receivers.get(); receivers != nullptr && _check) {
    receivers->checkReceiverCallback -= _check;
  }
}

}  // namespace Zarn::Game::Mechanics
