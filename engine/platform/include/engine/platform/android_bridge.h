#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A failure on the Android side (no current activity, no such method, a thrown Java exception).
class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object living on the Android side, as the bridge implementation knows it.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual const std::string& className() const = 0;
};

// A reference to an Android object. Copies share the reference; the object is released when the
// last copy goes, so a caller that keeps a reference only for one step releases it at its end.
class JavaObjectRef {
 public:
  JavaObjectRef() = default;
  explicit JavaObjectRef(std::shared_ptr<const JavaObject> object) : _object(std::move(object)) {}

  bool isNull() const { return _object == nullptr; }
  explicit operator bool() const { return !isNull(); }
  const JavaObject* get() const { return _object.get(); }

 private:
  std::shared_ptr<const JavaObject> _object;
};

// What a field read or method call gives: nothing (void or null), or a value.
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObjectRef>;

// Turns a call's result into an object or a text; anything else is an AndroidError.
JavaObjectRef AsJavaObject(const JavaValue& value);
std::string AsJavaString(const JavaValue& value);

// Calls into the Android side by name.
class IAndroidBridge {
 public:
  virtual ~IAndroidBridge() = default;
  // A static field of a class.
  virtual JavaValue GetStatic(std::string_view className, std::string_view field) = 0;
  virtual JavaValue Call(const JavaObjectRef& object, std::string_view method,
                         std::span<const JavaValue> arguments = {}) = 0;
  virtual JavaValue GetField(const JavaObjectRef& object, std::string_view field) = 0;
};

// The desktop stand-in for the Android side, answering from Paths:
//   GetStatic(kPlayerClass, "currentActivity")          the activity
//   activity.getFilesDir() / getCacheDir()               <root>/files, <root>/cache
//   activity.getExternalFilesDir(type | null)            <root>/external-files[/type]
//   activity.getExternalCacheDir()                       <root>/external-cache
//   activity.getPackageManager() / getPackageName()      the package manager, the package name
//   packageManager.getPackageInfo(name, flags)           the package information (name must match)
//   packageInfo.applicationInfo, applicationInfo.dataDir <root>/data
//   file.getAbsolutePath()                               the folder's path
// Anything else, or every call while a failure is set, throws AndroidError.
class DesktopAndroidBridge final : public IAndroidBridge {
 public:
  DesktopAndroidBridge();

  JavaValue GetStatic(std::string_view className, std::string_view field) override;
  JavaValue Call(const JavaObjectRef& object, std::string_view method,
                 std::span<const JavaValue> arguments = {}) override;
  JavaValue GetField(const JavaObjectRef& object, std::string_view field) override;

  // While set, every call fails with this message ("no current activity").
  void SetFailure(std::optional<std::string> message) { _failure = std::move(message); }
  void SetPackageName(std::string packageName) { _packageName = std::move(packageName); }
  // Objects handed out and not yet released.
  int liveObjects() const { return _live->load(); }

 private:
  JavaObjectRef Make(std::string kind, std::string text = {});
  void ThrowIfFailing() const;

  std::optional<std::string> _failure;
  std::string _packageName = "com.tuffinwickley.game";
  std::shared_ptr<std::atomic<int>> _live;
};

// The engine's bridge: the desktop stand-in unless replaced. Main thread only.
class AndroidBridge {
 public:
  // The engine's Android player class, whose static field "currentActivity" holds the activity.
  static constexpr std::string_view kPlayerClass = "com.tuffinwickley.engine.EnginePlayer";

  static IAndroidBridge& Current();
  static void SetCurrent(std::unique_ptr<IAndroidBridge> bridge);
  static void Reset();
};

}  // namespace engine
