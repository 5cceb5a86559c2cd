#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct ContentJson;
}

// One parsed content file (JSON), with the name it is known by in messages. Parsing refuses text
// larger than content_limits::kMaxFileBytes, text that is not JSON, and nesting deeper than
// content_limits::kMaxJsonDepth, with a ContentError naming the file. Cheap to copy.
class ContentDocument {
 public:
  static ContentDocument Parse(std::string_view text, std::string fileName);

  // The file as named in messages: its path under the content folder.
  const std::string& fileName() const { return _fileName; }
  // The file name without folders and suffixes: "letter_find" for "configs/letter_find.asset.json".
  std::string stem() const;

  const detail::ContentJson& json() const { return *_json; }

 private:
  ContentDocument(std::shared_ptr<const detail::ContentJson> json, std::string fileName)
      : _json(std::move(json)), _fileName(std::move(fileName)) {}

  std::shared_ptr<const detail::ContentJson> _json;
  std::string _fileName;
};

// The limits every content text is held to before it is parsed, for readers of formats of their
// own: throws ContentError naming `fileName` for text larger than content_limits::kMaxFileBytes
// or nested deeper than content_limits::kMaxJsonDepth.
void CheckContentText(std::string_view text, const std::string& fileName);

// The stem of a file name, as ContentDocument::stem.
std::string ContentStem(std::string_view fileName);

}  // namespace engine
