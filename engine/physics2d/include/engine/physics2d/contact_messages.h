#pragma once

// The 2D contact messages. A component receives one by implementing its interface; the physics
// step delivers it to the components of both colliders' objects (and of each collider's body's
// object, when that is another object), with the other collider or the collision as that side
// sees it. Within a step the enters come first, then the stays of contacts older than the step,
// then the exits.

namespace engine {

class Collider2D;
class Collision2D;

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

class IOnCollision2DEnter {
 public:
  virtual void OnCollision2DEnter(const Collision2D& collision) = 0;

 protected:
  ~IOnCollision2DEnter() = default;
};

class IOnCollision2DStay {
 public:
  virtual void OnCollision2DStay(const Collision2D& collision) = 0;

 protected:
  ~IOnCollision2DStay() = default;
};

class IOnCollision2DExit {
 public:
  virtual void OnCollision2DExit(const Collision2D& collision) = 0;

 protected:
  ~IOnCollision2DExit() = default;
};

}  // namespace engine
