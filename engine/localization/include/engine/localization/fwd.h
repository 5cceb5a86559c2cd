/*
 * Forward declarations for code that needs only pointers or references to these types.
 */
#pragma once

namespace engine {

struct LanguageInfo;
class LanguageTable;
class LanguageTableReader;
struct TranslateOptions;
class Localization;
struct LocalizeArgs;
class LocalizedLabel;
struct LocalizedString;
class LocalizationModule;

}  // namespace engine
