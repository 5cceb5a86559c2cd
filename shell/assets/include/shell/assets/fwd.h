#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers::Assets {
class AssetsController;
}  // namespace TuffinWickley::Controllers::Assets

namespace TuffinWickley::Configs::Common {
template <class TKey, class TValue>
class SerializedDictionary;
class LocalizedAssetReference;
class LocalizedAudioConfigDictionary;
}  // namespace TuffinWickley::Configs::Common
