#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/text_label.h"
#include "shell/windows/window.h"

namespace TuffinWickley::UI::Windows {

struct MessageWindowArgs {
  std::vector<std::string> messageString;
};

// A message of a few texts, one per label.
class MessageWindow final : public Window {
  ENGINE_COMPONENT(MessageWindow, "TuffinWickley.UI.Windows.MessageWindow");

 public:
  static void Describe(engine::TypeBuilder<MessageWindow>& b);

  MessageWindow() = default;
  MessageWindow(const MessageWindow& other) : Window(other), _messageLabels(other._messageLabels) {}

  // Label i takes text i; the labels past the end of the list keep their text.
  void UpdateView(const MessageWindowArgs& args);

 private:
  std::vector<engine::Ref<engine::TextLabel>> _messageLabels;
};

}  // namespace TuffinWickley::UI::Windows
