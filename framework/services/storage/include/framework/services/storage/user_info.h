#pragma once

#include <string>

#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"

namespace Zarn::Storage::UserModel::UserInfo {

struct UserInfo {
  static constexpr std::string_view kTypeName = "Zarn.Storage.UserModel.UserInfo.UserInfo";

  std::string userId;
  std::string appMetricaId;
  std::string email;
  std::string message;

  static void Describe(engine::TypeBuilder<UserInfo>& b) {
    b.field("userId", &UserInfo::userId)
        .field("appMetricaId", &UserInfo::appMetricaId)
        .field("email", &UserInfo::email)
        .field("message", &UserInfo::message);
  }
};

// The user-information record, file key "UserInfo".
class UserInfoConfig : public ZarnUserModel<UserInfo> {
 public:
  using ZarnUserModel<UserInfo>::ZarnUserModel;

  // Gives the user an identifier once: the device identifier enciphered with the per-device
  // key, then saved. Then starts LoadAppMetricaId when there is no analytics identifier yet.
  void CreateUserId();
  // Completes at once; the analytics identifier is not fetched in this layer.
  void LoadAppMetricaId();
};

}  // namespace Zarn::Storage::UserModel::UserInfo
