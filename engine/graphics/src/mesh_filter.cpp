/*
 * Refers to a shared mesh until mesh() is called, which makes a private copy to change; `_ownMesh`
 * then owns it and `_sharedMesh` points at it.
 */
#include "engine/graphics/mesh_filter.h"

namespace engine {

MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), _sharedMesh(other._sharedMesh) {
  // Duplicates the private mesh and redirects the pointer, so the two filters do not edit the same
  // one.
  if (other._ownMesh != nullptr) {
    _ownMesh = std::make_unique<Mesh>(*other._ownMesh);
    _sharedMesh = _ownMesh.get();
  }
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) { b.name("Engine.MeshFilter"); }

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  _sharedMesh = mesh;
  if (_ownMesh != nullptr && mesh != _ownMesh.get()) _ownMesh.reset();
}

Mesh& MeshFilter::mesh() {
  if (_ownMesh != nullptr && _sharedMesh.get() == _ownMesh.get()) return *_ownMesh;
  const Mesh* shared = _sharedMesh.get();
  auto copy = shared != nullptr ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
  if (shared != nullptr) copy->SetName(shared->name() + " Instance");
  Mesh& made = *copy;
  _ownMesh = std::move(copy);
  _sharedMesh = &made;
  return made;
}

}  // namespace engine
