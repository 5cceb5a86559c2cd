#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/file.h"
#include "engine/platform/paths.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;
using testing_support::TempFolder;

class DeviceInfoTest : public PlatformTest {};

TEST_F(DeviceInfoTest, TheIdentifierIsMadeOnceAndStaysTheSameAcrossRuns) {
  const std::string first = DeviceInfo::uniqueId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
  }));
  EXPECT_EQ(File::ReadAllText(root() / "device-id"), first);

  // A second run on the same data root.
  DeviceInfo::Reset();
  Paths::Reset();
  Paths::SetDataRoot(root());
  EXPECT_EQ(DeviceInfo::uniqueId(), first);

  // Another data root is another device.
  TempFolder other;
  DeviceInfo::Reset();
  Paths::SetDataRoot(other.path());
  EXPECT_NE(DeviceInfo::uniqueId(), first);
}

TEST_F(DeviceInfoTest, AConfiguredIdentifierWinsAndNothingIsWritten) {
  DeviceInfo::SetConfiguredId("abc");
  EXPECT_EQ(DeviceInfo::uniqueId(), "abc");
  EXPECT_FALSE(File::Exists(root() / "device-id"));

  DeviceInfo::SetConfiguredId(std::string());  // empty means none
  EXPECT_EQ(DeviceInfo::uniqueId().size(), 32u);
}

TEST_F(DeviceInfoTest, DeviceFactsAreSettable) {
  EXPECT_FALSE(DeviceInfo::operatingSystem().empty());
  DeviceInfo::SetName("Pixel");
  DeviceInfo::SetModel("Google Pixel 7");
  DeviceInfo::SetOperatingSystem("Android OS 14");
  DeviceInfo::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(DeviceInfo::name(), "Pixel");
  EXPECT_EQ(DeviceInfo::model(), "Google Pixel 7");
  EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 14");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

class ApplicationTest : public PlatformTest {};

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool accepted;
  };
  for (const Case& c :
       {Case{"https://example.org/help?q=1", true}, Case{"HTTP://example.org", true},
        Case{"mailto:support@example.org?body=my%20secret", true},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"intent://scan/#Intent;end", false}, Case{"https:", false},
        Case{"relative/path", false}, Case{"https://a\nb", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    Application::Reset();
    LogCapture log;
    EXPECT_EQ(Application::OpenUrl(c.url), c.accepted);
    EXPECT_EQ(Application::openedUrls().size(), c.accepted ? 1u : 0u);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "secret"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "passwd"));
  }
}

TEST_F(ApplicationTest, FactsAreSettableAndResettable) {
  EXPECT_EQ(Application::reachability(), NetworkReachability::NotReachable);
  Application::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInEditorMode(true);
  Application::SetVersion("2.3.1");
  Application::Quit();
  EXPECT_EQ(Application::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Application::inEditorMode());
  EXPECT_EQ(Application::version(), "2.3.1");
  EXPECT_TRUE(Application::quitRequested());
  Application::Reset();
  EXPECT_EQ(Application::reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(Application::quitRequested());
}

TEST(PathsTest, DataRootFromArguments) {
  using Args = std::vector<std::string_view>;
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--frames", "5", "--data-root", "/tmp/x"}),
            std::filesystem::path("/tmp/x"));
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--data-root=/tmp/y"}),
            std::filesystem::path("/tmp/y"));
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--data-root"}), std::nullopt);
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin"}), std::nullopt);
}

TEST_F(DeviceInfoTest, TheDataRootHasTheDeviceFolders) {
  EXPECT_EQ(Paths::persistentData(), root() / "persistent");
  EXPECT_EQ(Paths::androidFiles(), root() / "files");
  EXPECT_EQ(Paths::androidData(), root() / "data");
  for (const auto& folder :
       {Paths::persistentData(), Paths::androidFiles(), Paths::androidData(), Paths::cache()}) {
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  }
}

}  // namespace
}  // namespace engine
