#pragma once

// A list the engine walks once a frame while the walk itself adds and removes entries: the phase
// lists of components, the loop's phase handlers, the live animators, the running tweens.
//
// - An entry added during a pass waits for the next pass; one removed during a pass is not
//   visited again. Passes may nest (a manual tween update from a tween callback); additions and
//   compaction wait for the outermost one.
// - Removal takes constant time: Add returns a ticket, and the entry's owner keeps it. Removed
//   entries leave by one compaction, at the end of the pass or once they make up half the list.
// - Order is kept: addition order, or, with `Less`, sorted with ties in addition order.
// - The steady state allocates nothing.
// Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    if (depth_ > 0) {
      positions_[index] = {kIncoming, static_cast<std::uint32_t>(incoming_.size())};
      incoming_.push_back(std::move(entry));
    } else {
      Insert(std::move(entry));
    }
    ++liveCount_;
    return {index, generations_[index]};
  }

  // Does nothing for a ticket whose entry has already gone.
  void Remove(Ticket ticket) {
    if (!Contains(ticket)) return;
    ++generations_[ticket.index];  // the ticket reads stale from now on
    const Position at = positions_[ticket.index];
    std::vector<Entry>& list = at.list == kIncoming ? incoming_ : entries_;
    list[at.offset].live = false;
    --liveCount_;
    if (at.list == kEntries) {
      ++holes_;
      if (depth_ == 0 && holes_ * 2 > entries_.size()) Compact();
    }
  }

  bool Contains(Ticket ticket) const {
    return ticket.valid() && ticket.index < generations_.size() &&
           generations_[ticket.index] == ticket.generation && positions_[ticket.index].live();
  }

  // The entry behind a live ticket.
  T& operator[](Ticket ticket) {
    const Position at = positions_[ticket.index];
    return (at.list == kIncoming ? incoming_ : entries_)[at.offset].value;
  }

  // Calls fn(T&) for each entry present when the pass began and not removed since. fn may add
  // and remove entries, and may run a nested pass.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++depth_;
    struct End {
      StableList& list;
      ~End() {
        if (--list.depth_ == 0) list.Settle();
      }
    } end{*this};
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!entries_[i].live) continue;
      fn(entries_[i].value);
    }
  }

  // Holds a pass open without walking (a phase whose handlers run in two walks, say): additions
  // wait, and removed entries stay in place, until the matching EndPass.
  void BeginPass() { ++depth_; }
  void EndPass() {
    if (--depth_ == 0) Settle();
  }

  // Entries not removed, those waiting for the next pass included.
  std::size_t size() const { return liveCount_; }
  bool empty() const { return liveCount_ == 0; }
  bool running() const { return depth_ > 0; }

  // Drops every entry (outside a pass); tickets given out so far read stale.
  void Clear() {
    for (auto* list : {&entries_, &incoming_}) {
      for (Entry& entry : *list) {
        if (entry.live) ++generations_[entry.ticket];
        Release(entry.ticket);
        graveyard_.push_back(std::move(entry.value));
      }
      list->clear();
    }
    holes_ = 0;
    liveCount_ = 0;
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
    if (!freeTickets_.empty()) {
      const std::uint32_t index = freeTickets_.back();
      freeTickets_.pop_back();
      return index;
    }
    generations_.push_back(0);
    positions_.emplace_back();
    return static_cast<std::uint32_t>(generations_.size() - 1);
  }

  void Release(std::uint32_t ticket) {
    positions_[ticket] = {};
    freeTickets_.push_back(ticket);
  }

  void Insert(Entry entry) {
    std::size_t at = entries_.size();
    if constexpr (!std::is_void_v<Less>) {
      // Usually the newcomer sorts last; otherwise after every entry it does not sort before.
      if (!entries_.empty() && Less{}(entry.value, entries_.back().value)) {
        at = static_cast<std::size_t>(std::upper_bound(entries_.begin(), entries_.end(), entry,
                                                       [](const Entry& a, const Entry& b) {
                                                         return Less{}(a.value, b.value);
                                                       }) -
                                      entries_.begin());
      }
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    for (std::size_t i = at; i < entries_.size(); ++i) {
      positions_[entries_[i].ticket] = {kEntries, static_cast<std::uint32_t>(i)};
    }
  }

  void Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].live) {
        Release(entries_[i].ticket);
        graveyard_.push_back(std::move(entries_[i].value));
        continue;
      }
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      positions_[entries_[kept].ticket] = {kEntries, static_cast<std::uint32_t>(kept)};
      ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    holes_ = 0;
    DropGraveyard();
  }

  // Removed values are destroyed once the list is whole again: their destructors may use it.
  void DropGraveyard() {
    if (graveyard_.empty()) return;
    std::vector<T> dead;
    dead.swap(graveyard_);
    dead.clear();
    if (graveyard_.empty()) graveyard_.swap(dead);  // keeps the capacity for next time
  }

  // After the outermost pass: removed entries leave, then the newcomers join.
  void Settle() {
    if (holes_ > 0) Compact();
    if (incoming_.empty()) return;
    // Moved out first: an entry's move may not add to the list, but keep the loop simple anyway.
    std::vector<Entry> incoming;
    incoming.swap(incoming_);
    for (Entry& entry : incoming) {
      if (!entry.live) {
        Release(entry.ticket);
        graveyard_.push_back(std::move(entry.value));
        continue;
      }
      Insert(std::move(entry));
    }
    incoming.clear();
    if (incoming_.empty()) incoming_.swap(incoming);  // keeps the capacity for the next pass
    DropGraveyard();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> incoming_;
  std::vector<std::uint32_t> generations_;  // by ticket index
  std::vector<Position> positions_;         // by ticket index
  std::vector<std::uint32_t> freeTickets_;
  std::vector<T> graveyard_;
  std::size_t holes_ = 0;
  std::size_t liveCount_ = 0;
  int depth_ = 0;
};

}  // namespace engine
