#include "engine/core/destroy.h"

#include "lifecycle.h"

namespace engine {

void Destroy(Object& target, double delaySeconds) {
  detail::Lifecycle::MarkForDestroy(target, delaySeconds);
}

void Destroy(Object* target, double delaySeconds) {
  if (target != nullptr) Destroy(*target, delaySeconds);
}

void DestroyNow(Object& target) {
  detail::DispatchScope scope;  // frees at once when called from outside any engine callback
  detail::Lifecycle::DestroyNow(target);
}

void DestroyNow(Object* target) {
  if (target != nullptr) DestroyNow(*target);
}

}  // namespace engine
