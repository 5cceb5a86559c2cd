/*
 * Gives each engine object a process-wide id and a slot in the object table of the engine that is
 * current when it is made. Orphan gives up the slot, either ahead of deletion or from the
 * destructor, and leaves a tombstone from which Describe can still name the object.
 */
#include "engine/core/object.h"

#include <atomic>
#include <limits>
#include <stdexcept>

#include "engine/core/engine_context.h"

namespace engine {
namespace {

// Ids are identities, not engine state: unique for the whole process, so a ref kept from one
// engine never matches an object of the next.
InstanceId NextInstanceId() {
  static std::atomic<InstanceId> last{0};
  const InstanceId id = last.fetch_add(1, std::memory_order_relaxed) + 1;
  if (id <= 0) throw std::overflow_error("engine object ids are exhausted");
  return id;
}

}  // namespace

Object::Object(std::string name) : _name(std::move(name)) {
  EngineContext& context = EngineContext::Required();
  _id = NextInstanceId();
  _table = &context.objects();
  _slot = _table->Add(*this, _id);
}

// A copy takes only the name; it gets an id and a slot of its own.
Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() { Orphan(); }

void Object::Orphan() {
  // Lets the destructor follow an earlier Orphan without freeing the slot twice.
  if (!isAlive()) return;
  _table->Remove(_slot, typeName(), name());
  _slot = detail::kNoSlot;
}

namespace detail {

ObjectTable::~ObjectTable() {
  for (const Live& entry : _live) {
    // An object that outlives the table must not keep a pointer to it. Id 0 marks an empty slot.
    if (entry.id != 0) entry.object->_table = nullptr;
  }
}

std::uint32_t ObjectTable::Add(Object& object, InstanceId id) {
  std::uint32_t slot = 0;
  if (_free.empty()) {
    slot = static_cast<std::uint32_t>(_live.size());
    if (slot == kNoSlot) throw std::overflow_error("the engine's object table is full");
    _live.emplace_back();
    _tombstones.emplace_back();
  } else {
    // Reuse starts with the slot freed longest ago, which keeps recent tombstones readable for
    // longer.
    slot = _free.front();
    _free.pop_front();
  }
  _live[slot] = {&object, id};
  return slot;
}

void ObjectTable::Remove(std::uint32_t slot, std::string_view typeName, const std::string& name) {
  Live& entry = _live[slot];
  Tombstone& tombstone = _tombstones[slot];
  tombstone.id = entry.id;
  tombstone.typeName = typeName;
  tombstone.name = name;
  entry = {};
  _free.push_back(slot);
}

std::string ObjectTable::Describe(std::uint32_t slot, InstanceId id) const {
  const std::string idText = "(id " + std::to_string(id) + ")";
  // The id must match as well, since a reused slot may hold another object's tombstone.
  if (slot < _tombstones.size() && _tombstones[slot].id == id) {
    const Tombstone& tombstone = _tombstones[slot];
    return std::string(tombstone.typeName) + " '" + tombstone.name + "' " + idText;
  }
  if (const Object* object = Find(slot, id)) {
    return std::string(object->typeName()) + " '" + object->name() + "' " + idText;
  }
  return "Object " + idText;
}

}  // namespace detail
}  // namespace engine
