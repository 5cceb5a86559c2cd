#pragma once

#include <deque>
#include <ranges>
#include <utility>
#include <vector>

#include "framework/services/core/list_extension.h"

namespace Zarn::Core::Collections {

// Hands out every item once per pass, each pass in a new shuffled order. Nothing stops the last
// item of one pass from being the first of the next.
template <class T>
class RandomQueue {
 public:
  template <std::ranges::input_range Items>
  explicit RandomQueue(const Items& items)
      : _originList(std::ranges::begin(items), std::ranges::end(items)) {
    Shuffle();
  }

  // The default value, with nothing changed, when there are no items.
  T Dequeue() {
    if (_originList.empty()) {
      return T{};
    }
    if (_queue.empty()) {
      Shuffle();
    }
    T item = std::move(_queue.front());
    _queue.pop_front();
    return item;
  }

 private:
  // Reshuffles the list from its previous order (the distribution is the same) and starts a new
  // pass over it.
  void Shuffle() {
    ListExtension::Shuffle(_originList);
    _queue = std::deque<T>(_originList.begin(), _originList.end());
  }

  std::vector<T> _originList;
  std::deque<T> _queue;
};

}  // namespace Zarn::Core::Collections
