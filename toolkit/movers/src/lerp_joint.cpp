/*
 * Ends velocity joints: each call flags the shared entry, which a later physics-step pass acts on,
 * and notifies the client at once.
 */
#include "toolkit/movers/lerp_joint.h"

namespace Zarn::Game::Movers::Core::LerpMove {

namespace {

float TerminateLimit(TerminateFlags flags, const VelocityJointConfig& config) {
  return HasFlag(flags, TerminateFlags::ResetInertia) ? 0.0f : config.terminateVelocityLimit;
}

}  // namespace

void LerpJointVelocity::Remove() {
  _entry->isRemoved = true;
  _entry->client().OnRemoveJoint();
}

// The client is notified before its velocity is read, so a change it makes in OnTerminateJoint is
// what gets limited. A limit of 0 stops the body; otherwise a velocity already within the limit
// stays as it is.
void LerpJointVelocity::Terminate(TerminateFlags flags) {
  _entry->isTerminated = true;
  ILerpClientVelocity& client = _entry->client();
  client.OnTerminateJoint();
  client.SetLerpVelocity(
      Internal::LimitVelocity(client.lerpVelocity(), TerminateLimit(flags, _entry->config)));
}

void LerpJointAgularVelocity::Remove() {
  _entry->isRemoved = true;
  _entry->client().OnRemoveJoint();
}

void LerpJointAgularVelocity::Terminate(TerminateFlags flags) {
  _entry->isTerminated = true;
  ILerpClientAgularVelocity& client = _entry->client();
  client.OnTerminateJoint();
  client.SetLerpVelocity(
      Internal::LimitVelocity(client.lerpVelocity(), TerminateLimit(flags, _entry->config)));
}

}  // namespace Zarn::Game::Movers::Core::LerpMove
