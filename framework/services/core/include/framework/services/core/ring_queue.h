#pragma once

#include <cstdint>
#include <ranges>
#include <stdexcept>
#include <vector>

namespace Zarn::Core::Collections {

// Hands out the items in the order given, cyclically, from the current Index.
template <class T>
class RingQueue {
 public:
  template <std::ranges::input_range Items>
  explicit RingQueue(const Items& items)
      : _originList(std::ranges::begin(items), std::ranges::end(items)) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(_originList.size()); }

  // Not range-checked here: an index outside 0..Count-1 makes the next Dequeue() throw
  // std::out_of_range.
  std::int32_t Index() const { return _index; }
  void Index(std::int32_t index) { _index = index; }

  T Dequeue() {
    if (_originList.empty()) {
      return T{};
    }
    if (_index < 0) {
      throw std::out_of_range("RingQueue index out of range");
    }
    T item = _originList.at(static_cast<std::size_t>(_index));
    ++_index;
    if (_index == Count()) {
      _index = 0;
    }
    return item;
  }

 private:
  const std::vector<T> _originList;
  std::int32_t _index = 0;
};

}  // namespace Zarn::Core::Collections
