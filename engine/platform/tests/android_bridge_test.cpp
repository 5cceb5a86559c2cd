/*
 * Exercises the Android bridge through the same chains of calls an Android program makes: from the
 * current activity to a folder object and its path, or over the package manager to the data
 * folder. The helpers hold each Java object in a local reference, so the count of live objects
 * must be back at zero after each chain. The second test looks at the failures, both for unknown
 * names and for an error set on purpose.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/android_bridge.h"
#include "engine/platform/paths.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;

class AndroidBridgeTest : public PlatformTest {};

JavaObjectRef CurrentActivity(IAndroidBridge& bridge) {
  return AsJavaObject(bridge.GetStatic(AndroidBridge::kPlayerClass, "currentActivity"));
}

// The files folder the way the storage layer asks for it: activity, getter, absolute path.
std::string FolderPath(IAndroidBridge& bridge, std::string_view getter) {
  const JavaObjectRef activity = CurrentActivity(bridge);
  const JavaObjectRef folder = AsJavaObject(bridge.Call(activity, getter));
  return AsJavaString(bridge.Call(folder, "getAbsolutePath"));
}

// Goes from the activity to the package manager, asks it for the info of the activity's own
// package, and reads dataDir from the applicationInfo in it.
std::string DataDir(IAndroidBridge& bridge) {
  const JavaObjectRef activity = CurrentActivity(bridge);
  const JavaObjectRef manager = AsJavaObject(bridge.Call(activity, "getPackageManager"));
  const std::string package = AsJavaString(bridge.Call(activity, "getPackageName"));
  // The arguments of Android's getPackageInfo: the package name and its flags, here none.
  const JavaValue arguments[] = {package, 0};
  const JavaObjectRef info = AsJavaObject(bridge.Call(manager, "getPackageInfo", arguments));
  const JavaObjectRef application = AsJavaObject(bridge.GetField(info, "applicationInfo"));
  return AsJavaString(bridge.GetField(application, "dataDir"));
}

TEST_F(AndroidBridgeTest, AnswersTheFolderCallsFromTheDataRoot) {
  IAndroidBridge& bridge = AndroidBridge::Current();
  EXPECT_EQ(FolderPath(bridge, "getFilesDir"), Paths::androidFiles().string());
  EXPECT_EQ(FolderPath(bridge, "getCacheDir"), Paths::cache().string());
  EXPECT_EQ(FolderPath(bridge, "getExternalFilesDir"), (root() / "external-files").string());
  EXPECT_EQ(DataDir(bridge), Paths::androidData().string());

  // The cast to a reference throws if another kind of bridge is current, so the test cannot pass
  // without checking the count.
  auto& desktop = dynamic_cast<DesktopAndroidBridge&>(bridge);
  EXPECT_EQ(desktop.liveObjects(), 0) << "every object is released after its step";
}

TEST_F(AndroidBridgeTest, UnknownNamesAndASetFailureReachTheCaller) {
  auto owned = std::make_unique<DesktopAndroidBridge>();
  // Taken before the pointer is moved away. It stays valid only while this bridge is the current
  // one, so the test must not set another.
  DesktopAndroidBridge& bridge = *owned;
  AndroidBridge::SetCurrent(std::move(owned));

  // These calls fail for different reasons: an unknown class, an unknown method, an empty object
  // reference and, below, a package other than the running one.
  EXPECT_THROW(bridge.GetStatic("some.Other", "currentActivity"), AndroidError);
  EXPECT_THROW(bridge.Call(CurrentActivity(bridge), "getSecretDir"), AndroidError);
  EXPECT_THROW(bridge.Call(JavaObjectRef(), "getFilesDir"), AndroidError);
  const JavaValue wrongPackage[] = {std::string("com.other"), 0};
  EXPECT_THROW(bridge.Call(AsJavaObject(bridge.Call(CurrentActivity(bridge), "getPackageManager")),
                           "getPackageInfo", wrongPackage),
               AndroidError);

  // The failure stays until it is cleared with nullopt, and its text has to arrive unchanged in
  // the exception.
  bridge.SetFailure("no current activity");
  try {
    FolderPath(AndroidBridge::Current(), "getFilesDir");
    FAIL() << "expected AndroidError";
  } catch (const AndroidError& error) {
    EXPECT_STREQ(error.what(), "no current activity");
  }
  bridge.SetFailure(std::nullopt);
  EXPECT_EQ(FolderPath(AndroidBridge::Current(), "getFilesDir"), Paths::androidFiles().string());
  // Also covers the calls that threw: the references held at that moment were released as the
  // stack unwound.
  EXPECT_EQ(bridge.liveObjects(), 0);
}

}  // namespace
}  // namespace engine
