#pragma once

// Counts every operator new of the benchmark binary (all threads), so a benchmark can report how
// many heap allocations one operation makes.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount() noexcept;

// Allocations made since construction.
class AllocationScope {
 public:
  AllocationScope() noexcept : _start(AllocationCount()) {}
  std::uint64_t Count() const noexcept { return AllocationCount() - _start; }

 private:
  std::uint64_t _start;
};

}  // namespace bench
