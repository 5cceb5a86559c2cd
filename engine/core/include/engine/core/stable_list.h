#pragma once

// A list the engine walks once a frame while the walk itself adds and removes entries: the phase
// lists of components, the loop's phase handlers, the live animators, the running tweens.
//
// - An entry added during a pass waits for the next pass; one removed during a pass is not
//   visited again. Passes may nest (a manual tween update from a tween callback); additions and
//   compaction wait for the outermost one.
// - Removal takes constant time: Add returns a ticket, and the entry's owner keeps it. Removed
//   entries leave by one compaction, at the end of the pass or once they make up half the list.
// - Order is kept: addition order, or, with `Less`, sorted with ties in addition order. An entry
//   that sorts before the last one is appended all the same and merged into place when the next
//   pass begins, so re-adding entries (a pool's objects coming back) never costs more than the
//   pass itself.
// - The steady state allocates nothing.
// Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct StableListTicket {
  std::uint32_t index = 0xFFFFFFFFu;
  std::uint32_t generation = 0;
  bool valid() const { return index != 0xFFFFFFFFu; }
  bool operator==(const StableListTicket&) const = default;
};

// With Less = void entries keep their addition order.
template <class T, class Less = void>
class StableList {
 public:
  using Ticket = StableListTicket;

  Ticket Add(T value) {
    const std::uint32_t index = NewTicketIndex();
    Entry entry{std::move(value), index, true};
    if (_depth > 0) {
      _positions[index] = {kIncoming, static_cast<std::uint32_t>(_incoming.size())};
      _incoming.push_back(std::move(entry));
    } else {
      Insert(std::move(entry));
    }
    ++_liveCount;
    return {index, _generations[index]};
  }

  // Does nothing for a ticket whose entry has already gone.
  void Remove(Ticket ticket) {
    if (!Contains(ticket)) return;
    ++_generations[ticket.index];  // the ticket reads stale from now on
    const Position at = _positions[ticket.index];
    std::vector<Entry>& list = at.list == kIncoming ? _incoming : _entries;
    list[at.offset].live = false;
    --_liveCount;
    if (at.list == kEntries) {
      ++_holes;
      if (_depth == 0 && _holes * 2 > _entries.size()) Compact();
    }
  }

  bool Contains(Ticket ticket) const {
    return ticket.valid() && ticket.index < _generations.size() &&
           _generations[ticket.index] == ticket.generation && _positions[ticket.index].live();
  }

  // The entry behind a live ticket.
  T& operator[](Ticket ticket) {
    const Position at = _positions[ticket.index];
    return (at.list == kIncoming ? _incoming : _entries)[at.offset].value;
  }

