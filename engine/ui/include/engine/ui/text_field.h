#pragma once

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"

namespace engine {

// A field the child types into. Its text shows in `textLabel`; the placeholder is shown while
// the text is empty. A click focuses it when it can be used; typing goes through SetText (or
// the platform's keyboard later), and ending the edit (DeactivateInputField, or losing the
// object) raises onEndEdit with the text. characterLimit (0: none) cuts longer texts at a
// whole character. onValueChanged is raised with each new text.
class TextField : public Selectable, public IOnPointerClick {
  ENGINE_COMPONENT(TextField, "Engine.UI.TextField");

 public:
  // Texts longer than this many bytes are cut there, whatever the character limit.
  static constexpr std::size_t kMaxTextBytes = 1u << 16;

  TextField() = default;
  TextField(const TextField& other);
  static void Describe(TypeBuilder<TextField>& b);

  const std::string& text() const { return _text; }
  void SetText(std::string text);
  // Without raising onValueChanged.
  void SetTextWithoutNotify(std::string text);
  int characterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  TextLabel* textLabel() const { return _textLabel.get(); }
  void SetTextLabel(TextLabel* label);
  Graphic* placeholder() const { return _placeholder.get(); }
  void SetPlaceholder(Graphic* placeholder);
  Event<const std::string&>& onValueChanged() { return _onValueChanged; }
  Event<const std::string&>& onEndEdit() { return _onEndEdit; }

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEvent& event) override;

 private:
  void Awake() { Show(); }
  void OnDisable() { DeactivateInputField(); }
  std::string Limited(std::string text) const;
  void Show() const;

  std::string _text;
  int _characterLimit = 0;
  Ref<TextLabel> _textLabel;
  Ref<Graphic> _placeholder;
  bool _focused = false;
  Event<const std::string&> _onValueChanged;
  Event<const std::string&> _onEndEdit;
};

}  // namespace engine
