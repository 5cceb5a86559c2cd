/*
 * Checks buttons, toggles and text fields by tapping them on an overlay canvas and by calling them
 * from code. Handlers added in code record what they are told, so a test can compare the exact
 * list of reports and notice a missing or repeated one. MenuLoader plays the receiving end of
 * calls bound by content: a call holds a target and a method name, and the name is resolved when
 * the event is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/destroy.h"
#include "engine/core/event/delegate.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::AddElement;
using testing::HitArea;

// What content binds a button to: named handlers of a described component.
class MenuLoader : public Behaviour {
  ENGINE_COMPONENT(MenuLoader, "Engine.Tests.MenuLoader");

 public:
  // Calls find a handler by the string given here, so these names must match the method names used
  // in the PersistentCall values and in the prefab.
  static void Describe(TypeBuilder<MenuLoader>& b) {
    b.name("Engine.Tests.MenuLoader")
        .message("LoadMenu", &MenuLoader::LoadMenu)
        .message("Close", &MenuLoader::Close);
  }
  std::vector<std::string> calls;
  void LoadMenu(std::string menu) { calls.push_back("LoadMenu " + menu); }
  void Close() { calls.push_back("Close"); }
};

class ControlsTest : public testing::TestEngine {
 protected:
  ControlsTest() : canvas(testing::MakeOverlayCanvas()), driver(engine()) {
    // Bound calls look up their method, and the prefab its component type, among the registered
    // types, so this has to run before a test uses either.
    ProgramTypes::Registry().Register<MenuLoader>();
  }

  Canvas& canvas;
  testing::PointerDriver driver;
};

TEST_F(ControlsTest, AButtonInsideANonInteractableGroupDoesNotClick) {
  HitArea& panel = AddElement<HitArea>(canvas.transform(), "panel", {0, 0}, {400, 400});
  HitArea& face = AddElement<HitArea>(panel.transform(), "button", {100, 100}, {100, 50});
  Button& button = face.sceneObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick() += Lambda([&clicks] { ++clicks; });

  driver.TapOnScreen({150, 120});
  EXPECT_EQ(clicks, 1);

  CanvasGroup& group = panel.sceneObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  // The group is on the button's parent, yet it refuses both the tap and the direct Click, so the
  // count stays at 1.
  driver.TapOnScreen({150, 120});
  button.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsInteractable());

  // A group that ignores the ones above it decides alone; a disabled group has no say.
  CanvasGroup& own = face.sceneObject().AddComponent<CanvasGroup>();
  own.SetIgnoreParentGroups(true);
  driver.TapOnScreen({150, 120});
  EXPECT_EQ(clicks, 2);
  // The button's own group defers to the panel's again, but that one is now disabled, so its
  // non-interactable setting no longer counts.
  own.SetIgnoreParentGroups(false);
  group.SetEnabled(false);
  driver.TapOnScreen({150, 120});
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ContentBoundCallsAreResolvedThroughTheRegistry) {
  HitArea& face = AddElement<HitArea>(canvas.transform(), "button", {0, 0}, {100, 50});
  Button& button = face.sceneObject().AddComponent<Button>();
  MenuLoader& loader = SceneObject::Create("menus").AddComponent<MenuLoader>();
  PersistentCall load;
  load.target = Ref<Object>(&loader);
  load.method = "LoadMenu";
  load.argument = PersistentArgument::String;
  load.stringArgument = "Settings";
  button.onClick().AddPersistentCall(load);
  PersistentCall close{Ref<Object>(&loader), "Close", PersistentArgument::None, "", 0, 0.0f};
  button.onClick().AddPersistentCall(close);
  // No handler of this name is described, so the call must end in a warning. The code handler must
  // still run, which codeCalls shows.
  PersistentCall missing{Ref<Object>(&loader), "Explode", PersistentArgument::None, "", 0, 0.0f};
  button.onClick().AddPersistentCall(missing);
  int codeCalls = 0;
  button.onClick() += Lambda([&codeCalls] { ++codeCalls; });

  LogCapture log;
  driver.TapOnScreen({50, 25});
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"LoadMenu Settings", "Close"}));
  EXPECT_EQ(codeCalls, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no handler 'Explode'"));

  // A copy keeps the content's calls, not the handlers code added.
  Button copy(button);
  // Cleared so that only the copy's calls are seen. The copy must leave codeCalls at 1, or the
  // final count of 2 would be wrong.
  loader.calls.clear();
  copy.onClick().Invoke();
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"LoadMenu Settings", "Close"}));
  // A call whose target is gone is skipped.
  DestroyNow(loader.sceneObject());
  // All three bound calls point at the destroyed loader, so only the code handler is left to run,
  // taking the count from 1 to 2.
  button.onClick().Invoke();
  EXPECT_EQ(codeCalls, 2);
}

TEST_F(ControlsTest, AButtonMadeFromContentCallsWhatTheContentBindsItTo) {
  testing::ContentFolder content;
  content.Entry("prefabs/menu", "prefabs/menu.prefab.json", "Template", R"({"objects": [{
    "id": 1, "components": [{"type": "Engine.UI.RectTransform", "fields": {
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
    "children": [
      {"id": 2, "name": "Play", "components": [
        {"type": "Engine.UI.RectTransform",
         "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                    "sizeDelta": [100, 40], "anchoredPosition": [20, 30]}},
        {"type": "Engine.UI.Image", "fields": {"color": [1, 0, 0, 1]}},
        {"type": "Engine.UI.Button", "fields": {"onClick": {"calls": [
          {"target": {"$id": 3, "component": "Engine.Tests.MenuLoader"}, "method": "LoadMenu",
           "argument": 1, "stringArgument": "Settings"}]}}}]},
      {"id": 3, "name": "Menus", "components": [{"type": "Engine.Tests.MenuLoader"}]}]}]})");
  ASSERT_TRUE(content.Open());
  auto handle = Assets::LoadAssetAsync<SceneObject>("prefabs/menu");
  Step();
  ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.error();
  SceneObject& menu = Instantiate(*handle.Result(), &canvas.transform(), false);
  // The loader is taken from the instance, as its second child, so a call recorded here shows that
  // the button's reference to id 3 leads to the copy's component and not to the template's.
  const MenuLoader& loader = *menu.transform().GetChild(1).GetComponent<MenuLoader>();

  // The button spans x 20 to 120 and y 30 to 70, so (60, 50) presses it and (10, 10) falls
  // outside.
  driver.TapOnScreen({60, 50});
  EXPECT_EQ(loader.calls, (std::vector<std::string>{"LoadMenu Settings"}));
  driver.TapOnScreen({10, 10});
  EXPECT_EQ(loader.calls.size(), 1u);
}

TEST_F(ControlsTest, AToggleTellsOnlyOfRealChangesAndShowsItsMark) {
  HitArea& box = AddElement<HitArea>(canvas.transform(), "toggle", {0, 0}, {50, 50});
  HitArea& mark = AddElement<HitArea>(box.transform(), "mark", {10, 10}, {30, 30});
  Toggle& toggle = box.sceneObject().AddComponent<Toggle>();
  toggle.SetGraphic(&mark);
  std::vector<bool> told;
  toggle.onValueChanged() += Lambda([&told](bool on) { told.push_back(on); });

  // A toggle starts on. Setting true again reports nothing, setting false reports once, the silent
  // set changes value and mark without a report, the first tap reports false again and the second
  // is refused: two reports in all.
  EXPECT_TRUE(toggle.isOn());
  toggle.SetIsOn(true);
  toggle.SetIsOn(false);
  EXPECT_FALSE(mark.enabled());
  toggle.SetIsOnSilently(true);
  EXPECT_TRUE(mark.enabled());
  driver.TapOnScreen({5, 5});
  EXPECT_FALSE(toggle.isOn());
  toggle.SetInteractable(false);
  driver.TapOnScreen({5, 5});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(told, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, ATextFieldKeepsToItsLimitAndReportsTheEndOfAnEdit) {
  HitArea& box = AddElement<HitArea>(canvas.transform(), "field", {0, 0}, {200, 40});
  TextLabel& shown = AddElement<TextLabel>(box.transform(), "text", {0, 0}, {200, 40});
  HitArea& placeholder = AddElement<HitArea>(box.transform(), "hint", {0, 0}, {200, 40});
  TextField& field = box.sceneObject().AddComponent<TextField>();
  field.SetTextLabel(&shown);
  field.SetPlaceholder(&placeholder);
  field.SetCharacterLimit(5);
  std::vector<std::string> changes, ends;
  field.onValueChanged() += Lambda([&changes](const std::string& t) { changes.push_back(t); });
  field.onEndEdit() += Lambda([&ends](const std::string& t) { ends.push_back(t); });
  EXPECT_TRUE(placeholder.enabled());

  driver.TapOnScreen({10, 10});
  EXPECT_TRUE(field.isFocused());
  // The five characters kept take nine bytes in UTF-8, four letters of two bytes and a space, so a
  // limit counted in bytes would cut inside the third letter.
  field.SetText("Ёжик в тумане");  // cut after five letters, not inside one
  EXPECT_EQ(field.text(), "Ёжик ");
  EXPECT_EQ(shown.text(), "Ёжик ");
  EXPECT_FALSE(placeholder.enabled());
  // The field already holds this text, so no second change is reported.
  field.SetText("Ёжик ");
  // The first call ends the edit and reports it. The second finds no edit in progress and must not
  // report another end.
  field.DeactivateInputField();
  field.DeactivateInputField();
  EXPECT_EQ(changes, (std::vector<std::string>{"Ёжик "}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Ёжик "}));
}

}  // namespace
}  // namespace engine
