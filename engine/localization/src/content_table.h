#pragma once

namespace engine::detail {

// Replaces the language table the previous content folder brought with the one of the folder
// just opened (Assets::contentRoot()), if it has one.
void LoadContentTable();

}  // namespace engine::detail
