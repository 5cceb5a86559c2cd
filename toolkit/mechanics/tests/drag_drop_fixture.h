#pragma once

// A pointer scene (orthographic camera tagged "MainCamera" at z = -10, event system) with
// helpers to make draggables and receivers with 2D trigger colliders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "toolkit/mechanics/drag_drop.h"
#include "toolkit/mechanics/drag_drop_receivers.h"

namespace Zarn::Game::Mechanics::testing {

class DragDropTest : public engine::testing::TestEngine {
 protected:
  DragDropTest() : camera(engine::testing::CreatePointerScene()), driver(engine()) {}

  // The screen point of a world point, z = 0.
  engine::Vec3 Screen(engine::Vec3 world) const {
    const engine::Vec3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, screen.y, 0.0f};
  }

  // An inactive object at `at` with a 1 x 1 trigger box, to add components to before it wakes.
  engine::SceneObject& Asleep(const std::string& name, engine::Vec3 at) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.SetActive(false);
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    return object;
  }

  // A draggable tracking its receivers by 2D contacts, awake.
  DragDropColliderReceivers2d& Draggable(engine::Vec3 at = {}) {
    engine::SceneObject& object = Asleep("Piece", at);
    object.AddComponent<DragDrop>();
    auto& receivers = object.AddComponent<DragDropColliderReceivers2d>();
    object.SetActive(true);
    return receivers;
  }

  DragDropReceiver& Receiver(const std::string& name, engine::Vec3 at) {
    engine::SceneObject& object = Asleep(name, at);
    auto& receiver = object.AddComponent<DragDropReceiver>();
    object.SetActive(true);
    return receiver;
  }

  // Records every receiver event of `receivers` as "<event>:<receiver name or ->".
  void Record(DragDropReceivers& receivers) {
    const auto note = [this](const char* what) {
      return engine::Lambda([this, what](DragDropReceiverEventArgs args) {
        _events.push_back(std::string(what) + ":" +
                          (args.receiver != nullptr ? args.receiver->sceneObject().name() : "-"));
      });
    };
    receivers.enterReceiver += note("enter");
    receivers.exitReceiver += note("exit");
    receivers.applyReceiver += note("apply");
    receivers.cancelReceiver += note("cancelReceiver");
    receivers.cancelDrag += note("cancelDrag");
  }

  engine::Camera& camera;
  engine::testing::PointerDriver driver;
  std::vector<std::string> _events;
};

}  // namespace Zarn::Game::Mechanics::testing
