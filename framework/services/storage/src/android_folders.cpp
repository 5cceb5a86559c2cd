/*
 * Finds the app's folders by asking Android through the Java bridge. Each GetPath takes the
 * current bridge, gets the running activity from it and calls a path method on that activity, then
 * turns the returned Java file into its absolute path; the app data folder is read from the
 * package's application info instead. No path is cached here, so each call goes to Java again and
 * throws while no activity is running.
 */
#include "framework/services/storage/android_folders.h"

#include <array>

#include "engine/platform/android_bridge.h"

namespace Zarn::Storage::AndroidFolders {

namespace {

using Names = AndroidFolderConstants;

// The running activity (AsJavaObject throws AndroidError when there is none); the reference is
// released when the caller's step ends.
engine::JavaObjectRef CurrentActivity(engine::IAndroidBridge& bridge) {
  return engine::AsJavaObject(
      bridge.GetStatic(Names::enginePlayerClass, Names::engineActivityStaticField));
}

std::string AbsolutePathOf(engine::IAndroidBridge& bridge, const engine::JavaValue& file) {
  // Held in a local so that the reference lasts through the call made on it.
  const engine::JavaObjectRef folder = engine::AsJavaObject(file);
  return engine::AsJavaString(bridge.Call(folder, Names::getAbsolutePathMethod));
}

}  // namespace

const std::string AndroidFolderConstants::enginePlayerClass{engine::AndroidBridge::kPlayerClass};

const AndroidDefaultFolder FoldersPath::_filesFolder{"getFilesDir"};
const AndroidDefaultFolder FoldersPath::_cacheFolder{"getCacheDir"};
// getExternalFilesDir takes a sub-folder argument, unlike the other three getters here, so it has
// a type of its own.
const AndroidExternalFilesFolder FoldersPath::_externalFilesFolder{"getExternalFilesDir"};
const AndroidDefaultFolder FoldersPath::_externalCacheFolder{"getExternalCacheDir"};
const AndroidAppDataFolder FoldersPath::_appDataFolder{};

std::string AndroidDefaultFolder::GetPath() {
  engine::IAndroidBridge& bridge = engine::AndroidBridge::Current();
  const engine::JavaObjectRef activity = CurrentActivity(bridge);
  return AbsolutePathOf(bridge, bridge.Call(activity, _getPathMethod));
}

std::string AndroidExternalFilesFolder::GetPath() {
  engine::IAndroidBridge& bridge = engine::AndroidBridge::Current();
  const engine::JavaObjectRef activity = CurrentActivity(bridge);
  // No sub-folder type: the root of the external files folder.
  const std::array<engine::JavaValue, 1> noType{engine::JavaValue{}};
  return AbsolutePathOf(bridge, bridge.Call(activity, _getPathMethod, noType));
}

// Goes from the activity to the package manager, the package info, its application info and that
// object's data folder field. The field is already a string, so AbsolutePathOf is not needed.
std::string AndroidAppDataFolder::GetPath() {
  engine::IAndroidBridge& bridge = engine::AndroidBridge::Current();
  const engine::JavaObjectRef activity = CurrentActivity(bridge);
  const engine::JavaObjectRef packageManager =
      engine::AsJavaObject(bridge.Call(activity, Names::getPackageManagerMethod));
  const std::string packageName =
      engine::AsJavaString(bridge.Call(activity, Names::getPackageNameMethod));
  // The package name and the flags: 0 asks for no optional parts, and the application info is
  // filled in without a flag.
  const std::array<engine::JavaValue, 2> arguments{engine::JavaValue{packageName},
                                                   engine::JavaValue{0}};
  const engine::JavaObjectRef packageInfo =
      engine::AsJavaObject(bridge.Call(packageManager, Names::getPackageInfoMethod, arguments));
  const engine::JavaObjectRef applicationInfo =
      engine::AsJavaObject(bridge.GetField(packageInfo, Names::applicationInfoField));
  return engine::AsJavaString(bridge.GetField(applicationInfo, Names::dataDirField));
}

std::unique_ptr<IFolderSource> AndroidDefaultFolderFactory::Create() {
  return std::make_unique<AndroidDefaultFolder>(_getPathMethod);
}

}  // namespace Zarn::Storage::AndroidFolders
