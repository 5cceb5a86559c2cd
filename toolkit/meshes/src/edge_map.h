#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zarn::Game::LearnWrite::detail {

// The vertices a subdivision made on edges, by edge: the ordered pair (first, second) of the two
// corner indices in full, so no two edges can ever share an entry (a key packed into fewer bits
// would once vertex indices grow large). Entries are chained per first corner in one array:
// a split walks its triangles roughly in vertex order, so lookups stay close in memory, and
// nothing is allocated per edge.
class EdgeMap {
 public:
  // `corners`: every corner index is below it.
  EdgeMap(std::size_t corners, std::size_t expectedEdges) : _first(corners, kNone) {
    _entries.reserve(expectedEdges);
  }

  // The value stored for the edge, or -1.
  std::int32_t Find(std::int32_t first, std::int32_t second) const {
    for (std::int32_t at = _first[static_cast<std::size_t>(first)]; at != kNone;) {
      const Entry& entry = _entries[static_cast<std::size_t>(at)];
      if (entry.second == second) return entry.value;
      at = entry.next;
    }
    return -1;
  }

  // Stores value for an edge that has none yet.
  void Insert(std::int32_t first, std::int32_t second, std::int32_t value) {
    std::int32_t& head = _first[static_cast<std::size_t>(first)];
    _entries.push_back({second, value, head});
    head = static_cast<std::int32_t>(_entries.size() - 1);
  }

 private:
  static constexpr std::int32_t kNone = -1;

  struct Entry {
    std::int32_t second;
    std::int32_t value;
    std::int32_t next;
  };

  std::vector<std::int32_t> _first;
  std::vector<Entry> _entries;
};

}  // namespace Zarn::Game::LearnWrite::detail
