/*
 * Decodes JPG bytes into RGBA pixels and encodes RGB or RGBA pixels into JPG, both through
 * TurboJPEG. Each call makes its own handle and destroys it on every return path, so calls share
 * no codec state. Decoding reads the header, has the size checked, and only then allocates and
 * decompresses; `out` is written last, when nothing can fail any more.
 */
#include <turbojpeg.h>

#include <memory>

#include "image_codec_detail.h"

namespace engine::detail {
namespace {

struct HandleDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

std::string Reason(void* handle) { return tjGetErrorStr2(handle); }

}  // namespace

bool DecodeJpg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) {
  const Handle handle(tjInitDecompress());
  if (handle == nullptr) {
    error = "JPG: " + Reason(nullptr);
    return false;
  }
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                          &width, &height, &subsampling, &colorspace) != 0) {
    error = "JPG header: " + Reason(handle.get());
    return false;
  }
  if (!CheckDecodeSize(width, height, error)) return false;
  // The casts come before the multiplication because the product can pass the int range: 30000 x
  // 30000 x 4 is 3,600,000,000.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
  // A warning (a truncated or damaged stream) fails too: half a picture is not a picture.
  // Progressive pictures with absurd scan counts are refused rather than decoded for minutes.
  constexpr int kFlags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // A pitch of 0 means rows packed without padding, width * 4 bytes each, which is what the size
  // of `pixels` assumes.
  if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                    pixels.data(), width, 0, height, TJPF_RGBA, kFlags) != 0) {
    error = "JPG data: " + Reason(handle.get());
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba = std::move(pixels);
  return true;
}

bool EncodeJpgPixels(const std::uint8_t* pixels, int width, int height, int channels, int quality,
                     std::vector<std::uint8_t>& out, std::string& error) {
  const Handle handle(tjInitCompress());
  if (handle == nullptr) {
    error = "JPG: " + Reason(nullptr);
    return false;
  }
  // Starting from null makes TurboJPEG allocate the buffer itself, so it has to be released with
  // tjFree, on failure too.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int format = channels == 4 ? TJPF_RGBA : TJPF_RGB;
  const int result = tjCompress2(handle.get(), pixels, width, 0, height, format, &jpeg, &size,
                                 TJSAMP_420, quality, TJFLAG_BOTTOMUP);
  if (result != 0) {
    error = "JPG encoding: " + Reason(handle.get());
    tjFree(jpeg);
    return false;
  }
  out.assign(jpeg, jpeg + size);
  tjFree(jpeg);
  return true;
}

}  // namespace engine::detail
