/*
 * Enough for pointers, references and function declarations on the drag-and-drop types; code that
 * creates one, derives from it or calls its members still needs the defining header, because the
 * types are incomplete here.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Game::Mechanics {
struct DragDropEventArgs;
class IDragDropPosition;
class DragDropPosition;
class DragDropPositionTransform;
class DragDrop;
class DragDropReceiver;
struct DragDropReceiverEventArgs;
class DragDropReceiverChecks;
class IDragDropReceiversFilter;
class DragDropReceiversFilterNearest;
class DragDropReceivers;
class DragDropColliderReceivers2d;
class DragDropCorrectReceiver;
class DragDropLerpPosition;
class DragDropLerpGroup;
class DragDropLerpScale;
class DragDropOrder;
class DragDropTweens;
class DragDropPositionOnApplyReceiver;
class DragDropPositionOnCancel;
class DragDropPositionOnCancelReceiver;
}  // namespace Zarn::Game::Mechanics
