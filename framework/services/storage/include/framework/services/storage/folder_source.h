#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "framework/services/storage/storage_type.h"

namespace Zarn::Storage {

// Names the folder a file store works in.
class IFolderSource {
 public:
  virtual ~IFolderSource() = default;
  // The folder's absolute path; asked for again on every store operation.
  virtual std::string GetPath() = 0;
};

class IFolderSourceFactory {
 public:
  virtual ~IFolderSourceFactory() = default;
  virtual std::unique_ptr<IFolderSource> Create() = 0;
};

template <class T>
requires std::derived_from<T, IFolderSource> && std::default_initializable<T>
class FolderSourceFactory final : public IFolderSourceFactory {
 public:
  std::unique_ptr<IFolderSource> Create() override { return std::make_unique<T>(); }
};

// The engine's persistent data folder.
class EnginePersistentDataFolderSource final : public IFolderSource {
 public:
  std::string GetPath() override;
};

// The Android family of folder sources: None and EnginePersistentDataPath give the engine's
// persistent data folder, AndroidFiles the application files folder, AndroidAppDataFolder the
// application data folder. Any other value throws ArgumentOutOfRangeError naming "type".
class AndroidFolderSourceFactoryChooser {
 public:
  static std::unique_ptr<IFolderSourceFactory> CreateFactory(FolderType type);
};

// Where the platform's family of folder sources is plugged in; Android's on every platform here.
class FolderSourceFactoryChooser {
 public:
  static std::unique_ptr<IFolderSourceFactory> CreateFactory(FolderType type);
};

}  // namespace Zarn::Storage
