#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Zarn::Analytics {

class IUserIdResponse {
 public:
  virtual ~IUserIdResponse() = default;
  // The identifier the named adapter gave; the empty text (and a logged error) when none did.
  virtual std::string GetUserIdByAdapter(std::string_view adapterName) const = 0;
};

// The user identifiers of one request, by adapter name.
class AnalyticsUserIdResponse final : public IUserIdResponse {
 public:
  // Throws DuplicateKeyError naming the adapter when its name is already present.
  void AddUserId(std::string adapterName, std::string userId);
  // Logs the error "Cant find user id for adapter <name>" when no identifier is stored.
  std::string GetUserIdByAdapter(std::string_view adapterName) const override;

  std::size_t size() const { return _userIds.size(); }

 private:
  std::map<std::string, std::string, std::less<>> _userIds;
};

}  // namespace Zarn::Analytics
