#pragma once

#include <cstdint>

namespace TuffinWickley::Controllers::Collections {

// The continent of the world map a collectible belongs to. Records and configurations store it
// as its number.
enum class ContinentType : std::int32_t {
  None = 0,
  Africa = 1,
  Eurasia = 2,
  Australia = 3,
  NorthAmerica = 4,
  SouthAmerica = 5,
  Antarctica = 6,
};

}  // namespace TuffinWickley::Controllers::Collections
