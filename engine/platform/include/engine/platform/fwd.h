#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Paths;
class File;
class FileError;
class PlayerPreferences;
class IPreferencesStore;
class Application;
class DeviceInfo;
class IAndroidBridge;
class AndroidBridge;
class JavaObjectRef;
class WebRequest;
class WebRequestAsyncOperation;
class IWebTransport;
class WebTransport;
class SmtpClient;
class PlatformServices;

}  // namespace engine
