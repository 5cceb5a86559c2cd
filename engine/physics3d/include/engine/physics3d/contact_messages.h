#pragma once

// The 3D trigger messages. A component receives one by implementing its interface; the physics
// step delivers it to the components of both colliders' objects (and of each collider's body's
// object, when that is another object), with the other collider. Enters come before exits.

namespace engine {

class Collider3D;

class IOnTrigger3DEnter {
 public:
  virtual void OnTrigger3DEnter(Collider3D& other) = 0;

 protected:
  ~IOnTrigger3DEnter() = default;
};

class IOnTrigger3DExit {
 public:
  virtual void OnTrigger3DExit(Collider3D& other) = 0;

 protected:
  ~IOnTrigger3DExit() = default;
};

}  // namespace engine
