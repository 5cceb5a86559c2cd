#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Tween;
class Sequence;
class Tweens;
class TweenHandle;
class SequenceHandle;
class TweenId;
class TweenPool;

}  // namespace engine
