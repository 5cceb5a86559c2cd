#pragma once

// Settings of the smoothing joints, set in the editor as part of the mover service. Every joint
// gets its own copy.

#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::Movers::Core::LerpMove {

struct LerpConfig {
  static constexpr std::string_view kTypeName = "Zarn.Game.Movers.Core.LerpMove.LerpConfig";
  static void Describe(engine::TypeBuilder<LerpConfig>& b);

  // A step of length dt covers the fraction k x dt (at most 1) of the remaining distance.
  float k = 10.0f;
  // Tolerance of the equality test.
  float eps = 0.001f;

  LerpConfig Clone() const { return *this; }
};

struct VelocityJointConfig {
  static constexpr std::string_view kTypeName =
      "Zarn.Game.Movers.Core.LerpMove.VelocityJointConfig";
  static void Describe(engine::TypeBuilder<VelocityJointConfig>& b);

  float velocityScale = 2.0f;
  float velocityLimit = 20.0f;
  // What a body keeps at most when its joint is terminated without ResetInertia.
  float terminateVelocityLimit = 5.0f;
  float k = 10.0f;
  float eps = 0.001f;

  VelocityJointConfig Clone() const { return *this; }
};

enum class TerminateFlags : int {
  None = 0,
  ResetInertia = 1,
};

constexpr bool HasFlag(TerminateFlags flags, TerminateFlags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

}  // namespace Zarn::Game::Movers::Core::LerpMove
