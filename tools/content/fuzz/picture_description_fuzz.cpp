// Arbitrary text as a picture description (seeds: corpus/picture_description_fuzz/, the game's
// kinds of picture). A refused text names the file; an accepted one keeps every limit the
// reader promises, and small ones are drawn, so the painter meets what the reader lets through.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/testing/fuzz/checks.h"
#include "tools/content/picture_description.h"
#include "tools/content/picture_painter.h"

namespace {

using engine::fuzz::Require;
using tuffin::content::PictureDescription;
using tuffin::content::PictureShape;
using tuffin::content::ShapeKind;

struct Fixture {
  Fixture() {
    engine::Log::SetStderrEnabled(false);
    engine = std::make_unique<engine::Engine>();
    engine::InstallModules(*engine);  // as the content tool does
  }
  // Held by pointer so that the engine is built in the constructor body, after logging to stderr
  // is off; a plain member would be built before it.
  std::unique_ptr<engine::Engine> engine;
};

void RequireLimits(const PictureDescription& picture) {
  Require(picture.width >= 1 && picture.width <= PictureDescription::kMaxSide);
  Require(picture.height >= 1 && picture.height <= PictureDescription::kMaxSide);
  Require(picture.shapes.size() <= PictureDescription::kMaxShapes);
  Require(!picture.shapes.empty() || picture.label.has_value());
  for (const PictureShape& shape : picture.shapes) {
    if (shape.kind == ShapeKind::Polygon) {
      Require(shape.points.size() >= 3 &&
              shape.points.size() <= PictureDescription::kMaxPolygonPoints);
      const auto triangles = tuffin::content::TriangulatePolygon(shape.points);
      // A simple outline of n points cuts into n - 2 triangles, so 5 points give at most 9
      // indices. Fewer pass as well, since a crossing outline can run out of ears. The point count
      // is required first because size() - 2 is unsigned.
      Require(triangles.size() % 3 == 0 && triangles.size() <= 3 * (shape.points.size() - 2));
      for (const std::uint32_t index : triangles) Require(index < shape.points.size());
    }
    if (shape.kind == ShapeKind::Glyph) {
      Require(shape.fontSize >= 1 && shape.fontSize <= PictureDescription::kMaxFontSize);
    }
    if (shape.kind == ShapeKind::Rect || shape.kind == ShapeKind::Ellipse) {
      Require(shape.size.x >= 0.0f && shape.size.y >= 0.0f);
    }
  }
  if (picture.label) {
    // Two bools that differ: exactly one of text and term is filled.
    Require(picture.label->text.empty() != picture.label->term.empty());
    Require(picture.label->text.size() <= PictureDescription::kMaxLabelBytes);
  }
  Require(picture.sprite.pixelsPerUnit > 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto picture = tuffin::content::ReadPictureDescription(text, "fuzz.picture.json", error);
  if (!picture) {
    Require(error.starts_with("fuzz.picture.json: "));
    return 0;
  }
  RequireLimits(*picture);
  // The limits checked above keep this product within int (at most 2048 * 2048). The bound is on
  // area, so a 2048 by 8 strip is drawn too.
  if (picture->width * picture->height <= 128 * 128) {
    // One of the two is empty, so joining them yields the other; a term is drawn as its own key,
    // with no language table to look it up in.
    const std::string label = picture->label ? picture->label->text + picture->label->term : "";
    const std::unique_ptr<engine::Texture2D> drawn =
        tuffin::content::PaintPicture(*picture, label, error);
    // A null picture is accepted: the font may lack a glyph for some character of the text.
    if (drawn) Require(drawn->width() == picture->width && drawn->height() == picture->height);
  }
  return 0;
}
