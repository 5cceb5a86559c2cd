#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers::Collections {
class CollectionsControllerBase;
class CollectionsController;
}  // namespace TuffinWickley::Controllers::Collections
