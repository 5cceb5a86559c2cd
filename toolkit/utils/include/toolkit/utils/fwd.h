#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::CoreUtils::Sources::Core {
struct IndependentTime;
enum class ElapsedResult : int;
class IIndependentClock;
class SystemIndependentClock;
class IndependentTimeHelper;
class IPositionGetter;
class IPositionSetter;
class IVelocityGetter;
class IVelocitySetter;
class Position;
class PositionGetterRigidbody;
}  // namespace Zarn::CoreUtils::Sources::Core

namespace Zarn::CoreUtils::Sources::Core::Motions {
class ITransformContainer;
}  // namespace Zarn::CoreUtils::Sources::Core::Motions
