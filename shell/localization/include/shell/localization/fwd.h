#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers {
class LocalizationController;
class LocalizationModule;
}  // namespace TuffinWickley::Controllers

namespace TuffinWickley::Tools {
class LanguageElementActivator;
struct LanguageOrder;
class LanguageElementOrder;
struct MonthSceneObject;
class MonthActivator;
}  // namespace TuffinWickley::Tools
