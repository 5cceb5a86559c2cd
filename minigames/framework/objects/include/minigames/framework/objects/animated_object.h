#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "framework/async/promise.h"
#include "minigames/framework/objects/base_object.h"

namespace TuffinWickley::Minigames::Components {

// A piece shown and hidden either through its animator (the bool "Visible" and the states
// "Visible" and "Hidden") or, without one, by scaling its direct child named "Group" with a
// tween. Initialize finds the animator and the group again each time it is called; showing or
// hiding before it is a caller error.
class AnimatedObject : public BaseObject {
  ENGINE_COMPONENT(AnimatedObject, "TuffinWickley.Minigames.Components.AnimatedObject");

 public:
  using Promise = Zarn::Core::Asyncs::Promise<>;
  static constexpr float kDefaultDuration = 0.5f;

  static void Describe(engine::TypeBuilder<AnimatedObject>& b);

  AnimatedObject() = default;
  // The settings; the copy finds its own animator and group when initialized.
  AnimatedObject(const AnimatedObject& other);

  std::int32_t ID() const { return _id; }
  void SetID(std::int32_t id) { _id = id; }
  std::int32_t Index() const { return _index; }
  void SetIndex(std::int32_t index) { _index = index; }
  bool InitialVisible() const { return _initialVisible; }
  void SetInitialVisible(bool visible) { _initialVisible = visible; }
  bool UsingAnimator() const { return _usingAnimator; }
  void SetUsingAnimator(bool usingAnimator) { _usingAnimator = usingAnimator; }
  bool KeepState() const { return _keepState; }
  void SetKeepState(bool keepState) { _keepState = keepState; }
  engine::Animator* Animator() const { return _animator.get(); }
  engine::Transform* GroupTransform() const { return _groupTransform.get(); }

  using BaseObject::Initialize;
  void Initialize(std::span<const std::any> args) override;
  virtual void Show();
  virtual void Hide();
  // Completes when the piece has appeared (the animator path: when layer 0 enters "Visible"
  // after the call). `duration` matters only on the group path.
  virtual Promise ShowAsync(float duration = kDefaultDuration);
  virtual Promise HideAsync(float duration = kDefaultDuration);

  // Each sets one animator parameter and completes at once when `waitState` is empty, else when
  // `layer` enters the state named `waitState`.
  Promise AnimatorTrigger(std::string_view name, std::string_view waitState = {}, int layer = 0);
  Promise AnimatorBool(std::string_view name, bool val, std::string_view waitState = {},
                       int layer = 0);
  Promise AnimatorInteger(std::string_view name, int val, std::string_view waitState = {},
                          int layer = 0);
  Promise AnimatorFloat(std::string_view name, float val, std::string_view waitState = {},
                        int layer = 0);

 private:
  // The animator, or an error naming what the content lacks.
  engine::Animator& RequireAnimator() const;
  engine::Transform& RequireGroup() const;
  Promise WaitForState(engine::Animator& animator, std::string_view waitState, int layer);

  std::int32_t _id = 0;
  std::int32_t _index = 0;
  bool _keepState = true;
  bool _usingAnimator = true;
  bool _initialVisible = false;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Transform> _groupTransform;
};

}  // namespace TuffinWickley::Minigames::Components
