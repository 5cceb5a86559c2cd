#pragma once

// A play area as the minigames lay one out: a camera whose collider raycaster sees only the
// area's surface collider (which carries the manager), and pieces, targets and buttons on a
// layer of their own that only the manager's queries search. Pieces sit at the origin of a
// parent object ("Home<name>"). Every report goes into one journal, stamped with its time
// relative to the release of the last drag. A movement started during a frame already moves in
// that frame's update, so one of d seconds reports in the frame d - 1/60 s after the release
// frame: a 0.3 s return at "0.28", a 0.1 s snap at "0.08".

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/input/collider_raycaster.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/pointer_driver.h"
#include "minigames/framework/drag_drop/colliders_under.h"
#include "minigames/framework/drag_drop/drag_drop_types.h"
#include "minigames/framework/drag_drop/multi_drop_contracts.h"
#include "minigames/framework/objects/collider2d_button.h"
#include "minigames/framework/objects/collider2d_contracts.h"
#include "minigames/framework/objects/objects_types.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::testing {

inline constexpr int kSurfaceLayer = 8;
inline constexpr int kPiecesLayer = 9;

// Reports with the time they came at; Lines() shows them relative to the last release.
class Journal {
 public:
  void Add(std::string line) { _entries.emplace_back(engine::Time::time(), std::move(line)); }
  void MarkRelease() { _release = engine::Time::time(); }
  void Clear() { _entries.clear(); }
  // "before <line>" for what came before the release, else "<seconds after it> <line>".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& [time, line] : _entries) {
      if (time < _release - 1e-9) {
        lines.push_back("before " + line);
        continue;
      }
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%.2f ", time - _release);
      lines.push_back(stamp + line);
    }
    return lines;
  }

 private:
  std::vector<std::pair<double, std::string>> _entries;
  double _release = 0.0;
};

template <class Contract>
std::string NameOf(Contract& contract) {
  return Components::detail::ComponentOf(contract).sceneObject().name();
}

// A piece that writes each contract call into the journal.
class JournalPiece : public engine::Behaviour, public Components::ICollider2D_Drag {
 public:
  void OnPointerBeginDrag() override { Note("begin"); }
  void OnPointerDragBeforeCancel(bool wrong) override { Note("beforeCancel", wrong); }
  void OnPointerDragCancel(bool wrong) override { Note("cancel", wrong); }
  void OnPointerDragBeforeComplete(Components::ICollider2D_Drop& drop) override {
    Note("beforeComplete " + NameOf(drop));
  }
  void OnPointerDragComplete(Components::ICollider2D_Drop& drop) override {
    Note("complete " + NameOf(drop));
  }

  Journal* journal = nullptr;

 private:
  void Note(const std::string& what) { journal->Add(sceneObject().name() + " " + what); }
  void Note(const std::string& what, bool wrong) { Note(what + (wrong ? " wrong" : " missed")); }
};

class JournalTarget : public engine::Behaviour, public Components::ICollider2D_Drop {
 public:
  void OnPointerDrop(Components::ICollider2D_Drag& drag) override {
    journal->Add(sceneObject().name() + " drop " + NameOf(drag));
  }

  Journal* journal = nullptr;
};

// A target with slots: its children, handed out in order while any is left.
class JournalSlots : public engine::Behaviour, public Components::ICollider2D_MultiDrop {
 public:
  void OnPointerDrop(Components::ICollider2D_Drag& drag) override {
    journal->Add(sceneObject().name() + " drop " + NameOf(drag));
  }
  engine::Transform* GetTransform(engine::Vec2 /*pos*/) override {
    if (given >= transform().childCount()) return nullptr;
    return &transform().GetChild(given++);
  }

  Journal* journal = nullptr;
  std::size_t given = 0;
};

class PlayAreaTest
    : public MinigamesTestEngine<RegisterFrameworkObjectsTypes, RegisterFrameworkDragDropTypes> {
 protected:
  PlayAreaTest() : camera(engine::testing::CreatePointerScene()), driver(engine()) {
    camera.GetComponent<engine::ColliderRaycaster>()->SetEventMask(
        engine::LayerMask::Of({kSurfaceLayer}));
    area.SetLayer(kSurfaceLayer);
    area.AddComponent<engine::BoxCollider2D>().SetSize({16.0f, 9.0f});
  }

  template <class Manager>
  Manager& Make() {
    Manager& manager = area.AddComponent<Manager>();
    manager.SetRaycastMask(engine::LayerMask::Of({kPiecesLayer}));
    return manager;
  }

  // An object on the pieces' layer with a 1 x 1 box, under `parent` or a root.
  static engine::SceneObject& Touchable(const std::string& name, engine::Vec3 at,
                                        engine::Transform* parent = nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.SetLayer(kPiecesLayer);
    if (parent != nullptr) object.transform().SetParent(parent, false);
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider2D>();
    return object;
  }

  // A piece at the origin of its parent "Home<name>" at `at`, or `local` away from it.
  template <class Piece = JournalPiece>
  Piece& MakePiece(const std::string& name, engine::Vec3 at, engine::Vec3 local = {}) {
    engine::SceneObject& home = engine::SceneObject::Create("Home" + name);
    home.transform().SetPosition(at);
    Piece& piece = Touchable(name, at + local, &home.transform()).template AddComponent<Piece>();
    if constexpr (requires { piece.journal; }) piece.journal = &journal;
    return piece;
  }

  JournalTarget& MakeTarget(const std::string& name, engine::Vec3 at) {
    auto& target = Touchable(name, at).AddComponent<JournalTarget>();
    target.journal = &journal;
    return target;
  }

  Components::Collider2D_Button& MakeButton(const std::string& name, engine::Vec3 at) {
    auto& button = Touchable(name, at).AddComponent<Components::Collider2D_Button>();
    button.PointerClickNoArg += engine::Lambda([this, name] { journal.Add(name + " click"); });
    return button;
  }

  // Press at `from`, a short move that begins the drag while still on the piece, on to `to`
  // and lift there; the journal's times count from the release.
  void DragFromTo(engine::Vec3 from, engine::Vec3 to, int finger = 0) {
    Press(from, finger);
    driver.Move(finger, to);
    Lift(finger);
  }
  void Press(engine::Vec3 at, int finger = 0) {
    driver.Down(finger, at);
    driver.Move(finger, at + engine::Vec3{0.15f, 0.0f, 0.0f});
  }
  void Lift(int finger = 0) {
    driver.Up(finger);
    journal.MarkRelease();
  }
  // Runs until every movement has ended.
  void Settle() { StepSeconds(1.0); }

  static engine::Vec3 At(const engine::Component& component) {
    return component.transform().position();
  }
  static bool IsTouchable(const engine::Component& component) {
    return component.sceneObject().GetComponent<engine::Collider2D>()->enabled();
  }

  engine::Camera& camera;
  engine::testing::PointerDriver driver;
  engine::SceneObject& area = engine::SceneObject::Create("PlayArea");
  Journal journal;
};

}  // namespace TuffinWickley::Minigames::testing