  // Calls fn(T&) for each entry present when the pass began and not removed since. fn may add
  // and remove entries, and may run a nested pass.
  template <class Fn>
  void ForEach(Fn&& fn) {
    if (_depth == 0) Order();
    ++_depth;
    struct End {
      StableList& list;
      ~End() {
        if (--list._depth == 0) list.Settle();
      }
    } end{*this};
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!_entries[i].live) continue;
      fn(_entries[i].value);
    }
  }

  // Holds a pass open without walking (a phase whose handlers run in two walks, say): additions
  // wait, and removed entries stay in place, until the matching EndPass.
  void BeginPass() {
    if (_depth == 0) Order();
    ++_depth;
  }
  void EndPass() {
    if (--_depth == 0) Settle();
  }

  // Entries not removed, those waiting for the next pass included.
  std::size_t size() const { return _liveCount; }
  bool empty() const { return _liveCount == 0; }
  bool running() const { return _depth > 0; }

  // Drops every entry (outside a pass); tickets given out so far read stale.
  void Clear() {
    for (auto* list : {&_entries, &_incoming}) {
      for (Entry& entry : *list) {
        if (entry.live) ++_generations[entry.ticket];
        Release(entry.ticket);
        _graveyard.push_back(std::move(entry.value));
      }
      list->clear();
    }
    _holes = 0;
    _liveCount = 0;
    _sortedCount = 0;
    DropGraveyard();
  }

 private:
  static constexpr std::uint32_t kEntries = 0;
  static constexpr std::uint32_t kIncoming = 1;
  static constexpr std::uint32_t kFree = 2;

  struct Entry {
    T value;
    std::uint32_t ticket;
    bool live;
  };
  struct Position {
    std::uint32_t list = kFree;
    std::uint32_t offset = 0;
    bool live() const { return list != kFree; }
  };

  std::uint32_t NewTicketIndex() {
    if (!_freeTickets.empty()) {
      const std::uint32_t index = _freeTickets.back();
      _freeTickets.pop_back();
      return index;
    }
    _generations.push_back(0);
    _positions.emplace_back();
    return static_cast<std::uint32_t>(_generations.size() - 1);
  }

  void Release(std::uint32_t ticket) {
    _positions[ticket] = {};
    _freeTickets.push_back(ticket);
  }

  // Appends; with Less, an entry that sorts before the last one leaves the list unordered
  // until the next pass begins (Order).
  void Insert(Entry entry) {
    if constexpr (!std::is_void_v<Less>) {
      if (_sortedCount == _entries.size() &&
          (_entries.empty() || !Less{}(entry.value, _entries.back().value))) {
        ++_sortedCount;
      }
    }
    _positions[entry.ticket] = {kEntries, static_cast<std::uint32_t>(_entries.size())};
    _entries.push_back(std::move(entry));
  }

  // Sorts the entries appended out of order and merges them into the sorted ones: one pass
  // over the list, ties in addition order.
  void Order() {
    if constexpr (!std::is_void_v<Less>) {
      if (_sortedCount == _entries.size()) return;
      if (_holes > 0) Compact();
      if (_sortedCount == _entries.size()) return;  // the newcomers out of order had left
      const auto byValue = [](const Entry& a, const Entry& b) { return Less{}(a.value, b.value); };
      const auto middle = _entries.begin() + static_cast<std::ptrdiff_t>(_sortedCount);
      std::stable_sort(middle, _entries.end(), byValue);
      _merged.clear();
      _merged.reserve(_entries.size());
      // The older entry first on a tie: the sorted part holds the older ones.
      std::merge(std::make_move_iterator(_entries.begin()), std::make_move_iterator(middle),
                 std::make_move_iterator(middle), std::make_move_iterator(_entries.end()),
                 std::back_inserter(_merged), byValue);
      _entries.swap(_merged);
      _merged.clear();
      for (std::size_t i = 0; i < _entries.size(); ++i) {
        _positions[_entries[i].ticket] = {kEntries, static_cast<std::uint32_t>(i)};
      }
      _sortedCount = _entries.size();
    }
  }

  void Compact() {
    std::size_t kept = 0;
    std::size_t sortedKept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      if (i == _sortedCount) sortedKept = kept;
      if (!_entries[i].live) {
        Release(_entries[i].ticket);
        _graveyard.push_back(std::move(_entries[i].value));
        continue;
      }
      if (kept != i) _entries[kept] = std::move(_entries[i]);
      _positions[_entries[kept].ticket] = {kEntries, static_cast<std::uint32_t>(kept)};
      ++kept;
    }
    if (_sortedCount >= _entries.size()) sortedKept = kept;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
    _sortedCount = sortedKept;
    _holes = 0;
    DropGraveyard();
  }

  // Removed values are destroyed once the list is whole again: their destructors may use it.
  void DropGraveyard() {
    if (_graveyard.empty()) return;
    std::vector<T> dead;
    dead.swap(_graveyard);
    dead.clear();
    if (_graveyard.empty()) _graveyard.swap(dead);  // keeps the capacity for next time
  }

  // After the outermost pass: removed entries leave, then the newcomers join.
  void Settle() {
    if (_holes > 0) Compact();
    if (_incoming.empty()) return;
    // Moved out first: an entry's move may not add to the list, but keep the loop simple anyway.
    std::vector<Entry> incoming;
    incoming.swap(_incoming);
    for (Entry& entry : incoming) {
      if (!entry.live) {
        Release(entry.ticket);
        _graveyard.push_back(std::move(entry.value));
        continue;
      }
      Insert(std::move(entry));
    }
    incoming.clear();
    if (_incoming.empty()) _incoming.swap(incoming);  // keeps the capacity for the next pass
    DropGraveyard();
  }

  std::vector<Entry> _entries;
  std::vector<Entry> _incoming;
  std::vector<std::uint32_t> _generations;  // by ticket index
  std::vector<Position> _positions;         // by ticket index
  std::vector<std::uint32_t> _freeTickets;
  std::vector<T> _graveyard;
  std::vector<Entry> _merged;    // Order's scratch, kept for its capacity
  std::size_t _sortedCount = 0;  // with Less: the leading entries known to be in order
  std::size_t _holes = 0;
  std::size_t _liveCount = 0;
  int _depth = 0;
};

}  // namespace engine
