// Assets with parts, loaded by "<address>#<part>", and the sidecar file a loader reads beside its
// own: both through a loader of the test's own ("Sheet": a text whose "<file>.names" sidecar
// names its parts, one a line).

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets_fixture.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine_context.h"

namespace engine::assets_test {
namespace {

// Registers a loader for ".sheet" files and loads sheets whole and by part. The loader copies the
// text and the names in the optional sidecar into a prepared object, whose Build() then makes one
// TextAsset for the sheet and one for each name. A sheet and its parts share one load count and
// are unloaded together. Further tests check how unknown parts, a '#' in a catalog address and
// unreadable sidecars are refused.
std::string Text(std::span<const std::uint8_t> bytes) {
  // The length is passed along, so the bytes need no terminator and zero bytes are kept. The
  // string is a copy and does not depend on the source's buffer.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Holds only strings it owns and no view into the AssetSource, so it can outlast the source it was
// prepared from.
class PreparedSheet final : public PreparedAsset {
 public:
  PreparedSheet(std::string name, std::string text, std::vector<std::string> parts)
      : _name(std::move(name)), _text(std::move(text)), _parts(std::move(parts)) {}
  // The resolver has no name because a sheet refers to no other asset. The parts get empty
  // contents, since the tests tell them apart by name.
  LoadedAsset Build(const AssetResolver&) override {
    std::vector<std::unique_ptr<Object>> parts;
    for (const std::string& part : _parts) {
      parts.push_back(std::make_unique<TextAsset>(part, std::vector<std::uint8_t>()));
    }
    auto sheet =
        std::make_unique<TextAsset>(_name, std::vector<std::uint8_t>(_text.begin(), _text.end()));
    // Ownership of the sheet and all its parts moves out in one value.
    return LoadedAsset(std::move(sheet), std::move(parts));
  }

 private:
  std::string _name;
  std::string _text;
  std::vector<std::string> _parts;
};

std::unique_ptr<PreparedAsset> PrepareSheet(const AssetSource& source) {
  std::vector<std::string> parts;
  if (source.sidecar) {
    // The suffix is added to the whole file name and does not replace the extension:
    // "letters.sheet" goes with "letters.sheet.names".
    if (source.sidecarName != std::string(source.fileName) + ".names") {
      throw ContentError("the sidecar is named " + std::string(source.sidecarName));
    }
    std::istringstream lines(Text(*source.sidecar));
    // "a\nb" gives the parts a and b. A newline at the end adds no part, but a blank line between
    // names would add one with an empty name.
    for (std::string line; std::getline(lines, line);) parts.push_back(line);
  }
  return std::make_unique<PreparedSheet>(ContentStem(source.fileName), Text(source.bytes),
                                         std::move(parts));
}

class AssetPartsTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Assets::RegisterLoader("Sheet", {".sheet"}, &PrepareSheet, ".names");
  }
  static std::size_t LiveTexts() {
    return EngineContext::Required().objects().LiveCount<TextAsset>();
  }
};

TEST_F(AssetPartsTest, APartIsALoadOfItsAssetAndGoesWithIt) {
  content.Entry("sheets/letters", "sheets/letters.sheet", "Sheet", "abc")
      .File("sheets/letters.sheet.names", "a\nb");
  ASSERT_TRUE(content.Open());
  // Other TextAssets may be alive, so the tests compare with this number and not with 0.
  const std::size_t before = LiveTexts();

  auto a = Assets::LoadAssetAsync<TextAsset>("sheets/letters#a");
  auto b = Assets::LoadAssetAsync<TextAsset>("sheets/letters#b");
  auto sheet = Assets::LoadAssetAsync<TextAsset>("sheets/letters");
  Step();
  ASSERT_EQ(a.Status(), LoadStatus::Succeeded) << a.error();
  EXPECT_EQ(a.Result()->name(), "a");
  EXPECT_EQ(b.Result()->name(), "b");
  EXPECT_EQ(sheet.Result()->text(), "abc");
  EXPECT_EQ(a.address(), "sheets/letters#a");
  EXPECT_EQ(Assets::LoadCount("sheets/letters"), 3) << "parts count on their asset";
  EXPECT_EQ(Assets::LoadCount("sheets/letters#b"), 3);
  // Three loads, but one build: the sheet, a and b.
  EXPECT_EQ(LiveTexts(), before + 3);

  // The asset stays while any of its parts is held, and its parts go with it.
  Assets::Release(sheet);
  // The count is now 1, held by b alone, and that keeps the sheet and also the released part a.
  Assets::Release(a);
  Assets::UnloadUnused();
  Step(2);
  EXPECT_TRUE(a.Result()) << "released, but the asset is still held through b";
  Assets::Release(b);
  Assets::UnloadUnused();
  Step(2);
  EXPECT_FALSE(Assets::IsLoaded("sheets/letters"));
  EXPECT_FALSE(a.Result());
  EXPECT_FALSE(b.Result());
  EXPECT_EQ(LiveTexts(), before);
}

TEST_F(AssetPartsTest, AMissingPartOrSidecarAndAHashInTheCatalogAreRefused) {
  content.Entry("sheets/plain", "sheets/plain.sheet", "Sheet", "no names beside it");
  ASSERT_TRUE(content.Open());
  auto sheet = Assets::LoadAssetAsync<TextAsset>("sheets/plain");
  // The sheet itself can be read, but without a sidecar it has no parts, so only this handle
  // fails.
  auto part = Assets::LoadAssetAsync<TextAsset>("sheets/plain#a");
  auto elsewhere = Assets::LoadAssetAsync<TextAsset>("sheets/none#a");
  Step();
  EXPECT_EQ(sheet.Status(), LoadStatus::Succeeded) << "a sidecar is optional";
  EXPECT_EQ(part.Status(), LoadStatus::Failed);
  EXPECT_EQ(part.error(),
            "No asset at address 'sheets/plain#a': 'sheets/plain' has no part named 'a'");
  // Here the asset itself has no entry, so the message ends without the remark about a missing
  // part.
  EXPECT_EQ(elsewhere.error(), "No asset at address 'sheets/none#a'");
  EXPECT_EQ(Assets::LoadCount("sheets/plain"), 1) << "the failed part gave its load back";

  testing::ContentFolder hashed;
  // One such address is enough to make Open() fail, so it goes into a folder of its own.
  hashed.Entry("sheets/a#b", "sheets/ab.sheet", "Sheet", "x");
  EXPECT_FALSE(hashed.Open());
  EXPECT_TRUE(HasError("catalog.json: sheets/a#b: '#' separates an address from a part's name"));
}

TEST_F(AssetPartsTest, ASidecarThatCannotBeReadFailsTheLoad) {
  // One byte over the limit.
  content.Entry("sheets/big", "sheets/big.sheet", "Sheet", "x")
      .File("sheets/big.sheet.names", std::string(content_limits::kMaxFileBytes + 1, 'a'));
  content.Entry("sheets/folder", "sheets/folder.sheet", "Sheet", "x");
  // A folder stands where the sidecar would be. It exists but cannot be read as a file, and must
  // not pass for a sidecar that is simply absent.
  std::filesystem::create_directories(content.root() / "sheets/folder.sheet.names");
  ASSERT_TRUE(content.Open());
  auto big = Assets::LoadAssetAsync("sheets/big");
  auto folder = Assets::LoadAssetAsync("sheets/folder");
  Step();
  EXPECT_NE(big.error().find("sheets/big.sheet.names: larger than the 16 MiB"), std::string::npos)
      << big.error();
  EXPECT_NE(folder.error().find("sheets/folder.sheet.names: cannot be read"), std::string::npos)
      << folder.error();
}

}  // namespace
}  // namespace engine::assets_test
