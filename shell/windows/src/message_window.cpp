/*
 * Fills a message window's labels from a list of texts, pairing them by index up to the end of the
 * shorter list.
 */
#include "shell/windows/message_window.h"

#include <string>

namespace TuffinWickley::UI::Windows {

void MessageWindow::Describe(engine::TypeBuilder<MessageWindow>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Window>()
      .field("_messageLabels", &MessageWindow::_messageLabels);
}

void MessageWindow::UpdateView(const MessageWindowArgs& args) {
  for (std::size_t i = 0; i < _messageLabels.size() && i < args.messageString.size(); ++i) {
    // An unset label is skipped, but its text is not moved to the next one.
    if (engine::TextLabel* label = _messageLabels[i].get()) label->SetText(args.messageString[i]);
  }
}

}  // namespace TuffinWickley::UI::Windows
