#pragma once

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "engine/text/text_target.h"
#include "engine/ui/graphic.h"

namespace engine {

// Words in the UI: rich text (colour, bold, italic and size tags) laid out in the rect, aligned
// by `alignment` (an upper-left label starts at the rect's upper-left corner), wrapped at the
// rect's width unless wrapping is off. One layout pixel is one canvas unit. The colour multiplies
// every run's colour. Labels are hit like any graphic, by their rect.
class TextLabel : public Graphic, public ITextTarget {
  ENGINE_COMPONENT(TextLabel, "Engine.UI.TextLabel");

 public:
  TextLabel() = default;
  TextLabel(const TextLabel& other);
  static void Describe(TypeBuilder<TextLabel>& b);

  const std::string& text() const override { return _text; }
  void SetText(std::string text) override;
  // The engine's font when none is set.
  Font* font() const { return _font.get(); }
  void SetFont(Font* font);
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size);
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);
  bool richText() const { return _richText; }
  void SetRichText(bool richText);
  bool wrap() const { return _wrap; }
  void SetWrap(bool wrap);
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);

  // The text as laid out for the current rect and settings.
  const TextLayout& layout() const;
  // Where the layout's anchor point lies in the element's space.
  Vec2 LayoutOrigin() const;

  void Draw(UiDrawContext& draw) const override;

 private:
  void Invalidate() { _layoutValid = false; }
  const TextLayout& LayoutIn(const Rect& area) const;
  Vec2 OriginIn(const Rect& area) const;

  std::string _text;
  Ref<Font> _font;
  float _fontSize = 32.0f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _richText = true;
  bool _wrap = true;
  float _lineSpacing = 1.0f;
  mutable TextLayout _layout;
  mutable bool _layoutValid = false;
  mutable float _laidOutWidth = -1.0f;
  mutable Font* _laidOutFont = nullptr;
};

}  // namespace engine
