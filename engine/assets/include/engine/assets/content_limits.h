#pragma once

// Limits on content read from files, which is outside input: anything beyond them is refused
// with a ContentError instead of being read.

#include <cstddef>

namespace engine::content_limits {

// Bytes of one content file (scene, template, configuration asset, catalog, text).
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
// Nesting of arrays and objects in one JSON text.
inline constexpr std::size_t kMaxJsonDepth = 128;
// Scene objects one scene or template file may make, copies of the templates it uses included.
inline constexpr std::size_t kMaxObjectsPerFile = 100000;

}  // namespace engine::content_limits
