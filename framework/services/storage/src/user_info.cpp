/*
 * Fills in the user id once, from the encrypted unique device id, and saves only when it did so;
 * an id already present is kept.
 */
#include "framework/services/storage/user_info.h"

#include "engine/platform/device_info.h"
#include "framework/services/storage/crypt_helper.h"

namespace Zarn::Storage::UserModel::UserInfo {

void UserInfoConfig::CreateUserId() {
  if (userData().userId.empty()) {
    userData().userId = CryptHelper::Encrypt(engine::DeviceInfo::uniqueId());
    Save();
  }
  if (userData().appMetricaId.empty()) LoadAppMetricaId();
}

void UserInfoConfig::LoadAppMetricaId() {}

}  // namespace Zarn::Storage::UserModel::UserInfo
