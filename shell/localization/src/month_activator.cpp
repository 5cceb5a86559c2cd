/*
 * Decides from the month at wake which targets are active, setting each target's flag either way
 * and skipping entries without one.
 */
#include "shell/localization/month_activator.h"

#include "engine/core/system_clock.h"

namespace TuffinWickley::Tools {

bool MonthSceneObject::Contains(int month) const {
  if (fromMonth < toMonth) return fromMonth <= month && month <= toMonth;
  // From 12 to 2, month 1 passes the second half and month 3 neither.
  return (fromMonth <= month && month <= 12) || (1 <= month && month <= toMonth);
}

void MonthActivator::Awake() {
  const int month = engine::SystemClock::Now().Month();
  for (const MonthSceneObject& entry : _monthTargets) {
    if (engine::SceneObject* target = entry.target.get()) target->SetActive(entry.Contains(month));
  }
}

}  // namespace TuffinWickley::Tools
