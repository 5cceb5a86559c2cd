#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

// One configurable step that prepares a picture before its distance field is made.
class ZarnSdfPreProcessorConfig : public engine::Object {
 public:
  // A new image; the input is never changed.
  virtual RGBAImage Process(const RGBAImage& image) const = 0;

  std::string_view typeName() const override { return "ZarnSdfPreProcessorConfig"; }

 protected:
  explicit ZarnSdfPreProcessorConfig(std::string name) : engine::Object(std::move(name)) {}
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
