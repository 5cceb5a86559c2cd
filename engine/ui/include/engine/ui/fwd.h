#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class CanvasRaycaster;
class CanvasScaler;
class Graphic;
class Image;
class Mask;
class PersistentEvent;
struct PersistentCall;
class RectClip;
class RectTransform;
class ScrollView;
class Selectable;
class TextField;
class Toggle;
class TextLabel;
class TextureImage;
class UiDrawContext;
class UiModule;
struct UiVertex;

enum class FillMethod : unsigned char;
enum class ImageType : unsigned char;
enum class RenderMode : unsigned char;

}  // namespace engine
