#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Configs::Saves {

// Registers the three user records, their element records and their holders, so content can
// name the holders and the JSON utility the records.
void RegisterShellRecordsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Configs::Saves
