#pragma once

// The engine's table of live objects. Every engine object holds a slot here while it lives; a
// Ref<T> is the slot's index and the object's id, so a ref is valid exactly while the slot still
// holds the object with that id. Ids are never reused, which makes a slot that was freed and
// reused read as a different object. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Unique for the life of the process and never reused, so it can key records and logs.
using InstanceId = std::int32_t;

class Object;

namespace detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

class ObjectTable {
 public:
  ObjectTable() = default;
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;
  // Objects still alive (assets kept by their owners past the engine, say) are told that their
  // table is gone, so their destructors do not reach back into it.
  ~ObjectTable();

  std::uint32_t Add(Object& object, InstanceId id);
  // Frees the slot: refs to the object read missing from now on. The type and name are kept for
  // the message a missing ref gives until the slot is used again (the oldest free slot is used
  // first, so they last as long as they can).
  void Remove(std::uint32_t slot, std::string_view typeName, const std::string& name);

  Object* Find(std::uint32_t slot, InstanceId id) const noexcept {
    if (slot >= _live.size()) return nullptr;
    const Live& entry = _live[slot];
    return entry.id == id ? entry.object : nullptr;
  }

  // "<Type> '<name>' (id N)", or "Object (id N)" once the slot has been used again.
  std::string Describe(std::uint32_t slot, InstanceId id) const;

  std::size_t liveCount() const { return _live.size() - _free.size(); }
  // Live objects of type T (or derived from it), whoever owns them; for tests that check that a
  // kind of object (a loaded texture, say) is gone. It visits every slot.
  template <class T>
  std::size_t LiveCount() const {
    std::size_t count = 0;
    for (const Live& entry : _live) {
      if (entry.object != nullptr && dynamic_cast<const T*>(entry.object) != nullptr) ++count;
    }
    return count;
  }

 private:
  struct Live {
    Object* object = nullptr;
    InstanceId id = 0;  // 0 while the slot is free
  };
  struct Tombstone {
    InstanceId id = 0;
    std::string_view typeName;  // type names have static storage
    std::string name;
  };

  std::vector<Live> _live;
  std::vector<Tombstone> _tombstones;
  std::deque<std::uint32_t> _free;
};

}  // namespace detail
}  // namespace engine
