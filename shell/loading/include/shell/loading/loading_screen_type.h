#pragma once

#include <cstdint>

namespace TuffinWickley::UI::Loading {

// Selects a screen: each screen declares its type in content, and minigame blocks name the type
// they load with. Stored as its number.
enum class LoadingScreenType : std::int32_t {
  Default = 0,
  Progressored = 1,
  Pizza = 2,
  Letters = 3,
  Space = 4,
  Numbers = 5,
  Ecology = 6,
  Looped = 7,
  Sport = 8,
  Animals = 9,
  Coctail = 10,
  Shop = 11,
};

}  // namespace TuffinWickley::UI::Loading
