#pragma once

// Copies of a component's template object, as the factories and the pool make them: through the
// injection container when there is one, so the copy is filled before anything in it wakes.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/di/container_handle.h"

namespace Zarn::ZCore::Patterns::detail {

// A copy of the prototype's object under `parent`, made while the template is inactive, so the
// copy starts asleep; the template gets its own active flag back, whatever happens. The copy is
// filled through the injected container; without one the engine's plain copy is made. When the
// container was injected but is gone (the scene it belongs to has unloaded), no copy is made: one
// made then would miss its injections. nullptr then, with the error logged for `factory`
// '<owner>'. Otherwise the copy's counterpart of `prototype`.
engine::Component* CopyAsleep(const engine::Component& prototype, engine::Transform* parent,
                              const engine::ContainerHandle& container, std::string_view factory,
                              const engine::Component& owner);
// The same, with the template's own active flag.
engine::Component* CopyAsIs(const engine::Component& prototype, engine::Transform* parent,
                            const engine::ContainerHandle& container, std::string_view factory,
                            const engine::Component& owner);

// "<factory> '<name>': no container was injected; copies are made without injection".
void LogNoContainer(std::string_view factory, const engine::Component& owner);
// "<factory> '<name>': there is no prototype to copy".
void LogNoPrototype(std::string_view factory, const engine::Component& owner);
// "<factory> '<name>': its injection container is gone (the scene it was filled from has
// unloaded); no copy is made".
void LogContainerGone(std::string_view factory, const engine::Component& owner);
// "<factory> '<name>': _startCapacity <capacity> is more than the <max> copies a pool makes in
// advance; <max> are made".
void LogStartCapacityCut(std::string_view factory, const engine::Component& owner,
                         std::int32_t capacity, std::int32_t max);

}  // namespace Zarn::ZCore::Patterns::detail
