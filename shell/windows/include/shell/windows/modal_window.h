#pragma once

#include <string>

#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/text_label.h"
#include "shell/windows/window.h"

namespace TuffinWickley::UI::Windows {

struct ModalWindowArgs {
  std::string content;
};

// A question with two answers. Its buttons call SelectFirstAnswer and SelectSecondAnswer, which
// tell the listeners and hide the window.
class ModalWindow final : public Window {
  ENGINE_COMPONENT(ModalWindow, "TuffinWickley.UI.Windows.ModalWindow");

 public:
  static void Describe(engine::TypeBuilder<ModalWindow>& b);

  ModalWindow() = default;
  ModalWindow(const ModalWindow& other) : Window(other), _label(other._label) {}

  void UpdateView(const ModalWindowArgs& args);
  void SelectFirstAnswer();
  void SelectSecondAnswer();

  engine::Event<> OnFirstButtonClicked;
  engine::Event<> OnSecondButtonClicked;

 private:
  engine::Ref<engine::TextLabel> _label;
};

}  // namespace TuffinWickley::UI::Windows
