#pragma once

// Declarations of this module's types, for headers that only name them.

namespace ZarnGeometry::Core::MeshBuilders {

class EllipseBuilder;
class MeshBuilder;
class MeshIndexBuilder;
class MeshIndexBuffer;
class MeshVertexBuilder;
class MeshVertexBuffer;
struct MeshBuffer;
template <class TVertex, class TTriangle>
class ZarnMesh;
template <class TVertex, class TTriangle>
class ZarnMeshTriangle;
template <class TVertex, class TTriangle>
class ZarnMeshVertex;

}  // namespace ZarnGeometry::Core::MeshBuilders

namespace Zarn::Game::LearnWrite {
class MeshSmootherHelp;
}  // namespace Zarn::Game::LearnWrite

namespace Brontello::Configs::Tools {
class SpriteMeshConverter;
}  // namespace Brontello::Configs::Tools
