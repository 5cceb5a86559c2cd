/*
 * Reports a content list that is over the limit. LimitContentList calls it before cutting, so a
 * list of 300 is logged as 300, of which 44 are dropped.
 */
#include "toolkit/states/content_limits.h"

#include <string>

#include "engine/log/log.h"

namespace Zarn::CoreUtils::Sources::Core::detail {

void LogListCut(std::string_view owner, std::string_view field, std::size_t size) {
  engine::Log::Error(std::string(owner) + ": " + std::string(field) + " has " +
                     std::to_string(size) + " entries, above the limit of " +
                     std::to_string(kMaxContentListLength) + "; the rest are dropped");
}

}  // namespace Zarn::CoreUtils::Sources::Core::detail
