// Feeds arbitrary component records (the serialised fields scenes carry) into the scrolls, the
// texture scroll and the fur on a small scene, then runs a few frames: every frame must end, a
// loaded fur keeps at most its limit of positions, and for sane velocities every place stays
// finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "toolkit/sprite_effects/background_horizontal_scroll.h"
#include "toolkit/sprite_effects/background_vertical_scroll.h"
#include "toolkit/sprite_effects/sprite_uv_scroll.h"
#include "toolkit/sprite_effects/zarn_fur.h"

namespace {

using namespace Zarn::Fx;
using engine::fuzz::IsSane;
using engine::fuzz::Require;
using engine::fuzz::TryLoadRecord;

// Component records are small; larger ones are not scene content.
constexpr std::size_t kMaxInput = 4 * 1024;

}  // namespace

// Each input builds its own small scene, loads the same text into all four components, runs it and
// takes it down again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made on the first call and kept for all later inputs, which is why each run has to destroy
  // what it created.
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(engine::InstallModules);
  // Returns before any object exists, so there is nothing to clean up.
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& start = engine::SceneObject::Create("start");
  engine::SceneObject& finish = engine::SceneObject::Create("finish");
  finish.transform().SetPosition({10, 10, 0});
  engine::SceneObject& root = engine::SceneObject::Create("root");
  // Kept inactive while it is put together: the scrolls read their markers and root on waking, so
  // the references and the loaded fields must be in place before SetActive(true).
  root.SetActive(false);
  // Between markers at 0 and 10 these start at places 0.2 and 0.95, one well inside the span and
  // one close to the wrap.
  for (const float at : {2.0f, 9.5f}) {
    engine::SceneObject& item = engine::SceneObject::Create("item", root.transform());
    item.transform().SetPosition({at, at, 0});
    item.AddComponent<engine::SpriteRenderer>();
  }
  auto& horizontal = root.AddComponent<Sprites::BackgroundHorizontalScroll>();
  auto& vertical = root.AddComponent<Sprites::BackgroundVerticalScroll>();
  auto& uv = root.AddComponent<Sprites::SpriteUVScroll>();
  auto& fur = root.AddComponent<Fur::ZarnFur>();
  horizontal.SetStartPosition(&start.transform());
  horizontal.SetFinishPosition(&finish.transform());
  horizontal.SetItemsRoot(&root.transform());
  vertical.SetStartPosition(&start.transform());
  vertical.SetFinishPosition(&finish.transform());
  vertical.SetItemsRoot(&root.transform());
  fur.listenBone = &finish.transform();
  TryLoadRecord(text, horizontal);
  TryLoadRecord(text, vertical);
  TryLoadRecord(text, uv);
  TryLoadRecord(text, fur);
  // Checked before the first frame, because each physics step sums every kept position and a huge
  // count would make the frames crawl.
  Require(fur.framesCount <= Fur::ZarnFur::kMaxFramesCount);

  root.SetActive(true);
  for (int frame = 0; frame < 3; ++frame) {
    // The finish marker is also the fur's bone. Moving it from 10 to 11 to 12 changes the scrolls'
    // span between frames and gives the fur a movement to react to.
    finish.transform().SetPosition({10.0f + static_cast<float>(frame), 10, 0});
    engine.Tick(1.0 / 60.0);
  }
  // Extreme velocities may push a place out of the finite range, so they excuse the checks below.
  // The vertical scroll is judged by the product, since that is the speed it moves at. One flag
  // covers both lists.
  const bool sane = IsSane(horizontal.WorldVelocity()) &&
                    IsSane(vertical.WorldVelocity() * vertical.VelocityScale());
  for (const Sprites::BackgroundScrollItem& item : horizontal.items()) {
    Require(!sane || std::isfinite(item.Position));
  }
  for (const Sprites::ScrollItem& item : vertical.items()) {
    Require(!sane || std::isfinite(item.Position));
  }

  // The root goes first, while the markers its components refer to still exist.
  engine::DestroyNow(root);
  engine::DestroyNow(start);
  engine::DestroyNow(finish);
  // One more frame with the objects gone, so that trouble from their removal shows up under this
  // input and not the next.
  engine.Tick(1.0 / 60.0);
  return 0;
}
