/*
 * Checks conversion between the platform enums, the URL chosen for the current platform, and the
 * rewriting of absolute paths to asset paths. The platform tests run on an engine fixture because
 * the current platform is engine state, which each case sets before it queries. The path tests
 * need no fixture, since the data folder is passed in as an argument.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/testing/test_engine.h"
#include "framework/services/core/app_urls_config.h"
#include "framework/services/core/assets_helper.h"
#include "framework/services/core/zarn_platform.h"

namespace Zarn::Core {
namespace {

using namespace App;

// The application facts live in the engine.
using PlatformTest = engine::testing::TestEngine;

TEST_F(PlatformTest, PlatformConversionsRoundTrip) {
  struct Case {
    ZarnPlatform platform;
    engine::RuntimePlatform runtime;
  };
  const Case cases[] = {
      {ZarnPlatform::Android, engine::RuntimePlatform::Android},
      {ZarnPlatform::iOS, engine::RuntimePlatform::IPhone},
      {ZarnPlatform::None, engine::RuntimePlatform::Linux},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZarnPlatformExtension::ToRuntimePlatform(c.platform), c.runtime);
    EXPECT_EQ(ZarnPlatformExtension::ToZarnPlatform(c.runtime), c.platform);
  }
  // The value 42 matches neither Android nor iOS, so it takes the same default branch as None.
  EXPECT_EQ(ZarnPlatformExtension::ToRuntimePlatform(static_cast<ZarnPlatform>(42)),
            engine::RuntimePlatform::Linux);
}

TEST_F(PlatformTest, CurrentPlatformPicksTheUrl) {
  AppUrlsConfig urls;
  urls._iosUrl = "ios";
  urls._androidUrl = "android";
  urls._defaultUrl = "default";
  struct Case {
    engine::RuntimePlatform runtime;
    ZarnPlatform platform;
    std::string url;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::Android, ZarnPlatform::Android, "android"},
      {engine::RuntimePlatform::IPhone, ZarnPlatform::iOS, "ios"},
      {engine::RuntimePlatform::Linux, ZarnPlatform::None, "default"},
  };
  for (const Case& c : cases) {
    // Must come before both checks: url() asks for the current platform on each call, so one
    // config object serves every case.
    engine::Application::SetPlatform(c.runtime);
    EXPECT_EQ(ZarnPlatformExtension::GetCurrentPlatform(), c.platform);
    EXPECT_EQ(urls.url(), c.url);
  }
}

TEST(AssetsHelperTest, AbsolutePathsUnderTheDataFolderBecomeAssetPaths) {
  const std::string data = "/home/dev/project/Assets";
  struct Case {
    std::string path;
    std::string expected;
  };
  // The data folder's prefix shrinks to its last part, Assets, and backslashes become slashes.
  // Paths outside the folder, or already relative, come back unchanged.
  const Case cases[] = {
      {"/home/dev/project/Assets/Configs/a.asset", "Assets/Configs/a.asset"},
      {"\\home\\dev\\project\\Assets\\Configs\\b.asset", "Assets/Configs/b.asset"},
      {"/elsewhere/c.asset", "/elsewhere/c.asset"},
      {"Assets/already.asset", "Assets/already.asset"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssetsHelper::AbsolutePathToAssetPath(c.path, data), c.expected) << c.path;
  }
  // The first part is the data folder itself, so the joined path falls under it and is shortened
  // like the absolute paths above.
  const std::vector<std::string> parts{data, "Sprites", "x.png"};
  EXPECT_EQ(AssetsHelper::CombinePaths(parts, data), "Assets/Sprites/x.png");
}

TEST(AssetsHelperTest, EditorOperationsAreInertInTheGame) {
  EXPECT_TRUE(AssetsHelper::LoadAssets<engine::Object>("any").empty());
  EXPECT_FALSE(AssetsHelper::LoadAsset<engine::Object>("any"));
  EXPECT_FALSE(AssetsHelper::LoadAssetAtPath<engine::Object>("/a"));
  EXPECT_FALSE(AssetsHelper::LoadConfigAssetOrCreate<engine::Object>("/a"));
  EXPECT_EQ(AssetsHelper::SelectionPath(), "");
  EXPECT_FALSE(AssetsHelper::SelectionIsFolder());
}

}  // namespace
}  // namespace Zarn::Core
