/*
 * Ties a skeleton's playback to the UI. Enabling joins it to the skeletal module's update under a
 * ticket, and disabling or destroying it gives that up. Drawing emits a single quad, sized from
 * the data's bounds.
 */
#include "engine/skeletal/ui/skeletal_graphic.h"

#include "engine/skeletal/skeletal_data.h"
#include "engine/skeletal/skeletal_module.h"

namespace engine {

// The ticket is not copied: a copy joins the update through its own OnEnable.
SkeletalGraphic::SkeletalGraphic(const SkeletalGraphic& other)
    : Graphic(other), SkeletalPlayback(other), _block(other._block) {}

SkeletalGraphic::~SkeletalGraphic() { SkeletalModule::Leave(_ticket); }

void SkeletalGraphic::Describe(TypeBuilder<SkeletalGraphic>& b) {
  b.name("Engine.UI.SkeletalGraphic").base<Graphic>();
  DescribePlayback(b);
}

void SkeletalGraphic::Awake() {
  Graphic::Awake();
  Initialize(false);
}

void SkeletalGraphic::OnEnable() { SkeletalModule::Join(*this, _ticket); }

void SkeletalGraphic::OnDisable() { SkeletalModule::Leave(_ticket); }

Rect SkeletalGraphic::DrawnRect(const Rect& rect) const {
  const SkeletalData* data = skeletonData();
  if (data == nullptr) return Rect();
  const Rect& box = data->bounds();
  // Negated so that NaN sizes also return the empty rect, before any division.
  if (!(box.width > 0.0f) || !(box.height > 0.0f) || !(rect.width > 0.0f) ||
      !(rect.height > 0.0f)) {
    return Rect();
  }
  Rect area = rect;
  const Vec2 centre = rect.center();
  const float boxAspect = box.width / box.height;
  // Bounds 4 x 2 in a 72 x 48 rect: 2 > 1.5, so width stays 72 and height becomes 36.
  if (boxAspect > rect.width / rect.height) {
    area.height = rect.width / boxAspect;
  } else {
    area.width = rect.height * boxAspect;
  }
  area.SetCenter(centre);
  return area;
}

void SkeletalGraphic::Draw(UiDrawContext& draw) const {
  const Material* drawn = drawnMaterial();
  const Rect area = DrawnRect(draw.rect());
  if (drawn == nullptr || area.width <= 0.0f) return;
  draw.Begin(*drawn, nullptr, _block.isEmpty() ? nullptr : &_block);
  // A flip mirrors the picture in place: the box keeps its place in the rect.
  Rect uv(0, 0, 1, 1);
  // From u = 1 with width -1, the quad's left edge samples the texture's right.
  if (flipX()) uv = Rect(1, uv.y, -1, uv.height);
  if (flipY()) uv = Rect(uv.x, 1, uv.width, -1);
  draw.AddQuad(area, uv, color());
}

}  // namespace engine
