#pragma once

namespace engine {

struct LanguageInfo;
class LanguageTable;
class LanguageTableReader;
struct TranslateOptions;
class Localization;
struct LocalizeArgs;
class LocalizedLabel;
class LocalizationModule;

}  // namespace engine
