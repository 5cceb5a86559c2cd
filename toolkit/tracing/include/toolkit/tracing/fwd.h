#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Game::LearnWrite {

class DragPoint;
class DragPoint2SplineSlicedMesh;
class DragPointAnimator;
class DragPointAutoComplete;
class DragPointEvents;
class DragPointNormal;
class DragPointOneClickEvent;
class SplineMeshCache;
class SplinePathDrawer;
class SplinePathPointBuilderAmount;
class SplinePathPointsBlinkAnimation;
class SplinePathPointsHandler;
class SplinePathSimplePoint;
class SplineSlicedMesh;
class SplineSlicedMeshBuilder;
struct SpriteMeshVertex;

}  // namespace Zarn::Game::LearnWrite
