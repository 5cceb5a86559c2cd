#pragma once

#include <cstdint>

namespace engine {
class Mesh;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Splits every triangle of an engine mesh into 4 or 9, adding vertices on the edges (and, for 9,
// in the middle) with the positions, normals, colours and both texture-coordinate channels
// averaged from the corners, each only where the mesh has it. A vertex made on an edge is shared
// by the triangles on both sides of that edge; every sub-mesh is split, sharing edge vertices
// across sub-meshes too. Authoring tools; nothing keeps state between calls.
//
// A split whose vertex or index count would pass the engine's 32-bit indices leaves the mesh as
// it was (logged).
class MeshSmootherHelp {
 public:
  // Each triangle becomes 4: one per corner and the middle one.
  static void Subdivide4(engine::Mesh& mesh);
  // Each triangle becomes 9: edge vertices at one third and two thirds, and one in the middle.
  static void Subdivide9(engine::Mesh& mesh);
  // Splits by the factors 3 and 2 of level, 9-way first: while level > 1, 9-way while level
  // divides by 3, then 4-way while it is even, and a level still above 3 is raised by 1. A level
  // of 1 or less does nothing.
  static void Subdivide(engine::Mesh& mesh, std::int32_t level);
  // A copy of the mesh, owned by the object store (destroy it with engine::Destroy).
  static engine::Mesh& DuplicateMesh(const engine::Mesh& mesh);
};

}  // namespace Zarn::Game::LearnWrite
