#pragma once

#include <string>

namespace engine {

// Something that shows a text: a world-space text renderer, a UI label. Localization and other
// code that only replaces the words talks to this, so it need not know which kind of label it
// has. The components that show text implement it beside their component base, and are found
// with GetComponent<ITextTarget>().
class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual const std::string& text() const = 0;
  virtual void SetText(std::string text) = 0;
};

}  // namespace engine
