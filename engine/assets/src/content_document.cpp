#include "engine/assets/content_document.h"

#include <string>

#include "content_json.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"

namespace engine {
namespace {

struct TooDeep {};

}  // namespace

ContentDocument ContentDocument::Parse(std::string_view text, std::string fileName) {
  if (text.size() > content_limits::kMaxFileBytes) {
    throw ContentError(fileName + ": larger than the " +
                       std::to_string(content_limits::kMaxFileBytes >> 20) +
                       " MiB a content file may have");
  }
  auto parsed = std::make_shared<detail::ContentJson>();
  try {
    // The depth is checked as the parser goes, so a deeply nested text never becomes a deep tree.
    const detail::Json::parser_callback_t limitDepth = [](int depth, detail::Json::parse_event_t,
                                                          detail::Json&) {
      if (static_cast<std::size_t>(depth) > content_limits::kMaxJsonDepth) throw TooDeep{};
      return true;
    };
    parsed->value = detail::Json::parse(text.begin(), text.end(), limitDepth);
  } catch (const TooDeep&) {
    throw ContentError(fileName + ": nested deeper than " +
                       std::to_string(content_limits::kMaxJsonDepth) + " levels");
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
