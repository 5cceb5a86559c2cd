#pragma once

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/renderer.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "engine/text/text_target.h"

namespace engine {

// Rich text in the world, outside any UI: the words of a card or a sign. The layout's anchor
// point is the object's position; `pixelsPerUnit` layout pixels make one world unit, so a
// camera that shows that many pixels per unit draws the font's bitmaps one to one.
class TextRenderer : public Renderer, public ITextTarget {
  ENGINE_COMPONENT(TextRenderer, "Engine.TextRenderer");

 public:
  static void Describe(TypeBuilder<TextRenderer>& b);

  const std::string& text() const override { return _text; }
  void SetText(std::string text) override;

  // The engine's font when none is set.
  Font* font() const { return _font.get(); }
  void SetFont(Font* font);
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size);
  // Multiplies every run's colour (a colour tag's too).
  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);
  bool richText() const { return _richText; }
  void SetRichText(bool richText);
  // 0: no wrapping.
  float wrapWidth() const { return _wrapWidth; }
  void SetWrapWidth(float width);
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  void SetPixelsPerUnit(float pixelsPerUnit);

  // The text laid out with the current settings (rebuilt after a change).
  const TextLayout& layout() const;

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 protected:
  const Material& defaultMaterial() const override;

 private:
  Matrix4x4 LayoutToWorld() const;
  void Invalidate() { _layoutValid = false; }

  std::string _text;
  Ref<Font> _font;
  float _fontSize = 36.0f;
  Color _color = Color::white;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _richText = true;
  float _wrapWidth = 0.0f;
  float _lineSpacing = 1.0f;
  float _pixelsPerUnit = 100.0f;
  mutable TextLayout _layout;
  mutable bool _layoutValid = false;
  mutable bool _layoutHadFont = false;
};

}  // namespace engine
