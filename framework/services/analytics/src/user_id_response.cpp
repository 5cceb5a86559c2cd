/*
 * Keeps one user id for each adapter name; adding a name twice throws, and looking up an unknown
 * one logs an error and returns an empty string.
 */
#include "framework/services/analytics/user_id_response.h"

#include "engine/log/log.h"
#include "framework/services/analytics/duplicate_key_error.h"

namespace Zarn::Analytics {

void AnalyticsUserIdResponse::AddUserId(std::string adapterName, std::string userId) {
  // Checked before anything is stored, so the first id survives a duplicate.
  if (_userIds.contains(adapterName)) {
    throw DuplicateKeyError(adapterName);
  }
  _userIds.emplace(std::move(adapterName), std::move(userId));
}

std::string AnalyticsUserIdResponse::GetUserIdByAdapter(std::string_view adapterName) const {
  const auto found = _userIds.find(adapterName);
  if (found == _userIds.end()) {
    engine::Log::Error("Cant find user id for adapter " + std::string(adapterName));
    return {};
  }
  return found->second;
}

}  // namespace Zarn::Analytics
