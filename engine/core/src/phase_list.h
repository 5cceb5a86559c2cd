#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/stable_list.h"
#include "engine/log/log.h"

namespace engine::detail {

// The live, started components of the types that have one frame callback, sorted by execution
// order and then Awake order. A component added while the list runs joins after the run (so it
// gets no call in that phase); one removed while it runs (disabled, or marked for destroy) is
// skipped. A phase never runs inside itself.
class PhaseList {
 public:
  using Ticket = StableListTicket;

  Ticket Add(Component& component, ComponentType::Plain call, int order, std::uint64_t serial) {
    return _entries.Add({order, serial, &component, call});
  }
  void Remove(Ticket ticket) { _entries.Remove(ticket); }

  void Run() {
    if (_entries.running()) return;
    // A component leaves its lists when it is marked for destroy, so the walk reads only its own
    // entries until it calls one.
    _entries.ForEach([](const Entry& entry) {
      try {
        entry.call(*entry.component);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    });
  }

  std::size_t size() const { return _entries.size(); }
  void Clear() { _entries.Clear(); }

 private:
  struct Entry {
    int order;
    std::uint64_t serial;
    Component* component;
    ComponentType::Plain call;
  };
  struct Less {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.order < b.order || (a.order == b.order && a.serial < b.serial);
    }
  };

  StableList<Entry, Less> _entries;
};

}  // namespace engine::detail
