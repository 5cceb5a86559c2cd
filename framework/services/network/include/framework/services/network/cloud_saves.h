#pragma once

// Cloud saves in outline: the user's files go to a cloud provider as one encrypted dump text and
// come back from it; a downloaded dump can be compared with the local files and applied. The
// provider selector always makes the placeholder provider, which fails every save and load.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/runtime/task.h"
#include "framework/services/storage/legacy/user_saves.h"

namespace Zarn::Users::CloudSaves::Providers::Firestore {

// Where a Firestore store would keep saves; no provider reads it.
class FireStoreConfig : public engine::Object {
 public:
  explicit FireStoreConfig(std::string name = "FireStoreConfig")
      : engine::Object(std::move(name)) {}

  const std::string& savesCollectionName() const { return _savesCollectionName; }
  const std::string& saveContentKey() const { return _saveContentKey; }

 private:
  std::string _savesCollectionName = "Saves";
  std::string _saveContentKey = "Content";
};

}  // namespace Zarn::Users::CloudSaves::Providers::Firestore

namespace Zarn::Users::CloudSaves {

struct CloudArgs {
  static constexpr std::string_view defaultSaveName = "default";

  explicit CloudArgs(std::string user) : userId(std::move(user)) {}
  CloudArgs(std::string user, std::string saveName)
      : userId(std::move(user)), cloudSaveName(std::move(saveName)) {}

  std::string userId;
  std::string cloudSaveName = std::string(defaultSaveName);
  std::string content;  // the dump text, filled by CloudSavesConfig::Save
};

enum class CloudSavesProvider : int { None = 0, Firestore = 2 };
enum class SavingStatus : int { None = 0, Succeeded = 1, Failed = 2, AuthenticationFailed = 3 };
enum class LoadingStatus : int { Succeeded = 1, Failed = 2, AuthenticationFailed = 3 };
enum class ComparisonResult : int { None = 0, NoChanges = 1, LocalNewer = 2, RemoteNewer = 3 };

struct LoadResponse {
  LoadResponse() = default;
  explicit LoadResponse(std::string loaded)
      : status(LoadingStatus::Succeeded), content(std::move(loaded)) {}
  explicit LoadResponse(LoadingStatus loadingStatus) : status(loadingStatus) {}

  LoadingStatus status{};
  std::string content;
  ComparisonResult comparisonResult = ComparisonResult::None;
};

class ICloudSavesProvider {
 public:
  virtual ~ICloudSavesProvider() = default;
  virtual engine::Task<SavingStatus> Save(CloudArgs args) = 0;
  virtual engine::Task<LoadResponse> Load(CloudArgs args) = 0;
};

class ICloudSavesComparer {
 public:
  virtual ~ICloudSavesComparer() = default;
  virtual ComparisonResult Compare(const UserSaves::UserFilesConfig& config,
                                   const UserSaves::DumpModel& local,
                                   const UserSaves::DumpModel& remote) const = 0;
};

// The cloud-saves configuration asset.
class CloudSavesConfig : public engine::Object {
 public:
  explicit CloudSavesConfig(std::string name = "CloudSavesConfig")
      : engine::Object(std::move(name)) {}

  void Setup(CloudSavesProvider provider, engine::Ref<UserSaves::UserFilesConfig> userFilesConfig,
             engine::Ref<Providers::Firestore::FireStoreConfig> fireStoreConfig = nullptr) {
    _cloudSavesProvider = provider;
    _userFilesConfig = std::move(userFilesConfig);
    _fireStoreConfig = std::move(fireStoreConfig);
  }
  const engine::Ref<Providers::Firestore::FireStoreConfig>& fireStoreConfig() const {
    return _fireStoreConfig;
  }
  CloudSavesProvider cloudSavesProvider() const { return _cloudSavesProvider; }

  // Fills `cloudArgs.content` with the dump of the user's files, then asks the provider.
  engine::Task<SavingStatus> Save(CloudArgs& cloudArgs);
  engine::Task<LoadResponse> Load(CloudArgs cloudArgs);
  // The local files' dump against `remoteData`. Malformed Base64 in the remote text throws.
  ComparisonResult Compare(const ICloudSavesComparer& comparer, std::string_view remoteData);
  // Writes every file of the remote dump into the local store (re-enciphered for this device),
  // then reloads the user records.
  void ApplyRemoteSave(std::string_view remoteData);

 private:
  CloudSavesProvider _cloudSavesProvider = CloudSavesProvider::None;
  engine::Ref<UserSaves::UserFilesConfig> _userFilesConfig;
  engine::Ref<Providers::Firestore::FireStoreConfig> _fireStoreConfig;
};

class CloudSavesProviderSelector {
 public:
  // The placeholder provider, whatever is asked for: a real one would be chosen here.
  static std::shared_ptr<ICloudSavesProvider> SelectProvider(const CloudSavesConfig& config,
                                                             CloudSavesProvider provider);
};

}  // namespace Zarn::Users::CloudSaves

namespace Zarn::Users::CloudSaves::Providers::Dummy {

// Fails every save and every load.
class DummyProvider final : public ICloudSavesProvider {
 public:
  engine::Task<SavingStatus> Save(CloudArgs args) override;
  engine::Task<LoadResponse> Load(CloudArgs args) override;
};

}  // namespace Zarn::Users::CloudSaves::Providers::Dummy
