/*
 * Sorts raw response lines into a status line and name/value pairs; fed in arrival order, they
 * leave only the last response's headers.
 */
#include "response_headers.h"

#include <cctype>

namespace engine::detail {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

void AddResponseHeaderLine(std::string_view line, HeaderList& headers, std::string& statusLine) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) {
    return;
  }
  if (trimmed.starts_with("HTTP/")) {
    statusLine = std::string(trimmed);
    headers.clear();
    return;
  }
  // Looks at the untrimmed line, since trimming has removed the blank that marks a fold. A
  // continuation with no header before it is dropped.
  if (line.front() == ' ' || line.front() == '\t') {
    if (!headers.empty()) {
      std::string& value = headers.back().second;
      value.push_back(' ');
      value.append(trimmed);
    }
    return;
  }
  // Splits at the first colon, so "Host: a:80" keeps "a:80" as its value.
  if (const std::size_t colon = trimmed.find(':'); colon != std::string_view::npos) {
    headers.emplace_back(std::string(Trim(trimmed.substr(0, colon))),
                         std::string(Trim(trimmed.substr(colon + 1))));
  }
}

}  // namespace engine::detail
