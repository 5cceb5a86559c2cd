#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Storage {

// Registers the serialisable records of this library (dump entries, user files, user
// information), so content and the JSON utility can name them.
void RegisterFrameworkServicesStorageTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Storage
