#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Assets;
class AssetReference;
template <class T>
class LoadHandle;
enum class LoadStatus;
class OperationHandle;
class Catalog;
struct CatalogEntry;
struct ProjectSettings;
struct ScreenSettings;
struct TimeSettings;
struct AssetAddress;
class ContentDocument;
class ContentReader;
class ContentError;
class ContentLoad;
class PreparedAsset;
class LoadedAsset;
struct AssetSource;
class Resources;
class TextAsset;

}  // namespace engine
