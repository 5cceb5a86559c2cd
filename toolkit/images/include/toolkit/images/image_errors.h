#pragma once

#include <stdexcept>
#include <string>

namespace Zarn::Fx::Sprites {

// Cropping to the opaque area with padding would leave an image of negative size: too few pixels
// are opaque for the padding asked for.
class TransparentImageException : public std::runtime_error {
 public:
  TransparentImageException() : std::runtime_error("the image is too transparent to crop") {}
};

// Bytes that are not a whole PNG or JPG picture within the codec's limits.
class ImageDecodeError : public std::runtime_error {
 public:
  explicit ImageDecodeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Zarn::Fx::Sprites
