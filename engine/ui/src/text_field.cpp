/*
 * Holds editable text within a byte limit and an optional character limit, and shows it through a
 * label and a placeholder. Both text setters pass new text through Limited and then call Show to
 * refresh the two graphics; SetText notifies listeners last. A click focuses the field, and ending
 * the focus reports the text.
 */
#include "engine/ui/text_field.h"

#include <algorithm>

namespace engine {

// The copy takes the text and settings but neither focus nor listeners.
TextField::TextField(const TextField& other)
    : Selectable(other),
      _text(other._text),
      _characterLimit(other._characterLimit),
      _textLabel(other._textLabel),
      _placeholder(other._placeholder) {}

void TextField::Describe(TypeBuilder<TextField>& b) {
  b.name("Engine.UI.TextField")
      .base<Selectable>()
      .field("text", &TextField::_text)
      .field("characterLimit", &TextField::_characterLimit)
      .field("textLabel", &TextField::_textLabel)
      .field("placeholder", &TextField::_placeholder);
}

namespace {

// The length of the first `count` code points of `text` (a UTF-8 lead byte starts each).
std::size_t PrefixOfCodePoints(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) {
      // Returns where the next character would start: for "aéb" and count 2 that is byte 3, as é
      // takes two bytes.
      if (seen == count) return i;
      ++seen;
    }
  }
  return text.size();
}

}  // namespace

std::string TextField::Limited(std::string text) const {
  if (text.size() > kMaxTextBytes) {
    // Back to the start of the character the limit falls in.
    std::size_t cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
    text.resize(cut);
  }
  if (_characterLimit > 0) {
    text.resize(PrefixOfCodePoints(text, static_cast<std::size_t>(_characterLimit)));
  }
  return text;
}

void TextField::SetText(std::string text) {
  text = Limited(std::move(text));
  // Compared after limiting, so input cut back to the current text notifies nobody.
  if (text == _text) return;
  _text = std::move(text);
  Show();
  _onValueChanged.Invoke(_text);
}

void TextField::SetTextWithoutNotify(std::string text) {
  _text = Limited(std::move(text));
  Show();
}

void TextField::SetCharacterLimit(int limit) {
  _characterLimit = std::max(limit, 0);
  // Applies the new limit to the present text, notifying only if that changed it.
  SetText(_text);
}

void TextField::SetTextLabel(TextLabel* label) {
  _textLabel = Ref<TextLabel>(label);
  Show();
}

void TextField::SetPlaceholder(Graphic* placeholder) {
  _placeholder = Ref<Graphic>(placeholder);
  Show();
}

void TextField::Show() const {
  if (TextLabel* label = _textLabel.get()) label->SetText(_text);
  if (Graphic* placeholder = _placeholder.get()) placeholder->SetEnabled(_text.empty());
}

void TextField::ActivateInputField() {
  if (IsInteractable()) _focused = true;
}

void TextField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared first, so a listener that calls this again doesn't end the edit twice.
  _focused = false;
  _onEndEdit.Invoke(_text);
}

void TextField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

}  // namespace engine
