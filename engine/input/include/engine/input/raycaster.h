#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/input/raycast_result.h"
#include "engine/math/vec2.h"

namespace engine {

class Camera;

// Which raycasters' results come first: every UI result comes before every world result.
enum class RaycastGroup : std::uint8_t { Ui, World };

// Finds what lies under a screen point for the event system. Every live raycaster takes part;
// the event system orders all their results together: by group, then higher sorting layer,
// sorting order and depth first, then nearer along the ray, then by the raycasters' order of
// enabling and each one's own order. A UI raycaster per canvas joins by implementing this with
// RaycastGroup::Ui.
class BaseRaycaster : public Behaviour {
 public:
  virtual RaycastGroup group() const = 0;
  // The camera whose view is searched, or nullptr (a screen-space canvas).
  virtual Camera* eventCamera() const = 0;
  // Appends what lies under the point, in this raycaster's own order.
  virtual void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) = 0;

 protected:
  BaseRaycaster() = default;
  BaseRaycaster(const BaseRaycaster& other) : Behaviour(other) {}
  BaseRaycaster& operator=(const BaseRaycaster&) = delete;
  ~BaseRaycaster() override;

  // The event system searches live raycasters only.
  void OnEnable();
  void OnDisable();
};

}  // namespace engine
