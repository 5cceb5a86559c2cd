#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Tools {

// An object shown from `fromMonth` to `toMonth` (1 to 12, both included). A range whose start is
// not before its end runs over the turn of the year; equal bounds cover the whole year.
struct MonthSceneObject {
  static constexpr std::string_view kTypeName = "TuffinWickley.Tools.MonthSceneObject";
  static void Describe(engine::TypeBuilder<MonthSceneObject>& b);

  // Whether `month` (1 to 12) lies in the range.
  bool Contains(int month) const;

  std::int32_t fromMonth = 1;
  std::int32_t toMonth = 1;
  engine::Ref<engine::SceneObject> target;
};

// Shows each target only in its months, by the local date when the component wakes; it does not
// look again later in the run.
class MonthActivator final : public engine::Behaviour {
  ENGINE_COMPONENT(MonthActivator, "TuffinWickley.Tools.MonthActivator");

 public:
  static void Describe(engine::TypeBuilder<MonthActivator>& b);

 private:
  void Awake();

  std::vector<MonthSceneObject> _monthTargets;
};

}  // namespace TuffinWickley::Tools
