#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace detail {
class Physics2DWorld;
}

enum class BodyType2D : std::uint8_t {
  Dynamic,    // moves by its velocity, with gravity times its gravity scale
  Kinematic,  // moves by its velocity only
  Static,     // never moves by itself
};

// A 2D rigid body. Its position is the x and y of its object's world position and its rotation
// the object's world angle about z, in degrees: moving the body moves the object at once and
// keeps the object's z. While live, the physics step moves dynamic and kinematic bodies by their
// velocities; there is no collision response, contacts are only reported.
//
// The colliders on the body's object and below it (down to another body) belong to it: they do
// not touch each other, and contact messages reach the body's object too.
class Body2D : public Behaviour {
  ENGINE_COMPONENT(Body2D, "Engine.Body2D");

 public:
  static void Describe(TypeBuilder<Body2D>& b);

  Body2D() = default;
  Body2D(const Body2D& other);
  Body2D& operator=(const Body2D&) = delete;
  ~Body2D() override;

  BodyType2D bodyType() const { return _bodyType; }
  void SetBodyType(BodyType2D type) { _bodyType = type; }

  Vec2 position() const;
  void SetPosition(Vec2 position);
  float rotation() const;
  void SetRotation(float degrees);

  // World units per second; a static body keeps it but does not move.
  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 velocity) { _velocity = velocity; }
  // Degrees per second about z, counter-clockwise.
  float angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(float degreesPerSecond) { _angularVelocity = degreesPerSecond; }
  // Multiplies Physics2D::gravity for a dynamic body; 0 by default, so bodies float.
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale) { _gravityScale = scale; }

  // The body reaches the position (or angle) at the next physics step, in place of that step's
  // motion by velocity. The latest call before the step wins.
  void MovePosition(Vec2 position) { _pendingPosition = position; }
  void MoveRotation(float degrees) { _pendingRotation = degrees; }

 private:
  friend class detail::Physics2DWorld;

  void OnEnable();
  void OnDisable();

  BodyType2D _bodyType = BodyType2D::Dynamic;
  Vec2 _velocity;
  float _angularVelocity = 0.0f;
  float _gravityScale = 0.0f;
  std::optional<Vec2> _pendingPosition;
  std::optional<float> _pendingRotation;
  std::uint32_t _worldSlot = 0xFFFFFFFFu;  // the world's list of moving bodies
};

}  // namespace engine
