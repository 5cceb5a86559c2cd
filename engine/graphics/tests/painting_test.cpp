// What the painters rely on: stamps confined by a mask pass to one region of a region map,
// pictures kept between frames, copies and read-back, and render textures that go with their
// owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_texture_pool.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

// Writes 1 to the stencil where the region map holds _ClipPos, nothing elsewhere.
Color RegionMaskFragment(const FragIn& in, const MaterialView& material) {
  const float region = material.Sample(0, in.uv).a;
  return std::abs(region - material.Float(1)) < 0.5f / 255.0f ? Color::white : kDiscard;
}

Color StampFragment(const FragIn& in, const MaterialView& material) {
  return material.Sample(0, in.uv) * in.color;
}

class PaintingTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Shader mask;
    mask.name = "Test/RegionMask";
    mask.fragment = &RegionMaskFragment;
    mask.colorWrite = false;
    mask.stencil.pass = StencilOp::Replace;
    mask.stencil.reference = 1;
    mask.properties = {ShaderProperty::Texture("_MainTex"), ShaderProperty::Float("_ClipPos")};
    Shader stamp;
    stamp.name = "Test/Stamp";
    stamp.fragment = &StampFragment;
    stamp.stencil.compare = CompareFunction::Equal;
    stamp.stencil.reference = 1;
    stamp.properties = {ShaderProperty::Texture("_MainTex")};
    maskMaterial = &ObjectStore::Create<Material>(Shader::Register(std::move(mask)));
    stampMaterial = &ObjectStore::Create<Material>(Shader::Register(std::move(stamp)));

    // The region map: the left half is region 0 (255), the right half region 1 (251).
    Texture2D& regions = ObjectStore::Create<Texture2D>(kSize, kSize, TextureFormat::Alpha8);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        regions.SetPixel(x, y, Color(0, 0, 0, (x < kSize / 2 ? 255 : 251) / 255.0f));
      }
    }
    regions.SetFilterMode(FilterMode::Point);
    Sprite& stage = Sprite::Create(regions, Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, kPixelsPerUnit,
                                   0, SpriteMeshType::FullRect);
    SpriteRenderer& quad = SceneObject::Create("mask quad").AddComponent<SpriteRenderer>();
    quad.SetSprite(&stage);
    quad.SetSharedMaterial(maskMaterial);

    // The picture is kept between frames; only the stencil is cleared.
    target->Clear(true, true, Color::white);
    camera->SetClearFlags(CameraClearFlags::Depth);
  }

  SpriteRenderer& Stamp(Color color) {
    SpriteRenderer& stamp = AddSprite("stamp", {0, 0, 0}, color, {6, 6, 1});
    stamp.SetSharedMaterial(stampMaterial);
    stamp.SetSortingOrder(1);
    return stamp;
  }

  Material* maskMaterial = nullptr;
  Material* stampMaterial = nullptr;
};

TEST_F(PaintingTest, AStampDrawnThroughTheMaskTouchesOnlyTheRegionOfItsStroke) {
  maskMaterial->SetFloat("_ClipPos", 255 / 255.0f);
  SpriteRenderer& first = Stamp(Color::red);
  Step();
  // The stamp covers pixels 8 .. 55 on both axes, across both regions.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool stamped = x >= 8 && x < 56 && y >= 8 && y < 56;
      const Color expected = stamped && x < 32 ? Color::red : Color::white;
      ASSERT_TRUE(SameColor(PixelAt(x, y), expected)) << x << ", " << y;
    }
  }

  // The next stroke begins in the right region: the left keeps the first stroke's colour.
  DestroyNow(first.sceneObject());
  maskMaterial->SetFloat("_ClipPos", 251 / 255.0f);
  Stamp(Color::blue);
  Step();
  EXPECT_TRUE(SameColor(PixelAt(20, 30), Color::red));
  EXPECT_TRUE(SameColor(PixelAt(40, 30), Color::blue));
  EXPECT_TRUE(SameColor(PixelAt(60, 30), Color::white)) << "outside the stamp";
}

TEST_F(PaintingTest, CopiesAndReadBackMoveThePictureAsItIs) {
  maskMaterial->SetFloat("_ClipPos", 1.0f);
  Stamp(Color::green);
  Step();
  // Snapshot: a pixel-for-pixel copy into another buffer.
  RenderTexture& snapshot = ObjectStore::Create<RenderTexture>(kSize, kSize, 32);
  Graphics::CopyPixels(*target, snapshot);
  EXPECT_EQ(snapshot.storage(), target->storage());

  // Blit through a material into a smaller buffer, then read it back as the painters save it.
  RenderTexture& half = RenderTexturePool::Acquire(kSize / 2, kSize / 2, 32);
  Graphics::Copy(snapshot, half);
  RenderTexture::SetActive(&half);
  Texture2D image(kSize / 2, kSize / 2, TextureFormat::RGB24);
  image.ReadPixels(Rect(0, 0, kSize / 2, kSize / 2), 0, 0);
  RenderTexture::SetActive(nullptr);
  RenderTexturePool::Release(half);
  EXPECT_TRUE(SameColor(image.GetPixel(8, 16), Color::green));
  EXPECT_TRUE(SameColor(image.GetPixel(24, 16), Color::white));
  EXPECT_TRUE(SameColor(image.GetPixel(0, 0), Color::white));

  // Clearing the active target (a whole-picture clear).
  RenderTexture::SetActive(&snapshot);
  RenderTarget::Clear(true, true, Color(1, 1, 1, 0));
  RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(SameColor(snapshot.GetPixel(20, 20), Color(1, 1, 1, 0)));
}

// Opaque and translucent texels with no two neighbours alike: any blending shows.
void FillWithNoise(Texture& texture) {
  std::uint32_t state = static_cast<std::uint32_t>(texture.width());
  for (std::uint8_t& byte : texture.mutableStorage()) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
}

