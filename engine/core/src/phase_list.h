#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/log/log.h"

namespace engine::detail {

// The live, started components of the types that have one frame callback, sorted by execution
// order and then Awake order. A component added while the list runs joins after the run (so it
// gets no call in that phase); one removed while it runs is skipped. Steady state: no allocation.
class PhaseList {
 public:
  void Add(Component& component, ComponentType::Plain call, int order, std::uint64_t serial) {
    const Entry entry{order, serial, &component, call};
    if (running_) {
      incoming_.push_back(entry);
    } else {
      Insert(entry);
    }
  }

  void Remove(const Component& component, int order, std::uint64_t serial) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), Key{order, serial}, Less{});
    if (at != entries_.end() && at->component == &component) {
      if (running_) {
        at->component = nullptr;
        holes_ = true;
      } else {
        entries_.erase(at);
      }
      return;
    }
    std::erase_if(incoming_, [&](const Entry& e) { return e.component == &component; });
  }

  // Calls every entry present when the run began that is still present and not marked.
  void Run() {
    if (running_) return;  // a phase never runs inside itself
    running_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& entry = entries_[i];
      if (entry.component == nullptr || entry.component->isMarkedForDestroy()) continue;
      try {
        entry.call(*entry.component);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
    running_ = false;
    if (holes_) {
      std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
      holes_ = false;
    }
    for (const Entry& entry : incoming_) Insert(entry);
    incoming_.clear();
  }

  std::size_t size() const { return entries_.size() + incoming_.size(); }
  void Clear() {
    entries_.clear();
    incoming_.clear();
    holes_ = false;
  }

 private:
  struct Entry {
    int order;
    std::uint64_t serial;
    Component* component;
    ComponentType::Plain call;
  };
  struct Key {
    int order;
    std::uint64_t serial;
  };
  struct Less {
    bool operator()(const Entry& e, const Key& k) const {
      return e.order < k.order || (e.order == k.order && e.serial < k.serial);
    }
  };

  void Insert(const Entry& entry) {
    const auto at =
        std::lower_bound(entries_.begin(), entries_.end(), Key{entry.order, entry.serial}, Less{});
    entries_.insert(at, entry);
  }

  std::vector<Entry> entries_;
  std::vector<Entry> incoming_;
  bool running_ = false;
  bool holes_ = false;
};

}  // namespace engine::detail
