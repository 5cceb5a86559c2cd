#pragma once

#include <string>
#include <vector>

#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/localization/language_table.h"

namespace engine {
class LocalizedLabel;
}

namespace engine::detail {

struct LocalizationState {
  std::vector<Ref<LanguageTable>> tables;
  Ref<LanguageTable> contentTable;     // the open content folder's, owned by the object store
  std::string language;                // the set language's name; "" until one is set
  StableList<LocalizedLabel*> labels;  // enabled ones, in the order they were enabled
  Event<> onLocalize;
};

LocalizationState& Localization();
LocalizationState* FindLocalization() noexcept;

}  // namespace engine::detail
