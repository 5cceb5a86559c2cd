/*
 * Words the error for stored dictionaries whose key and value counts differ, giving both counts
 * and the surplus on the longer side.
 */
#include "shell/assets/serialized_dictionary.h"

#include <string>

#include "engine/log/log.h"

namespace TuffinWickley::Configs::Common::detail {

void ReportUnpairedEntries(std::size_t keys, std::size_t values) {
  const bool moreKeys = keys > values;
  // Subtracts the smaller from the larger, as the unsigned difference would wrap otherwise.
  const std::size_t unpaired = moreKeys ? keys - values : values - keys;
  engine::Log::Error("SerializedDictionary: " + std::to_string(keys) + " stored keys and " +
                     std::to_string(values) + " stored values; " + std::to_string(unpaired) +
                     (moreKeys ? " key" : " value") + (unpaired == 1 ? "" : "s") +
                     " without a partner left out");
}

}  // namespace TuffinWickley::Configs::Common::detail
