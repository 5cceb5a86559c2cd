#pragma once

#include <string>
#include <string_view>

#include "engine/localization/localization.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Localization {

// A term whose translation names an object (a per-language picture, material ...).
struct LocalizedObject {
  static constexpr std::string_view kTypeName = "Zarn.Localization.LocalizedObject";
  static void Describe(engine::TypeBuilder<LocalizedObject>& b);

  // The object the term names in the current language, when it is a T; otherwise nullptr.
  template <class T>
  T* GetLocalizedInstance() const {
    return engine::Localization::ObjectForTerm<T>(mTerm);
  }

  std::string mTerm;
};

}  // namespace Zarn::Localization
