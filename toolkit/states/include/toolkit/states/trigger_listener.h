#pragma once

// 3D trigger contacts that run filtered actions: when a contact begins or ends, every filter
// must let the other collider through, then the event is raised and the actions applied.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/contact_messages.h"
#include "toolkit/states/apply_action.h"

namespace Zarn::CoreUtils::Sources::Core::Triggers {

class TriggerFilter : public engine::Behaviour {
  ENGINE_COMPONENT(TriggerFilter, "Zarn.CoreUtils.Sources.Core.Triggers.TriggerFilter");

 public:
  static void Describe(engine::TypeBuilder<TriggerFilter>& b);
  virtual bool Filter(const engine::Collider3D& other) const = 0;

 protected:
  TriggerFilter() = default;
  TriggerFilter(const TriggerFilter& other) : engine::Behaviour(other) {}
};

// One of the listed colliders.
class TriggerFilterCollider : public TriggerFilter {
  ENGINE_COMPONENT(TriggerFilterCollider,
                   "Zarn.CoreUtils.Sources.Core.Triggers.TriggerFilterCollider");

 public:
  static void Describe(engine::TypeBuilder<TriggerFilterCollider>& b);
  bool Filter(const engine::Collider3D& other) const override;

  std::vector<engine::Ref<engine::Collider3D>> colliders;

 private:
  void OnAfterDeserialize();
};

// A collider whose object has one of the names (exact, case-sensitive).
class TriggerFilterName : public TriggerFilter {
  ENGINE_COMPONENT(TriggerFilterName, "Zarn.CoreUtils.Sources.Core.Triggers.TriggerFilterName");

 public:
  static void Describe(engine::TypeBuilder<TriggerFilterName>& b);
  bool Filter(const engine::Collider3D& other) const override;

  std::vector<std::string> names;

 private:
  void OnAfterDeserialize();
};

// A collider whose object carries one of the tags.
class TriggerFilterTags : public TriggerFilter {
  ENGINE_COMPONENT(TriggerFilterTags, "Zarn.CoreUtils.Sources.Core.Triggers.TriggerFilterTags");

 public:
  static void Describe(engine::TypeBuilder<TriggerFilterTags>& b);
  bool Filter(const engine::Collider3D& other) const override;

  std::vector<std::string> tags;

 private:
  void OnAfterDeserialize();
};

struct TriggerEventArgs {
  engine::Collider3D* other = nullptr;
};

class TriggerListener;

// (sender, arguments)
using TriggerEvent = engine::Event<TriggerListener&, const TriggerEventArgs&>;

class TriggerListener : public engine::Behaviour,
                        public engine::IOnTrigger3DEnter,
                        public engine::IOnTrigger3DExit {
  ENGINE_COMPONENT(TriggerListener, "Zarn.CoreUtils.Sources.Core.Triggers.TriggerListener");

 public:
  static void Describe(engine::TypeBuilder<TriggerListener>& b);

  TriggerListener() = default;
  // The settings; the copy starts without subscribers.
  TriggerListener(const TriggerListener& other);

  void OnTrigger3DEnter(engine::Collider3D& other) override;
  void OnTrigger3DExit(engine::Collider3D& other) override;

  TriggerEvent onEnter;
  TriggerEvent onExit;
  std::vector<engine::Ref<ApplyAction>> enterAction;
  std::vector<engine::Ref<ApplyAction>> exitAction;
  // Empty slots are skipped.
  std::vector<engine::Ref<TriggerFilter>> filters;

 private:
  void OnAfterDeserialize();
  void Run(engine::Collider3D& other, const TriggerEvent& event,
           const std::vector<engine::Ref<ApplyAction>>& actions);

  TriggerEventArgs _triggerEventArgs;  // reused for every contact
};

}  // namespace Zarn::CoreUtils::Sources::Core::Triggers
