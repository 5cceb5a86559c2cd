#pragma once

#include <cstddef>
#include <cstdint>

// Checks shared by the pictures made in memory and those read from a file, so that every
// picture that exists can be written and read back.
namespace Zarn::Game::Coloring::Core {

// Width x Height; std::out_of_range for a negative side or more than kMaxPictureBytes.
std::size_t CheckedPictureBytes(std::int32_t width, std::int32_t height);

// std::out_of_range below 1.
void CheckDownSample(std::int32_t downSample);

}  // namespace Zarn::Game::Coloring::Core
