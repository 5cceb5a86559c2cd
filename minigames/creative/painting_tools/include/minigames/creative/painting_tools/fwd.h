#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Minigames::Coloring {
struct ToolOptions;
class ToolController;
}  // namespace TuffinWickley::Minigames::Coloring

namespace TuffinWickley::Minigames::ShapeCreate {
class ColorCollection;
class TextureCollection;
struct ToolOptions;
class ToolController;
}  // namespace TuffinWickley::Minigames::ShapeCreate

namespace TuffinWickley::Minigames::ColoringMath {
class ColorCollection;
class wTextureCollection;
struct ToolOptions;
class ToolController;
}  // namespace TuffinWickley::Minigames::ColoringMath
