/*
 * Gives other headers the mover names as incomplete types, enough for pointers, references and
 * smart pointer members. Creating one, calling it or deriving from it needs the header that
 * defines it, and each declaration here must keep the namespace and template parameters of that
 * definition.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Game::Movers::Core::LerpMove {
template <class T>
class ILerpClient;
class ILerpClientVelocity;
class ILerpClientAgularVelocity;
template <class T>
class LerpClient;
template <class T>
class ILerpFunction;
template <class T, class TVelocity>
class ILerpVelocityFunction;
class LerpFunctionFloat;
class LerpFunctionVector3;
class LerpFunctionQuaternion;
class LerpFunctionFactory;
struct LerpConfig;
struct VelocityJointConfig;
// The underlying type must match the definition's. The enum is complete here and can be passed by
// value, but its enumerators are not visible.
enum class TerminateFlags : int;
template <class T>
class LerpJointBase;
template <class T>
class LerpJoint;
class LerpJointVelocity;
class LerpJointAgularVelocity;
}  // namespace Zarn::Game::Movers::Core::LerpMove

namespace Zarn::Game::Movers::Core::LerpMove::Internal {
class LerpEntryBase;
template <class T>
class LerpEntry;
class LerpEntryVelocity;
class LerpEntryAngularVelocity;
class LerpMoverServiceInternal;
}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal

namespace Zarn::Game::Movers::Core {
// Converting a pointer to one of these adapters to its client interface needs the full definition,
// since the base class is not visible here.
class LerpClientFloat;
class LerpClientTransform;
class LerpClientLocalTransform;
class LerpClientScaleTransform;
class LerpClientTransformRotation;
class LerpClientEuler;
class LerpClientEulerProxy;
class LerpClientRigidbody;
class LerpClientRotationRigidbody;
class LerpClientVelocityRigidbody;
class LerpClientAgularVelocityRigidbody;
}  // namespace Zarn::Game::Movers::Core

namespace Zarn::Game::Movers {
class LerpMoverService;
}  // namespace Zarn::Game::Movers
