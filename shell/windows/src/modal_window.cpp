/*
 * Shows a question and reports the answer chosen. Content calls the select methods by their
 * message names; each invokes its event before it asks the window to hide, so listeners hear the
 * answer ahead of the hide clip.
 */
#include "shell/windows/modal_window.h"

#include <string>

namespace TuffinWickley::UI::Windows {

void ModalWindow::Describe(engine::TypeBuilder<ModalWindow>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Window>()
      .field("_label", &ModalWindow::_label)
      .message("SelectFirstAnswer", &ModalWindow::SelectFirstAnswer)
      .message("SelectSecondAnswer", &ModalWindow::SelectSecondAnswer);
}

void ModalWindow::UpdateView(const ModalWindowArgs& args) {
  if (engine::TextLabel* label = _label.get()) label->SetText(args.content);
}

void ModalWindow::SelectFirstAnswer() {
  OnFirstButtonClicked.Invoke();
  Hide();
}

void ModalWindow::SelectSecondAnswer() {
  OnSecondButtonClicked.Invoke();
  Hide();
}

}  // namespace TuffinWickley::UI::Windows
