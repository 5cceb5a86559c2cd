#include "engine/core/object.h"

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

InstanceId NextInstanceId() {
  // Never reused: ids key records and logs for the whole run.
  static InstanceId next = 0;
  if (next == std::numeric_limits<InstanceId>::max()) {
    throw std::overflow_error("engine object ids are exhausted");
  }
  return ++next;
}

}  // namespace

namespace detail {

void Release(ObjectHeader* header) noexcept {
  if (header != nullptr && --header->count == 0) delete header;
}

}  // namespace detail

Object::Object(std::string name) : header_(new detail::ObjectHeader), name_(std::move(name)) {
  header_->object = this;
  header_->id = NextInstanceId();
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() {
  if (header_->object != nullptr) {
    // The engine orphans objects before freeing them; this covers objects it never owned.
    header_->epitaph = "Object '" + name_ + "' (id " + std::to_string(id()) + ")";
    header_->object = nullptr;
  }
  detail::Release(header_);
}

void Object::Orphan() {
  if (header_->object == nullptr) return;
  if (header_->count > 1) {  // only refs that outlive the object read the epitaph
    header_->epitaph =
        std::string(typeName()) + " '" + name() + "' (id " + std::to_string(id()) + ")";
  }
  header_->object = nullptr;
}

}  // namespace engine