Color BaseMapFragment(const FragIn& in, const MaterialView& material) {
  return material.Sample(0, in.uv);
}

// Whole-picture passes: a picture buffer of an awkward width, and a quad that its camera sees
// filling it exactly, as the painters' clear, load and draw quads fill theirs.
class PicturePassTest : public engine::testing::TestEngine {
 protected:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 4;

  void SetUp() override {
    TestEngine::SetUp();
    head = &ObjectStore::Create<RenderTexture>(kWidth, kHeight, 32);
    head->Create();
    FillWithNoise(*head);
    SceneObject& eye = SceneObject::Create("paint camera");
    eye.transform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kHeight / 2.0f);  // one unit per pixel
    camera.SetClearFlags(CameraClearFlags::Nothing);
    camera.SetTargetTexture(head);
    SceneObject& object = SceneObject::Create("quad");
    object.transform().SetLocalScale({kWidth, kHeight, 1});
    Mesh& mesh = object.AddComponent<MeshFilter>().mesh();
    mesh.SetVertices(
        std::vector<Vec3>{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh.SetUV(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2, 2, 1, 3});
    quad = &object.AddComponent<MeshRenderer>();
  }

  RenderTexture* head = nullptr;
  MeshRenderer* quad = nullptr;
};

TEST_F(PicturePassTest, AQuadDrawingAPictureOneToOneCopiesItExactlyAtAnyWidth) {
  const Material& unlit = ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kUnlit));
  for (const int width : {640, 1000, 1920}) {
    SCOPED_TRACE(width);
    Texture2D& picture = ObjectStore::Create<Texture2D>(width, 3);
    FillWithNoise(picture);
    RenderTexture& buffer = ObjectStore::Create<RenderTexture>(width, 3, 32);
    Graphics::Copy(picture, buffer, &unlit);
    EXPECT_TRUE(buffer.storage() == picture.storage());
  }

  // The draw quad shows the head picture on the stage that renders into it every frame.
  const std::vector<std::uint8_t> painted = head->storage();
  quad->material().SetShader(*Shader::Find(BuiltinShaders::kUnlit));
  quad->material().SetMainTexture(head);
  Step(3);
  EXPECT_TRUE(head->storage() == painted) << "the picture drifts from frame to frame";
}

TEST_F(PicturePassTest, AClearIsALoadWithNoImageBound) {
  Shader load;
  load.name = "Test/ClearLoad";
  load.fragment = &BaseMapFragment;
  load.blend = BlendMode::Opaque;
  load.properties = {ShaderProperty::Texture("_BaseMap")};  // unset: white, the blank canvas
  Material& clearLoad = quad->material();
  clearLoad.SetShader(Shader::Register(std::move(load)));
  Step();
  const auto blank = [this] {  // opaque white, every byte 255
    return std::all_of(head->storage().begin(), head->storage().end(),
                       [](std::uint8_t byte) { return byte == 255; });
  };
  EXPECT_TRUE(blank());

  Texture2D& saved = ObjectStore::Create<Texture2D>(kWidth, kHeight);
  FillWithNoise(saved);
  clearLoad.SetTexture("_BaseMap", &saved);
  Step();
  EXPECT_TRUE(head->storage() == saved.storage()) << "the loaded picture, as it was saved";

  clearLoad.SetTexture("_BaseMap", nullptr);
  Step();
  EXPECT_TRUE(blank());
}

// Owns a ring of picture buffers for its whole life, as a painter does.
class RingOwner : public Behaviour {
  ENGINE_COMPONENT(RingOwner, "Test.RingOwner");

 public:
  std::array<Ref<RenderTexture>, 3> ring;

 private:
  void Awake() {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      RenderTexture& buffer = ObjectStore::Create<RenderTexture>(16, 16, 32);
      buffer.SetName("RenderTextrure_" + std::to_string(i));
      buffer.Create();
      ring[i] = &buffer;
    }
  }
  void OnDestroy() {
    for (const Ref<RenderTexture>& buffer : ring) {
      if (buffer) buffer->Release();
      Destroy(buffer);
    }
  }
};

TEST_F(PaintingTest, RenderTexturesAreReleasedAndNoneOutlivesItsOwner) {
  const std::size_t before = ObjectStore::LiveCount<RenderTexture>();
  SceneObject& painter = SceneObject::Create("painter");
  RingOwner& owner = painter.AddComponent<RingOwner>();
  const Ref<RenderTexture> head = owner.ring[0];
  EXPECT_EQ(ObjectStore::LiveCount<RenderTexture>(), before + 3);
  EXPECT_TRUE(head->IsCreated());
  head->Release();
  EXPECT_FALSE(head->IsCreated());
  EXPECT_TRUE(ImageCodec::EncodePng(*head).empty()) << "no pixels to encode";
  EXPECT_TRUE(head->Create());

  // Temporaries come back for reuse, then go once idle.
  RenderTexture& temporary = RenderTexturePool::Acquire(8, 8);
  RenderTexturePool::Release(temporary);
  EXPECT_EQ(&RenderTexturePool::Acquire(8, 8), &temporary);
  RenderTexturePool::Release(temporary);
  RenderTexturePool::Release(temporary);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "was released already"));
  EXPECT_EQ(ObjectStore::LiveCount<RenderTexture>(), before + 4);
  Step(RenderTexturePool::kIdleFrames + 1);
  EXPECT_EQ(RenderTexturePool::size(), 0);

  Destroy(painter);
  Step();
  EXPECT_FALSE(head);
  EXPECT_EQ(ObjectStore::LiveCount<RenderTexture>(), before);
}

}  // namespace
}  // namespace engine::test
