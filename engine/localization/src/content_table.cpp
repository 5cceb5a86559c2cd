/*
 * Swaps the language table that came with one content folder for that of the next: the old one is
 * unlisted and destroyed, then the new one is loaded, handed to the object store and listed.
 */
#include "content_table.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "localization_state.h"

namespace engine::detail {

void LoadContentTable() {
  LocalizationState& state = Localization();
  if (LanguageTable* previous = state.contentTable.get()) {
    // Unlisted before it is destroyed, so the table list keeps no reference to a destroyed object.
    engine::Localization::RemoveTable(*previous);
    DestroyNow(*previous);
  }
  // Cleared before loading, because the early returns below leave it as it is.
  state.contentTable = {};

  const std::filesystem::path folder =
      Assets::contentRoot() / engine::Localization::kContentTableFolder;
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return;  // content without languages
  std::unique_ptr<LanguageTable> loaded = LanguageTable::Load(folder);  // logs what it refuses
  if (loaded == nullptr) return;
  auto& table = static_cast<LanguageTable&>(ObjectStore::Adopt(std::move(loaded)));
  state.contentTable = Ref<LanguageTable>(&table);
  engine::Localization::AddTable(table);
}

}  // namespace engine::detail
