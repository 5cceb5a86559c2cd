#include "engine/tween/tweener.h"

namespace engine {

void Tweener::RenderSpan(double /*from*/, double to, int loopIndex, bool /*fire*/) {
  RenderAt(to, loopIndex);
}

void Tweener::RenderAt(double to, int loopIndex) {
  if (HasMissingTarget()) return;  // never write into a destroyed object
  double fraction = duration() > 0.0 ? to / duration() : 1.0;
  if (fraction > 1.0) fraction = 1.0;
  if (IsMirroredLoop(loopIndex)) fraction = 1.0 - fraction;
  Apply(fraction);
}

}  // namespace engine
