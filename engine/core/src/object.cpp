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

Object::Object(std::string name) : name_(std::move(name)) {
  EngineContext& context = EngineContext::Required();
  id_ = NextInstanceId();
  table_ = &context.objects();
  slot_ = table_->Add(*this, id_);
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() { Orphan(); }

void Object::Orphan() {
  if (!isAlive()) return;
  table_->Remove(slot_, typeName(), name());
  slot_ = detail::kNoSlot;
}

namespace detail {

ObjectTable::~ObjectTable() {
  for (const Live& entry : live_) {
    if (entry.id != 0) entry.object->table_ = nullptr;
  }
}

std::uint32_t ObjectTable::Add(Object& object, InstanceId id) {
  std::uint32_t slot = 0;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(live_.size());
    if (slot == kNoSlot) throw std::overflow_error("the engine's object table is full");
    live_.emplace_back();
    tombstones_.emplace_back();
  } else {
    slot = free_.front();
    free_.pop_front();
  }
  live_[slot] = {&object, id};
  return slot;
}

void ObjectTable::Remove(std::uint32_t slot, std::string_view typeName, const std::string& name) {
  Live& entry = live_[slot];
  Tombstone& tombstone = tombstones_[slot];
  tombstone.id = entry.id;
  tombstone.typeName = typeName;
  tombstone.name = name;
  entry = {};
  free_.push_back(slot);
}

std::string ObjectTable::Describe(std::uint32_t slot, InstanceId id) const {
  const std::string idText = "(id " + std::to_string(id) + ")";
  if (slot < tombstones_.size() && tombstones_[slot].id == id) {
    const Tombstone& tombstone = tombstones_[slot];
    return std::string(tombstone.typeName) + " '" + tombstone.name + "' " + idText;
  }
  if (const Object* object = Find(slot, id)) {
    return std::string(object->typeName()) + " '" + object->name() + "' " + idText;
  }
  return "Object " + idText;
}

}  // namespace detail
}  // namespace engine
