// Feeds arbitrary component records (the serialised fields scenes carry) into a trigger adapter
// with its filters and the state-bound components of an animated object, then sets and plans
// triggers and runs a few frames: every frame must end and every loaded list stays within the
// content limit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "framework/modules/install_modules.h"
#include "toolkit/states/animator_triggers.h"
#include "toolkit/states/content_limits.h"
#include "toolkit/states/state_components.h"
#include "toolkit/states/state_events.h"
#include "toolkit/states/states_types.h"

namespace {

namespace Core = Zarn::CoreUtils::Sources::Core;
using engine::fuzz::Require;
using engine::fuzz::TryLoadRecord;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 16 * 1024;

// Planned triggers run on the framework's planner, and the toolkit's state types are registered
// as a running game has them.
void InstallStatesModules(engine::Engine& made) {
  engine::InstallModules(made);
  Zarn::InstallModules(made);
  Core::States::RegisterToolkitStatesTypes(engine::ProgramTypes::Registry());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(InstallStatesModules);
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& object = engine::SceneObject::Create("Animated");
  object.SetActive(false);
  auto& animator = object.AddComponent<engine::Animator>();
  animator.SetGraph(engine::AnimatorGraphBuilder()
                        .Trigger("A")
                        .Trigger("B")
                        .Layer("Base Layer")
                        .State("Idle")
                        .Behaviour<Core::States::StateEventsReporter>()
                        .State("Next")
                        .Behaviour<Core::States::StateEventsReporter>()
                        .Transition("Idle", "Next")
                        .If("A")
                        .Transition("Next", "Idle")
                        .If("B")
                        .Build());
  auto& listener = object.AddComponent<Core::States::StateEventsListener>();
  auto& adapter = object.AddComponent<Core::Triggers::AnimatorTriggersAdapter>();
  auto& allow = object.AddComponent<Core::Triggers::AllowTriggers>();
  auto& clear = object.AddComponent<Core::States::ClearTriggersForState>();
  auto& filters = object.AddComponent<Core::States::TriggersFiltersForState>();
  auto& actions = object.AddComponent<Core::States::ApplyActionsForStates>();
  TryLoadRecord(text, adapter);
  TryLoadRecord(text, allow);
  TryLoadRecord(text, clear);
  TryLoadRecord(text, filters);
  TryLoadRecord(text, actions);
  Require(adapter.allTriggers.size() <= Core::kMaxContentListLength);
  Require(adapter.mixes.size() <= Core::kMaxContentListLength);
  for (const auto& mix : adapter.mixes) Require(mix.triggers.size() <= Core::kMaxContentListLength);
  Require(allow.triggers.size() <= Core::kMaxContentListLength);
  Require(clear.triggers.size() <= Core::kMaxContentListLength);
  Require(actions.stateNames.size() <= Core::kMaxContentListLength);
  adapter.animator = &animator;
  adapter.filters = {&allow};
  filters.stateEventsListener = &listener;
  filters.filters = {&allow};
  actions.stateEventsListener = &listener;
  object.SetActive(true);

  const auto planner = Core::Triggers::TriggerAdapter::FromAnimator(adapter);
  planner->PlanTriggers("A", adapter.useInternalAdapter);
  planner->PlanTriggers("B", false);
  adapter.SetTrigger("A", &adapter.allTriggers);
  for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0 / 60.0);

  engine::DestroyNow(object);
  engine.Tick(1.0 / 60.0);
  return 0;
}
