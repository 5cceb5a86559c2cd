#pragma once

#include <concepts>
#include <string>

#include "engine/serialize/json_utility.h"
#include "framework/services/network/cloud_saves.h"

namespace Zarn::Users::CloudSaves {

// Decides which side is newer by one record of the dumps: `int CompareTo(const T&) const` of the
// remote record with the local one. A positive result means the remote side is newer, zero no
// change, a negative one the local side.
template <class T>
requires engine::Describable<T> && std::default_initializable<T> &&
    requires(const T& a, const T& b) {
  { a.CompareTo(b) } -> std::convertible_to<int>;
}
class CloudSavesComparer final : public ICloudSavesComparer {
 public:
  explicit CloudSavesComparer(std::string compareFile) : _compareFile(std::move(compareFile)) {}

  ComparisonResult Compare(const UserSaves::UserFilesConfig& /*config*/,
                           const UserSaves::DumpModel& local,
                           const UserSaves::DumpModel& remote) const override {
    const UserSaves::DumpFile* localFile = local[_compareFile];
    const UserSaves::DumpFile* remoteFile = remote[_compareFile];
    if (localFile == nullptr)
      return remoteFile != nullptr ? ComparisonResult::RemoteNewer : ComparisonResult::NoChanges;
    if (remoteFile == nullptr) return ComparisonResult::LocalNewer;
    const T localValue = localFile->Decode<T>(local.key);
    const T remoteValue = remoteFile->Decode<T>(remote.key);
    const int order = remoteValue.CompareTo(localValue);
    if (order == 0) return ComparisonResult::NoChanges;
    return order > 0 ? ComparisonResult::RemoteNewer : ComparisonResult::LocalNewer;
  }

 private:
  const std::string _compareFile;
};

}  // namespace Zarn::Users::CloudSaves
