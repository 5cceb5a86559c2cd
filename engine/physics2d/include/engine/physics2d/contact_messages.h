#pragma once

// The 2D contact messages. A component receives one by implementing its interface; the physics
// step delivers it to the components of both colliders' objects, with the other collider.

namespace engine {

class Collider2D;

class IOnTrigger2DEnter {
 public:
  virtual void OnTrigger2DEnter(Collider2D& other) = 0;

 protected:
  ~IOnTrigger2DEnter() = default;
};

class IOnTrigger2DStay {
 public:
  virtual void OnTrigger2DStay(Collider2D& other) = 0;

 protected:
  ~IOnTrigger2DStay() = default;
};

class IOnTrigger2DExit {
 public:
  virtual void OnTrigger2DExit(Collider2D& other) = 0;

 protected:
  ~IOnTrigger2DExit() = default;
};

}  // namespace engine
