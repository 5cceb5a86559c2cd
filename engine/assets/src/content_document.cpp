#include "engine/assets/content_document.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "content_json.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/serialize/ordered_json.h"

namespace engine {
namespace {

// How deeply the arrays and objects of a JSON text nest, counted in one pass over its bytes
// (brackets inside strings do not count). Text that is not JSON gets some count, and the parser
// refuses it anyway. The parser's own depth callback is not used: it walks the enclosing array
// each time an object ends, which makes a long array of objects cost the square of its length.
std::size_t NestingDepth(std::string_view text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

void CheckContentText(std::string_view text, const std::string& fileName) {
  if (text.size() > content_limits::kMaxFileBytes) {
    throw ContentError(fileName + ": larger than the " +
                       std::to_string(content_limits::kMaxFileBytes >> 20) +
                       " MiB a content file may have");
  }
  // Checked before parsing, so a deeply nested text never becomes a deep tree.
  if (NestingDepth(text) > content_limits::kMaxJsonDepth) {
    throw ContentError(fileName + ": nested deeper than " +
                       std::to_string(content_limits::kMaxJsonDepth) + " levels");
  }
}

ContentDocument ContentDocument::Parse(std::string_view text, std::string fileName) {
  CheckContentText(text, fileName);
  auto parsed = std::make_shared<detail::ContentJson>();
  try {
    parsed->value = ParseOrderedJson(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw ContentError(fileName + ": not JSON (parse error at byte " + std::to_string(error.byte) +
                       ")");
  } catch (const nlohmann::json::exception&) {
    throw ContentError(fileName + ": not JSON");
  }
  return ContentDocument(std::move(parsed), std::move(fileName));
}

std::string ContentDocument::stem() const { return ContentStem(_fileName); }

std::string ContentStem(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace engine
