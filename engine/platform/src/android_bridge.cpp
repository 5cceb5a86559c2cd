/*
 * Answers a small set of Android Java calls on a desktop, so that callers of the bridge get
 * folders and names without a Java runtime. A caller starts with GetStatic for the activity,
 * passes the object on to Call or GetField, and unpacks each result with AsJavaObject or
 * AsJavaString. An object's kind decides which methods and fields it answers; a name it does not
 * know ends in an AndroidError with a Java error's name. One process-wide slot holds the bridge in
 * use and is filled with the desktop one when first needed.
 */
#include "engine/platform/android_bridge.h"

#include <filesystem>

#include "engine/platform/paths.h"

namespace engine {

namespace {

// The stand-in's objects: a kind ("activity", "file", ...) and, for files, the path.
class DesktopObject final : public JavaObject {
 public:
  DesktopObject(std::string className, std::string kind, std::string text)
      : _className(std::move(className)), _kind(std::move(kind)), _text(std::move(text)) {}
  const std::string& className() const override { return _className; }
  const std::string& kind() const { return _kind; }
  const std::string& text() const { return _text; }

 private:
  std::string _className;
  std::string _kind;
  std::string _text;
};

// The cast gives null for an empty reference and for an object of another JavaObject class alike,
// so both end in the same error. The result refers into the object and is good only while that
// object lives.
const DesktopObject& Unwrap(const JavaObjectRef& object) {
  const auto* desktop = dynamic_cast<const DesktopObject*>(object.get());
  if (desktop == nullptr) {
    throw AndroidError("java.lang.NullPointerException");
  }
  return *desktop;
}

// A kind that is not listed falls through to ApplicationInfo, so a new kind needs its own line
// here.
std::string ClassNameOf(const std::string& kind) {
  if (kind == "activity") return "android.app.Activity";
  if (kind == "file") return "java.io.File";
  if (kind == "packageManager") return "android.content.pm.PackageManager";
  if (kind == "packageInfo") return "android.content.pm.PackageInfo";
  return "android.content.pm.ApplicationInfo";
}

std::unique_ptr<IAndroidBridge>& CurrentSlot() {
  static std::unique_ptr<IAndroidBridge> current;
  return current;
}

// Asking for a folder also makes it, with its missing parents, so the path given back exists. When
// that fails, the error is a std::filesystem::filesystem_error, not an AndroidError.
std::string Folder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
  return path.string();
}

}  // namespace

// A value of another type and a null reference are refused alike, so the caller can use the result
// without a null check.
JavaObjectRef AsJavaObject(const JavaValue& value) {
  const auto* object = std::get_if<JavaObjectRef>(&value);
  if (object == nullptr || object->isNull()) {
    throw AndroidError("the call did not give an object");
  }
  return *object;
}

std::string AsJavaString(const JavaValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) {
    throw AndroidError("the call did not give a text");
  }
  return *text;
}

DesktopAndroidBridge::DesktopAndroidBridge() : _live(std::make_shared<std::atomic<int>>(0)) {}

JavaObjectRef DesktopAndroidBridge::Make(std::string kind, std::string text) {
  // Counts the live objects: up here, down in the deleter. The deleter holds its own share of the
  // counter, so an object may outlive the bridge that made it.
  ++*_live;
  // Worked out before kind is moved into the object below.
  std::string className = ClassNameOf(kind);
  return JavaObjectRef(std::shared_ptr<const JavaObject>(
      new DesktopObject(std::move(className), std::move(kind), std::move(text)),
      [live = _live](const JavaObject* object) {
        --*live;
        delete object;
      }));
}

// While _failure holds a text, GetStatic, Call and GetField throw it before they look at their
// arguments.
void DesktopAndroidBridge::ThrowIfFailing() const {
  if (_failure) {
    throw AndroidError(*_failure);
  }
}

JavaValue DesktopAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
  ThrowIfFailing();
  if (className == AndroidBridge::kPlayerClass && field == "currentActivity") {
    return Make("activity");
  }
  throw AndroidError("java.lang.NoSuchFieldError: " + std::string(field));
}

JavaValue DesktopAndroidBridge::Call(const JavaObjectRef& object, std::string_view method,
                                     std::span<const JavaValue> arguments) {
  ThrowIfFailing();
  const DesktopObject& target = Unwrap(object);
  const std::string& kind = target.kind();
  if (kind == "activity") {
    if (method == "getFilesDir") return Make("file", Folder(Paths::androidFiles()));
    if (method == "getCacheDir") return Make("file", Folder(Paths::cache()));
    if (method == "getExternalCacheDir") {
      return Make("file", Folder(Paths::dataRoot() / "external-cache"));
    }
    if (method == "getExternalFilesDir") {
      // The type becomes one folder name below external-files: "Pictures" gives
      // external-files/Pictures. A slash, "." or ".." is refused because it could lead out of that
      // folder. With no argument, or one that is not a text, the folder itself is given.
      std::filesystem::path folder = Paths::dataRoot() / "external-files";
      if (!arguments.empty()) {
        if (const auto* type = std::get_if<std::string>(&arguments[0]); type != nullptr) {
          if (type->find('/') != std::string::npos || *type == "." || *type == "..") {
            throw AndroidError("java.lang.IllegalArgumentException: bad folder type");
          }
          folder /= *type;
        }
      }
      return Make("file", Folder(folder));
    }
    if (method == "getPackageManager") return Make("packageManager");
    if (method == "getPackageName") return _packageName;
  } else if (kind == "file") {
    if (method == "getAbsolutePath") return target.text();
  } else if (kind == "packageManager") {
    if (method == "getPackageInfo") {
      // Only this bridge's own package is known; a missing argument, one that is not a text, or
      // another name counts as not found.
      const auto* name = arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
      if (name == nullptr || *name != _packageName) {
        throw AndroidError("android.content.pm.PackageManager$NameNotFoundException");
      }
      return Make("packageInfo");
    }
  }
  throw AndroidError("java.lang.NoSuchMethodError: " + std::string(method));
}

JavaValue DesktopAndroidBridge::GetField(const JavaObjectRef& object, std::string_view field) {
  ThrowIfFailing();
  const DesktopObject& target = Unwrap(object);
  if (target.kind() == "packageInfo" && field == "applicationInfo") {
    return Make("applicationInfo");
  }
  // This folder comes back as text, not as a file object, so AsJavaString takes it directly.
  if (target.kind() == "applicationInfo" && field == "dataDir") {
    return Folder(Paths::androidData());
  }
  throw AndroidError("java.lang.NoSuchFieldError: " + std::string(field));
}

IAndroidBridge& AndroidBridge::Current() {
  std::unique_ptr<IAndroidBridge>& current = CurrentSlot();
  if (!current) {
    current = std::make_unique<DesktopAndroidBridge>();
  }
  return *current;
}

// Destroys the bridge that was there, so a reference from an earlier Current() must not be used
// after this. A null bridge has the effect of Reset: the next Current() makes a desktop one.
void AndroidBridge::SetCurrent(std::unique_ptr<IAndroidBridge> bridge) {
  CurrentSlot() = std::move(bridge);
}

void AndroidBridge::Reset() { CurrentSlot().reset(); }

}  // namespace engine
