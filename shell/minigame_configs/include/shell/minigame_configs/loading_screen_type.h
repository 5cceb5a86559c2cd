#pragma once

// The loading screens' types, as minigame blocks name the screen their later minigames load
// behind. The loading screens' library is to own this enumeration; it is here, with the same
// name, namespace and numbers, until that library is in.

#include <cstdint>

namespace TuffinWickley::UI::Loading {

// Stored as its number.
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
