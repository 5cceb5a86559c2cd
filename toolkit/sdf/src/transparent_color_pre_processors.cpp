/*
 * Spreads the colours of opaque pixels into the transparent ones around them, nearest first, and
 * leaves every alpha as it was. Pixels bordering on colour seed a queue; each one taken from it
 * averages its coloured neighbours, becomes a source itself and queues the transparent neighbours
 * not yet seen. Without any opaque pixel the queue stays empty and the picture comes back
 * unchanged.
 */
#include "toolkit/sdf/transparent_color_pre_processors.h"

#include <cstddef>
#include <deque>
#include <vector>

#include "toolkit/sdf/fill_pixels_image.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

RGBAImage ZarnFillTransparentColor::Process(const RGBAImage& image) const {
  FillPixelsImage pixels(image, _alphaCutoff);
  const auto width = static_cast<std::size_t>(pixels.width());
  std::deque<FillPixel*> queue;
  // Marks are kept after a pixel leaves the queue, so none enters twice and the loop ends.
  std::vector<bool> queued(width * static_cast<std::size_t>(pixels.height()));
  const auto enqueue = [&](FillPixel& pixel) {
    queue.push_back(&pixel);
    queued[static_cast<std::size_t>(pixel.y) * width + static_cast<std::size_t>(pixel.x)] = true;
  };
  const auto isQueued = [&](const FillPixel& pixel) {
    return queued[static_cast<std::size_t>(pixel.y) * width + static_cast<std::size_t>(pixel.x)];
  };

  // Seeds: the transparent pixels next to a coloured one, in scan order.
  std::vector<FillPixel*> neighbors;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      FillPixel& pixel = pixels(x, y);
      if (!pixel.isTransparent) continue;
      pixels.GetNeighbors(x, y, neighbors);
      for (const FillPixel* neighbor : neighbors) {
        if (!neighbor->isTransparent) {
          enqueue(pixel);
          break;
        }
      }
    }
  }

  // The order shows in the result: in a row of red, clear, clear, blue the first clear pixel turns
  // red, and the second then averages that red with blue to (0.5, 0, 0.5).
  while (!queue.empty()) {
    FillPixel& p = *queue.front();
    queue.pop_front();
    engine::Color sum = engine::Color::clear;
    int count = 0;
    pixels.GetNeighbors(p.x, p.y, neighbors);
    for (FillPixel* neighbor : neighbors) {
      if (!neighbor->isTransparent) {
        sum += neighbor->color;
        ++count;
      } else if (!isQueued(*neighbor)) {
        enqueue(*neighbor);
      }
    }
    // Seeds have a coloured neighbour from the start, and the others were queued by a pixel that
    // has been coloured since, so there is something to average.
    if (count > 0) {
      const float n = static_cast<float>(count);
      p.color = engine::Color(sum.r / n, sum.g / n, sum.b / n, p.color.a);
      p.isTransparent = false;  // later pixels average over it
    }
  }
  return pixels.ToImage();
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
