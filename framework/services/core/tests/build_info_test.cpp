/*
 * Covers how version names are put together, how a version record and a build index are copied in,
 * and how a configuration name picks a store. ConfigurationName is both setter and getter: with an
 * argument it stores the text, and it changes the store only for a name it recognises. The last
 * test checks the bundle id and two configuration constants.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/services/core/app_configs.h"
#include "framework/services/core/build_info.h"

namespace Zarn::Core::App {
namespace {

TEST(BuildInfoTest, VersionNameFormats) {
  BuildInfo info;
  EXPECT_EQ(info.GetVersionName(), "1.0");
  EXPECT_EQ(info.GetFullVersionName(), "1.0.0");
  EXPECT_EQ(info.buildType, BuildType::Release);
  EXPECT_EQ(info.BuildStore, BuildStore::Unknown);

  info.major = 2;
  info.minor = 5;
  info.internalBuildIndex = 117;
  struct Case {
    BuildType type;
    std::string expected;
  };
  // None leaves the build index out, while Release and Debug append it.
  for (const Case& c : {Case{BuildType::None, "2.5"}, Case{BuildType::Release, "2.5.117"},
                        Case{BuildType::Debug, "2.5.117"}}) {
    EXPECT_EQ(info.GetBucketVersionName(c.type), c.expected);
  }
  EXPECT_EQ(info.GetVersionName(), "2.5");
  EXPECT_EQ(info.GetFullVersionName(), "2.5.117");
}

TEST(BuildInfoTest, InitCopiesTheVersionRecordAndTheIndex) {
  BuildInfo info;
  // The last part of the name is the index 45 passed beside the record, not baseBuildNumber.
  info.Init(AutoBuilder::AppVersion{.baseBuildNumber = 900, .major = 3, .minor = 12}, 45);
  EXPECT_EQ(info.GetFullVersionName(), "3.12.45");
  EXPECT_EQ(AutoBuilder::AppVersion{}.GetVersionName(), "1.0");
  EXPECT_EQ((AppVersionConfig{.major = 4, .minor = 2}).GetVersionName(), "4.2");
}

TEST(BuildInfoTest, ConfigurationNameSelectsItsStoreAndUnknownNamesKeepIt) {
  struct Case {
    std::string name;
    BuildStore store;
  };
  const Case cases[] = {
      {"GP_AAB", BuildStore::GooglePlay},
      {"RU_APK", BuildStore::RuStore},
      {"APP_GALLERY", BuildStore::AppGallery},
      {"APP_STORE", BuildStore::AppStore},
  };
  for (const Case& c : cases) {
    // A fresh object for each name, since a store left by the previous case could hide a name that
    // changed nothing.
    BuildInfo info;
    info.ConfigurationName(c.name);
    EXPECT_EQ(info.BuildStore, c.store) << c.name;
    EXPECT_EQ(info.ConfigurationName(), c.name);
  }

  BuildInfo info;
  info.ConfigurationName("RU_APK");
  // Default is kept as the name but selects no store, so RuStore from the call before must
  // survive.
  info.ConfigurationName("Default");
  EXPECT_EQ(info.BuildStore, BuildStore::RuStore);
  EXPECT_EQ(info.ConfigurationName(), "Default");
  info.ConfigurationName("gp_aab");  // names are case-sensitive
  EXPECT_EQ(info.BuildStore, BuildStore::RuStore);
}

TEST(AppConfigsTest, BundleIdPlaceholderAndConfigurationNames) {
  AppBundleIdConfig bundle;
  EXPECT_EQ(bundle.bundleId(), "ru.orvanpub.game_id");
  bundle.SetBundleId("com.example.kids");
  EXPECT_EQ(bundle.bundleId(), "com.example.kids");
  EXPECT_EQ(Configurations::Default, "Default");
  EXPECT_EQ(Configurations::Apk, "Apk");
}

}  // namespace
}  // namespace Zarn::Core::App
