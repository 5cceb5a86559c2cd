// A folder mounted beside the content: its addresses load from it like the content's own, the
// content keeps the addresses it has, and opening content again forgets the mounted ones.

#include "assets_fixture.h"

namespace engine::assets_test {
namespace {

// Two folders take part: the fixture's content, which is opened first, and a second one that gets
// level files and its own catalog.json and is then handed to MountContent by its root path.
class MountedContentTest : public AssetsTest {
 protected:
  // Written, never opened: the folder the build makes beside the content.
  testing::ContentFolder made;

  // Writes only the asset file; each test writes the catalog that gives it an address. For number
  // 2 the pieces join to {"type": "Sample.LevelConfig", "fields": {"number": 2}}, the last two
  // braces closing the fields and the object.
  void MakeLevel(const std::string& file, int number) {
    made.File(file, R"({"type": "Sample.LevelConfig", "fields": {"number": )" +
                        std::to_string(number) + "}}");
  }
};

TEST_F(MountedContentTest, MountedAddressesLoadFromTheirFolderAndTheContentKeepsItsOwn) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  MakeLevel("made/two.asset.json", 2);
  // The number 100 differs from the content's 1, so the loaded value tells which of the two files
  // was read.
  MakeLevel("made/one.asset.json", 100);
  made.File("catalog.json",
            R"({"levels/two": {"file": "made/two.asset.json", "type": "Config"},
                "levels/one": {"file": "made/one.asset.json", "type": "Config"},
                "scenes/made": {"file": "made/x.scene.json", "type": "Scene"}})");

  // False reports that some entries were refused, yet the good one is still added: levels/two is
  // found below although its two neighbours were turned away.
  EXPECT_FALSE(Assets::MountContent(made.root()));
  EXPECT_TRUE(HasError("'levels/one' is an address of the content already"));
  EXPECT_TRUE(HasError("'scenes/made' is a scene"));
  EXPECT_EQ(Assets::catalog().Find("scenes/made"), nullptr);
  ASSERT_NE(Assets::catalog().Find("levels/two"), nullptr);
  EXPECT_EQ(Assets::FileOf(*Assets::catalog().Find("levels/two")),
            made.root() / "made/two.asset.json");

  auto two = Assets::LoadAssetAsync<SampleLevelConfig>("levels/two");
  auto one = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  ASSERT_TRUE(StepUntil([&] { return two.IsDone() && one.IsDone(); }, 5));
  ASSERT_EQ(two.Status(), LoadStatus::Succeeded) << two.error();
  EXPECT_EQ(two.Result()->number, 2);
  EXPECT_EQ(one.Result()->number, 1) << "the content's own asset, not the mounted one";
  Assets::Release(two);
  Assets::Release(one);

  ASSERT_TRUE(content.Open());
  EXPECT_EQ(Assets::catalog().Find("levels/two"), nullptr) << "a new opening forgets the mount";
}

TEST_F(MountedContentTest, AMountedCatalogThatCannotBeReadAddsNothing) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  // The element type is spelled out because a braced list mixing strings with nullptr has no type
  // the compiler can deduce.
  for (const char* catalog : std::initializer_list<const char*>{R"({"a": {"file": "../escape.asset.json", "type": "Config"}})", "not json", nullptr}) {
    SCOPED_TRACE(catalog ? catalog : "no catalog");
    // Without this the nullptr round would find the text left by the round before. Removing a file
    // that is not there is no error, so the first round passes too.
    std::filesystem::remove(made.root() / "catalog.json");
    if (catalog) made.File("catalog.json", catalog);
    EXPECT_FALSE(Assets::MountContent(made.root()));
    EXPECT_TRUE(HasError("the mounted folder " + made.root().string()));
    // The one address left is levels/one, from the content itself.
    EXPECT_EQ(Assets::catalog().size(), 1u);
  }
}

}  // namespace
}  // namespace engine::assets_test
