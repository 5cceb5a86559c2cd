/*
 * Checks cloud saves and sign-in against a test engine, with no real service behind either. The
 * cloud fixture chains a progress model, the list of user files and the cloud configuration, and
 * it imitates several devices by switching the device identifier between dumps. The sign-in tests
 * use the plain test engine and reach the facade as an application would, creating it on first
 * use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/network/cloud_saves.h"
#include "framework/services/network/cloud_saves_comparer.h"
#include "framework/services/network/zarn_auth.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/user_saves.h"
#include "framework/services/storage/legacy/zarn_user_model.h"
#include "framework/testing/framework_test_engine.h"

namespace Zarn::Users::CloudSaves {
namespace {

// Newer is more minigames completed; CompareTo answers the difference, not just its sign.
struct ProgressData {
  int completed = 0;
  int CompareTo(const ProgressData& other) const { return completed - other.completed; }
  static void Describe(engine::TypeBuilder<ProgressData>& b) {
    b.field("completed", &ProgressData::completed);
  }
};

using ProgressModel = ZarnUserModel<ProgressData>;

// A fresh device per test: the test engine's own data root and a known device identifier.
class CloudSavesTest : public Zarn::testing::FrameworkTestEngine {
 protected:
  void SetUp() override {
    FrameworkTestEngine::SetUp();
    engine::Log::SetStderrEnabled(false);
    engine::AndroidBridge::SetCurrent(std::make_unique<engine::DesktopAndroidBridge>());
    UseDevice("a1b2c3d4");
    files.SetConfigs({&progress});
    files.SetFiles({"ProgressData", "SettingsData"}, {"SettingsData"}, {}, {"ProgressData"});
    config.Setup(CloudSavesProvider::Firestore, &files);
  }
  void TearDown() override {
    FrameworkTestEngine::TearDown();
    engine::Log::SetStderrEnabled(true);
  }
  // The reset follows the new identifier so that CryptHelper starts afresh under it. Changing the
  // identifier alone would not make a dependable change of device.
  static void UseDevice(std::string_view id) {
    engine::DeviceInfo::SetConfiguredId(std::string(id));
    CryptHelper::ResetForTests();
  }
  // The dump of this device with `completed` minigames saved.
  std::string DumpWith(int completed) {
    // This overwrites the progress saved so far, so a test that needs two dumps has to keep the
    // first text before asking for the second.
    progress.data().completed = completed;
    progress.Save();
    return files.GetDataAsEncryptedJson();
  }

  // The order matters on destruction: the configuration goes first, then the file list it points
  // to, then the model that the list was given.
  ProgressModel progress;
  UserSaves::UserFilesConfig files;
  CloudSavesConfig config;

 private:
};

TEST_F(CloudSavesTest, SaveFillsTheContentBeforeThePlaceholderFails) {
  progress.data().completed = 3;
  progress.Save();
  CloudArgs args("user-1");
  EXPECT_EQ(args.cloudSaveName, "default");
  const engine::Task<SavingStatus> saved = config.Save(args);
  ASSERT_TRUE(saved.IsCompletedSuccessfully());
  EXPECT_EQ(saved.Result(), SavingStatus::Failed);
  // The dump is made a second time for this check, so it also relies on equal data giving equal
  // encrypted text on one device.
  EXPECT_EQ(args.content, files.GetDataAsEncryptedJson());

  const engine::Task<LoadResponse> loaded = config.Load(CloudArgs("user-1", "slot"));
  ASSERT_TRUE(loaded.IsCompletedSuccessfully());
  EXPECT_EQ(loaded.Result().status, LoadingStatus::Failed);
  EXPECT_TRUE(loaded.Result().content.empty());
  // A response built from text counts as loaded, unlike the one built from a status above.
  EXPECT_EQ(LoadResponse("text").status, LoadingStatus::Succeeded);
}

TEST_F(CloudSavesTest, TheComparedRecordDecidesWhichSideIsNewerBySign) {
  const CloudSavesComparer<ProgressData> comparer("ProgressData");
  struct Case {
    int local;
    int remote;
    ComparisonResult expected;
  };
  // The pair 4 and 6 differs by two, so a comparer that tested the difference for exactly one or
  // minus one would fail here.
  for (const Case& c :
       {Case{4, 4, ComparisonResult::NoChanges}, Case{4, 5, ComparisonResult::RemoteNewer},
        Case{4, 6, ComparisonResult::RemoteNewer}, Case{4, 3, ComparisonResult::LocalNewer}}) {
    SCOPED_TRACE(std::to_string(c.local) + " vs " + std::to_string(c.remote));
    // Both sides share one model, so the remote dump is made first and kept as text. The local
    // value must be saved last, because Compare reads this device's files again.
    UseDevice("remote00");
    const std::string remote = DumpWith(c.remote);
    UseDevice("local000");
    // The returned text is not needed; the call is made for the progress it saves.
    DumpWith(c.local);
    EXPECT_EQ(config.Compare(comparer, remote), c.expected);
  }
}

TEST_F(CloudSavesTest, AMissingComparedFileDecidesByPresence) {
  // The name matches no dumped file, so neither side has a record to compare and the answer has to
  // be NoChanges.
  const CloudSavesComparer<ProgressData> absent("NotDumped");
  const std::string dump = DumpWith(1);
  EXPECT_EQ(config.Compare(absent, dump), ComparisonResult::NoChanges)
      << "neither dump has the file";

  const CloudSavesComparer<ProgressData> comparer("ProgressData");
  // An empty model serves as a remote save without the compared file, so the side that has it
  // wins: here the local one.
  UserSaves::DumpModel withoutFiles;
  EXPECT_EQ(config.Compare(comparer, withoutFiles.ToEncryptedString()),
            ComparisonResult::LocalNewer);
  // The reverse case: a configuration that lists no files produces a local dump without the
  // record, and the remote dump wins.
  UserSaves::UserFilesConfig nothingListed;
  CloudSavesConfig empty;
  empty.Setup(CloudSavesProvider::None, &nothingListed);
  EXPECT_EQ(empty.Compare(comparer, dump), ComparisonResult::RemoteNewer);
}

TEST_F(CloudSavesTest, ApplyingARemoteSaveWritesItForThisDeviceAndReloads) {
  UseDevice("other000");
  const std::string remote = DumpWith(9);
  UseDevice("a1b2c3d4");
  // Clears the 9 that the shared model still holds from making the dump, so that the value seen
  // below can only come from the applied save.
  progress.Reset();
  config.ApplyRemoteSave(remote);
  EXPECT_EQ(progress.data().completed, 9);
  // A second model reads the storage itself, which shows that the save was written in a form this
  // device can read back, not just put into memory.
  ProgressModel reread;
  reread.Load();
  EXPECT_EQ(reread.data().completed, 9);
}

}  // namespace
}  // namespace Zarn::Users::CloudSaves

namespace Zarn::Auth {
namespace {

using AuthTest = Zarn::testing::FrameworkTestEngine;

TEST_F(AuthTest, ThePlaceholderSignsEveryoneInAsTheSameUser) {
  const engine::Task<AuthenticationResponse> signIn =
      ZarnAuth::facade().Authenticate(AuthenticationRequest(AuthProviderType::Default));
  ASSERT_TRUE(signIn.IsCompletedSuccessfully());
  const AuthenticationResponse& response = signIn.Result();
  EXPECT_EQ(response.status, AuthStatus::Succeeded);
  EXPECT_EQ(response.errorMessage, "");
  ASSERT_TRUE(response.user.has_value());
  EXPECT_EQ(response.user->id, "12345");
  // The user has an id but no provider name, so the part before the colon is empty.
  EXPECT_EQ(response.user->FormatWithProvider(), ":12345");
  EXPECT_EQ(ZarnUser("store", "7").FormatWithProvider(), "store:7");
}

TEST_F(AuthTest, TheFacadeLivesOnAPersistentObjectAndMakesEachProviderOnce) {
  std::vector<std::string> paths;
  ZarnAuthConfig authConfig;
  // The loader is set before the first facade() call, because the configuration is read while the
  // facade is being built.
  ZarnAuthConfig::SetResourceLoader([&](std::string_view path) {
    paths.emplace_back(path);
    return engine::Ref<ZarnAuthConfig>(&authConfig);
  });
  IAuthFacade& facade = ZarnAuth::facade();
  EXPECT_EQ(&facade, &ZarnAuth::facade());
  // A single path after two facade() calls shows that the second call neither built a facade nor
  // loaded the configuration again.
  EXPECT_EQ(paths, (std::vector<std::string>{"Zarn.Auth/ZarnAuthConfig"}));
  auto& component = dynamic_cast<AuthFacade&>(facade);
  EXPECT_EQ(component.sceneObject().name(), "ZarnAuthentication");
  EXPECT_TRUE(component.sceneObject().scene().isPersistent());
  EXPECT_EQ(component.config.get(), &authConfig);

  // Two sign-ins run between the lookups; getting the same pointer afterwards shows that they
  // reused the cached provider.
  const std::shared_ptr<IAuthProvider> first = component.GetAuthProvider(AuthProviderType::Default);
  (void)facade.Authenticate(AuthenticationRequest(AuthProviderType::Default));
  (void)facade.Authenticate(AuthenticationRequest(AuthProviderType::Default));
  EXPECT_EQ(component.GetAuthProvider(AuthProviderType::Default), first);
}

// No resource loader is set, and the state belongs to the engine of this test, so the facade's
// configuration is empty and Default stays unresolved.
TEST_F(AuthTest, AFacadeWithoutAConfigurationStillSignsIn) {
  const engine::Task<AuthenticationResponse> signIn =
      ZarnAuth::facade().Authenticate(AuthenticationRequest(AuthProviderType::Default));
  ASSERT_TRUE(signIn.IsCompletedSuccessfully());
  EXPECT_EQ(signIn.Result().status, AuthStatus::Succeeded);
}

}  // namespace
}  // namespace Zarn::Auth
