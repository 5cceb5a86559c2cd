/*
 * Turns the JSON text of a picture description into a PictureDescription, or into an error that
 * names the place at fault. ReadPictureDescription calls Read, which checks the raw text, parses
 * it and hands each part to a reader built from small typed checks. The first broken rule throws
 * and ends the read, so a caller gets a whole description or none. The readers pass along a path
 * such as "shapes[2].color" for the message.
 */
#include "tools/content/picture_description.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/serialize/ordered_json.h"
#include "engine/text/utf8.h"

namespace tuffin::content {
namespace {

using Json = nlohmann::ordered_json;

// A coordinate may reach past the picture (a shape cut by its edge), but not without bound.
constexpr float kMaxCoordinate = 4.0f * PictureDescription::kMaxSide;

// Carries a finished message for a broken rule up to ReadPictureDescription, which puts the file's
// name before it.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// It never returns, so the code after a check may rely on what was checked. An empty place means
// the description as a whole.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw Refused(where.empty() ? what : where + ": " + what);
}

// Nesting is checked on the text, before a parse that would follow it down.
bool NestsTooDeep(std::string_view text) {
  // Brackets inside strings do not count, and an escaped quote does not end a string. A depth of
  // exactly kMaxNesting is still accepted; unbalanced brackets are left for the parser to report.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > PictureDescription::kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Called before an object's members are read, so a misspelt optional key is refused instead of
// silently leaving the default in place.
void OnlyKeys(const Json& object, const std::string& where, std::set<std::string_view> keys) {
  if (!object.is_object()) Refuse(where, "expected an object");
  for (const auto& [key, value] : object.items()) {
    if (!keys.contains(key)) Refuse(where, "unknown key '" + key + "'");
  }
}

// A stream prints a float in its short form, so a bound reads "0.01" and not "0.010000" in a
// message.
std::string Format(float number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

// The range includes both ends and is tested in double, before the value is narrowed. A bound of
// 0.01f is slightly below 0.01 as a double, so a written 0.01 passes.
float Number(const Json& value, const std::string& where, float low, float high) {
  if (!value.is_number()) Refuse(where, "expected a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < low || number > high) {
    Refuse(where, "expected a number in " + Format(low) + " .. " + Format(high));
  }
  return static_cast<float>(number);
}

// A number written as 64.0 is a float in JSON and is refused. The value is read in 64 bits before
// the comparison, so 4294967297 is out of range instead of being cut down to 1.
int Whole(const Json& value, const std::string& where, int low, int high) {
  if (!value.is_number_integer()) Refuse(where, "expected a whole number");
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) {
    Refuse(where,
           "expected a whole number in " + std::to_string(low) + " .. " + std::to_string(high));
  }
  return static_cast<int>(number);
}

// The range holds for both members, and the index is added to the place so that a message tells
// which one is wrong.
engine::Vec2 Pair(const Json& value, const std::string& where, float low, float high) {
  if (!value.is_array() || value.size() != 2) Refuse(where, "expected [x, y]");
  return {Number(value[0], where + "[0]", low, high), Number(value[1], where + "[1]", low, high)};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

engine::Color ColorOf(const Json& value, const std::string& where) {
  const char* expected = "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (!value.is_string()) Refuse(where, expected);
  const std::string& text = value.get_ref<const std::string&>();
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') Refuse(where, expected);
  // The fourth channel keeps its 1, which is opaque, when the text has only six digits.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Digits stand in pairs after the '#': at i = 2 they are text[3] and text[4], for channel 1.
  // "#FF8000" gives 255, 128 and 0, so about 1.0, 0.502 and 0.0.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i + 1]);
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) Refuse(where, expected);
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// The limit counts bytes, not characters, so a text outside ASCII reaches it with fewer letters.
std::string Text(const Json& value, const std::string& where, std::size_t maxBytes) {
  if (!value.is_string()) Refuse(where, "expected a string");
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) Refuse(where, "expected a text that is not empty");
  if (text.size() > maxBytes) {
    Refuse(where, "longer than " + std::to_string(maxBytes) + " bytes");
  }
  if (!engine::IsValidUtf8(text)) Refuse(where, "not UTF-8");
  return text;
}

bool Flag(const Json& value, const std::string& where) {
  if (!value.is_boolean()) Refuse(where, "expected true or false");
  return value.get<bool>();
}

// The name is checked but not stored, as one font is accepted. Leaving the key out means the same
// font.
void RequireFont(const Json& object, const std::string& where) {
  if (!object.contains("font")) return;
  const std::string font = Text(object["font"], where + ".font", 64);
  if (font != kEngineFontName) {
    Refuse(where + ".font",
           "unknown font '" + font + "': the engine's is \"" + std::string(kEngineFontName) + "\"");
  }
}

// The result refers into the object, which must outlive it. The check also guards the const
// operator[], which must not be given a key that is missing.
const Json& Required(const Json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) Refuse(where, std::string("needs \"") + key + "\"");
  return object[key];
}

// The kind is read first because each has its own set of keys. The color is common to them all and
// is read at the end.
PictureShape ReadShape(const Json& json, const std::string& where) {
  if (!json.is_object()) Refuse(where, "expected an object");
  const Json& kind = Required(json, "shape", where);
  if (!kind.is_string()) Refuse(where + ".shape", "expected a string");
  const std::string& name = kind.get_ref<const std::string&>();
  PictureShape shape;
  // A lambda, so that "at" is required only by the kinds that call it; read up front, it would
  // refuse each polygon.
  const auto at = [&] {
    return Pair(Required(json, "at", where), where + ".at", -kMaxCoordinate, kMaxCoordinate);
  };
  if (name == "rect" || name == "ellipse") {
    OnlyKeys(json, where, {"shape", "at", "size", "color"});
    shape.kind = name == "rect" ? ShapeKind::Rect : ShapeKind::Ellipse;
    shape.at = at();
    // A size may be zero but not negative, while a position may lie on either side of the
    // picture's edges.
    shape.size = Pair(Required(json, "size", where), where + ".size", 0.0f, kMaxCoordinate);
  } else if (name == "polygon") {
    OnlyKeys(json, where, {"shape", "points", "color"});
    shape.kind = ShapeKind::Polygon;
    const Json& points = Required(json, "points", where);
    if (!points.is_array() || points.size() < 3 ||
        points.size() > PictureDescription::kMaxPolygonPoints) {
      Refuse(where + ".points",
             "expected 3 .. " + std::to_string(PictureDescription::kMaxPolygonPoints) + " points");
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      shape.points.push_back(Pair(points[i], where + ".points[" + std::to_string(i) + "]",
                                  -kMaxCoordinate, kMaxCoordinate));
    }
  } else if (name == "glyph") {
    OnlyKeys(json, where, {"shape", "text", "at", "size", "color", "font", "bold"});
    shape.kind = ShapeKind::Glyph;
    // Four bytes is the longest a single UTF-8 character can be. The test below then wants the
    // first character to fill the text: "ab" decodes to a length of 1 out of 2 and is refused.
    const std::string text = Text(Required(json, "text", where), where + ".text", 4);
    const engine::Utf8Decoded first = engine::DecodeUtf8(text, 0);
    if (first.length != text.size()) Refuse(where + ".text", "expected one character");
    shape.glyph = first.codePoint;
    shape.at = at();
    // For a glyph "size" is one whole number, the font size, not the [x, y] pair of a rect or an
    // ellipse.
    shape.fontSize =
        Whole(Required(json, "size", where), where + ".size", 1, PictureDescription::kMaxFontSize);
    RequireFont(json, where);
    if (json.contains("bold")) shape.bold = Flag(json["bold"], where + ".bold");
  } else {
    Refuse(where + ".shape", "unknown shape '" + name + "': rect, ellipse, polygon or glyph");
  }
  shape.color = ColorOf(Required(json, "color", where), where + ".color");
  return shape;
}

// The picture's width must already be set, since the default position is taken from it.
PictureLabel ReadLabel(const Json& json, const PictureDescription& picture) {
  const std::string where = "label";
  OnlyKeys(json, where, {"text", "term", "at", "size", "color", "font", "bold"});
  PictureLabel label;
  // Equal means both or neither, and each of these is refused.
  if (json.contains("text") == json.contains("term")) {
    Refuse(where, "needs either \"text\" or \"term\"");
  }
  if (json.contains("text")) {
    label.text = Text(json["text"], where + ".text", PictureDescription::kMaxLabelBytes);
  } else {
    label.term = Text(json["term"], where + ".term", PictureDescription::kMaxLabelBytes);
  }
  // Read before the position, whose default uses it: in a picture 256 wide, a label of size 32
  // without "at" goes to (128, 32).
  if (json.contains("size")) {
    label.fontSize = Whole(json["size"], where + ".size", 1, PictureDescription::kMaxFontSize);
  }
  label.at = json.contains("at") ? Pair(json["at"], where + ".at", -kMaxCoordinate, kMaxCoordinate)
                                 : engine::Vec2(static_cast<float>(picture.width) / 2.0f,
                                                static_cast<float>(label.fontSize));
  if (json.contains("color")) label.color = ColorOf(json["color"], where + ".color");
  RequireFont(json, where);
  if (json.contains("bold")) label.bold = Flag(json["bold"], where + ".bold");
  return label;
}

// Keys that are left out keep the defaults of PictureSprite. An empty name stays empty here and is
// filled in when the metadata is written.
PictureSprite ReadSprite(const Json& json) {
  const std::string where = "sprite";
  OnlyKeys(json, where, {"name", "pivot", "ppu", "border"});
  PictureSprite sprite;
  if (json.contains("name")) {
    sprite.name = Text(json["name"], where + ".name", 128);
    if (sprite.name.find('#') != std::string::npos) {
      Refuse(where + ".name", "'#' separates a picture's address from its sprite's name");
    }
  }
  if (json.contains("pivot")) sprite.pivot = Pair(json["pivot"], where + ".pivot", -16.0f, 16.0f);
  // The lower bound keeps the value above zero.
  if (json.contains("ppu"))
    sprite.pixelsPerUnit = Number(json["ppu"], where + ".ppu", 0.01f, 10000.0f);
  // The four sides go into x, y, z and w in the order the message gives: left, bottom, right, top.
  if (json.contains("border")) {
    const Json& border = json["border"];
    if (!border.is_array() || border.size() != 4)
      Refuse(where + ".border", "expected [left, bottom, right, top]");
    float sides[4];
    for (std::size_t i = 0; i < 4; ++i) {
      sides[i] = Number(border[i], where + ".border[" + std::to_string(i) + "]", 0.0f,
                        static_cast<float>(PictureDescription::kMaxSide));
    }
    sprite.border = engine::Vec4(sides[0], sides[1], sides[2], sides[3]);
  }
  return sprite;
}

// One of a few names, each standing for a value.
template <class T>
T Named(const Json& value, const std::string& where,
        std::initializer_list<std::pair<std::string_view, T>> names) {
  // The list grows while the names are tried, so a failure can quote them all: expected "bilinear"
  // or "point". A value that is no string matches none and gets the same message.
  std::string listed;
  for (const auto& [name, named] : names) {
    if (value.is_string() && value.get_ref<const std::string&>() == name) return named;
    listed += (listed.empty() ? "\"" : " or \"") + std::string(name) + "\"";
  }
  Refuse(where, "expected " + listed);
}

// The limits on size and nesting come before the parse, because they bound the work and the
// recursion it may cost.
PictureDescription Read(std::string_view text) {
  if (text.size() > PictureDescription::kMaxBytes) {
    Refuse("", "larger than " + std::to_string(PictureDescription::kMaxBytes) + " bytes");
  }
  if (NestsTooDeep(text)) {
    Refuse("", "nested deeper than " + std::to_string(PictureDescription::kMaxNesting) + " levels");
  }
  Json json;
  try {
    json = engine::ParseOrderedJson(text);
  } catch (const std::exception& failure) {
    // The parser's exception is turned into a Refused, so its message gets the same form as the
    // others.
    Refuse("", std::string("not JSON: ") + failure.what());
  }
  OnlyKeys(json, "", {"size", "background", "shapes", "label", "sprite", "filter", "wrap"});
  PictureDescription picture;
  const Json& size = Required(json, "size", "");
  if (!size.is_array() || size.size() != 2) Refuse("size", "expected [width, height]");
  picture.width = Whole(size[0], "size[0]", 1, PictureDescription::kMaxSide);
  picture.height = Whole(size[1], "size[1]", 1, PictureDescription::kMaxSide);
  if (json.contains("background")) picture.background = ColorOf(json["background"], "background");
  if (json.contains("shapes")) {
    const Json& shapes = json["shapes"];
    if (!shapes.is_array()) Refuse("shapes", "expected a list");
    if (shapes.size() > PictureDescription::kMaxShapes) {
      Refuse("shapes", "more than " + std::to_string(PictureDescription::kMaxShapes) + " shapes");
    }
    // The list's order is kept, and the index goes into each message about a shape.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      picture.shapes.push_back(ReadShape(shapes[i], "shapes[" + std::to_string(i) + "]"));
    }
  }
  // Must follow the reading of the size, which ReadLabel needs for its default position.
  if (json.contains("label")) picture.label = ReadLabel(json["label"], picture);
  if (json.contains("sprite")) picture.sprite = ReadSprite(json["sprite"]);
  if (json.contains("filter")) {
    picture.filter = Named<engine::FilterMode>(
        json["filter"], "filter",
        {{"bilinear", engine::FilterMode::Bilinear}, {"point", engine::FilterMode::Point}});
  }
  if (json.contains("wrap")) {
    picture.wrap = Named<engine::TextureWrapMode>(
        json["wrap"], "wrap",
        {{"clamp", engine::TextureWrapMode::Clamp}, {"repeat", engine::TextureWrapMode::Repeat}});
  }
  // A background alone does not count as a picture.
  if (picture.shapes.empty() && !picture.label) Refuse("", "draws nothing: no shape and no label");
  return picture;
}

}  // namespace

// The error is written only on failure, when nullopt is returned; on success it keeps what the
// caller had in it. A message reads like "door.json: size[0]: expected a whole number".
std::optional<PictureDescription> ReadPictureDescription(std::string_view text,
                                                         std::string_view fileName,
                                                         std::string& error) {
  try {
    return Read(text);
  } catch (const Refused& refused) {
    error = std::string(fileName) + ": " + refused.what();
  } catch (const std::exception& failure) {  // nlohmann's own, from a value of an odd type
    error = std::string(fileName) + ": " + failure.what();
  }
  return std::nullopt;
}

}  // namespace tuffin::content
