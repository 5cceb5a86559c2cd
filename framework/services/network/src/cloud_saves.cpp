/*
 * Moves the user's files between this device and a cloud provider, always as one encrypted text.
 * Saving dumps the local files into the arguments before the provider sees them; comparing decodes
 * a local and a remote dump and leaves the verdict to the comparer. The provider selected here
 * answers every save and load with a completed Failed.
 */
#include "framework/services/network/cloud_saves.h"

#include <utility>

namespace Zarn::Users::CloudSaves {

// The arguments come by reference because their content is replaced with the fresh dump, which the
// caller can still read after a failed save.
engine::Task<SavingStatus> CloudSavesConfig::Save(CloudArgs& cloudArgs) {
  cloudArgs.content = _userFilesConfig->GetDataAsEncryptedJson();
  const std::shared_ptr<ICloudSavesProvider> provider =
      CloudSavesProviderSelector::SelectProvider(*this, _cloudSavesProvider);
  return provider->Save(cloudArgs);
}

engine::Task<LoadResponse> CloudSavesConfig::Load(CloudArgs cloudArgs) {
  const std::shared_ptr<ICloudSavesProvider> provider =
      CloudSavesProviderSelector::SelectProvider(*this, _cloudSavesProvider);
  return provider->Load(std::move(cloudArgs));
}

ComparisonResult CloudSavesConfig::Compare(const ICloudSavesComparer& comparer,
                                           std::string_view remoteData) {
  // The local side also goes through the encrypted form, so both models are decoded by the same
  // routine.
  const UserSaves::DumpModel local =
      UserSaves::DumpModel::FromEncryptedString(_userFilesConfig->GetDataAsEncryptedJson());
  const UserSaves::DumpModel remote = UserSaves::DumpModel::FromEncryptedString(remoteData);
  return comparer.Compare(*_userFilesConfig, local, remote);
}

void CloudSavesConfig::ApplyRemoteSave(std::string_view remoteData) {
  _userFilesConfig->SetDataByEncryptedJson(remoteData);
  // Storing the data comes first; the reload then brings the models in memory in line with it.
  _userFilesConfig->LoadFiles();
}

std::shared_ptr<ICloudSavesProvider> CloudSavesProviderSelector::SelectProvider(
    const CloudSavesConfig& /*config*/, CloudSavesProvider /*provider*/) {
  return std::make_shared<Providers::Dummy::DummyProvider>();
}

}  // namespace Zarn::Users::CloudSaves

namespace Zarn::Users::CloudSaves::Providers::Dummy {

engine::Task<SavingStatus> DummyProvider::Save(CloudArgs /*args*/) {
  return engine::Task<SavingStatus>::FromResult(SavingStatus::Failed);
}

engine::Task<LoadResponse> DummyProvider::Load(CloudArgs /*args*/) {
  return engine::Task<LoadResponse>::FromResult(LoadResponse(LoadingStatus::Failed));
}

}  // namespace Zarn::Users::CloudSaves::Providers::Dummy
