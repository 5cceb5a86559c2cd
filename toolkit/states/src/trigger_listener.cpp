/*
 * Passes 3D trigger contacts on to event subscribers and to actions listed in content, provided
 * the filters agree. The enter and exit handlers both end in Run, which asks the filters in list
 * order, records the collider in one argument object shared by both events, invokes the event and
 * then applies the actions. A filter accepts a collider when at least one entry of its own list
 * matches. The lists pass through LimitContentList after deserialization.
 */
#include "toolkit/states/trigger_listener.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/states/content_limits.h"

namespace Zarn::CoreUtils::Sources::Core::Triggers {

using engine::Ref;

void TriggerFilter::Describe(engine::TypeBuilder<TriggerFilter>& b) {
  b.name(std::string(kEngineTypeName));
}

void TriggerFilterCollider::Describe(engine::TypeBuilder<TriggerFilterCollider>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TriggerFilter>()
      .field("colliders", &TriggerFilterCollider::colliders)
      .onAfterDeserialize(&TriggerFilterCollider::OnAfterDeserialize);
}

// Matches by address, so a second collider on the same object does not count. An empty list
// accepts nothing, and an entry whose get() is null never matches.
bool TriggerFilterCollider::Filter(const engine::Collider3D& other) const {
  return std::any_of(colliders.begin(), colliders.end(),
                     [&other](const Ref<engine::Collider3D>& c) { return c.get() == &other; });
}

void TriggerFilterCollider::OnAfterDeserialize() {
  LimitContentList(colliders, kEngineTypeName, "colliders");
}

void TriggerFilterName::Describe(engine::TypeBuilder<TriggerFilterName>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TriggerFilter>()
      .field("names", &TriggerFilterName::names)
      .onAfterDeserialize(&TriggerFilterName::OnAfterDeserialize);
}

bool TriggerFilterName::Filter(const engine::Collider3D& other) const {
  return std::find(names.begin(), names.end(), other.sceneObject().name()) != names.end();
}

void TriggerFilterName::OnAfterDeserialize() { LimitContentList(names, kEngineTypeName, "names"); }

void TriggerFilterTags::Describe(engine::TypeBuilder<TriggerFilterTags>& b) {
  b.name(std::string(kEngineTypeName))
      .base<TriggerFilter>()
      .field("tags", &TriggerFilterTags::tags)
      .onAfterDeserialize(&TriggerFilterTags::OnAfterDeserialize);
}

bool TriggerFilterTags::Filter(const engine::Collider3D& other) const {
  return std::any_of(tags.begin(), tags.end(), [&other](const std::string& tag) {
    return other.sceneObject().CompareTag(tag);
  });
}

void TriggerFilterTags::OnAfterDeserialize() { LimitContentList(tags, kEngineTypeName, "tags"); }

void TriggerListener::Describe(engine::TypeBuilder<TriggerListener>& b) {
  b.name(std::string(kEngineTypeName))
      .field("enterAction", &TriggerListener::enterAction)
      .field("exitAction", &TriggerListener::exitAction)
      .field("filters", &TriggerListener::filters)
      .onAfterDeserialize(&TriggerListener::OnAfterDeserialize);
}

// The copy takes the content lists only. onEnter, onExit and _triggerEventArgs are not copied, so
// the source's subscribers are not called for the copy's contacts.
TriggerListener::TriggerListener(const TriggerListener& other)
    : engine::Behaviour(other),
      IOnTrigger3DEnter(other),
      IOnTrigger3DExit(other),
      enterAction(other.enterAction),
      exitAction(other.exitAction),
      filters(other.filters) {}

void TriggerListener::OnAfterDeserialize() {
  LimitContentList(enterAction, kEngineTypeName, "enterAction");
  LimitContentList(exitAction, kEngineTypeName, "exitAction");
  LimitContentList(filters, kEngineTypeName, "filters");
}

void TriggerListener::OnTrigger3DEnter(engine::Collider3D& other) {
  Run(other, onEnter, enterAction);
}

void TriggerListener::OnTrigger3DExit(engine::Collider3D& other) { Run(other, onExit, exitAction); }

void TriggerListener::Run(engine::Collider3D& other, const TriggerEvent& event,
                          const std::vector<Ref<ApplyAction>>& actions) {
  // The filters are joined by AND: the first one that refuses ends the call before the event
  // arguments change. Null entries are skipped, so an empty list lets every contact through.
  for (const Ref<TriggerFilter>& ref : filters) {
    const TriggerFilter* filter = ref.get();
    if (filter != nullptr && !filter->Filter(other)) return;
  }
  // Must be set before Invoke, since subscribers read the collider from here. The pointer stays in
  // place after Run returns.
  _triggerEventArgs.other = &other;
  if (event.HasSubscribers()) event.Invoke(*this, _triggerEventArgs);
  // A copy: an action may change the list.
  const std::vector<Ref<ApplyAction>> toApply = actions;
  for (const Ref<ApplyAction>& ref : toApply) {
    if (ApplyAction* action = ref.get()) action->Apply();
  }
}

}  // namespace Zarn::CoreUtils::Sources::Core::Triggers
