#include "engine/graphics/mesh_filter.h"

namespace engine {

MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {
  if (other.ownMesh_ != nullptr) {
    ownMesh_ = std::make_unique<Mesh>(*other.ownMesh_);
    sharedMesh_ = ownMesh_.get();
  }
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) { b.name("Engine.MeshFilter"); }

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  sharedMesh_ = mesh;
  if (ownMesh_ != nullptr && mesh != ownMesh_.get()) ownMesh_.reset();
}

Mesh& MeshFilter::mesh() {
  if (ownMesh_ != nullptr && sharedMesh_.get() == ownMesh_.get()) return *ownMesh_;
  const Mesh* shared = sharedMesh_.get();
  auto copy = shared != nullptr ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
  if (shared != nullptr) copy->SetName(shared->name() + " Instance");
  Mesh& made = *copy;
  ownMesh_ = std::move(copy);
  sharedMesh_ = &made;
  return made;
}

}  // namespace engine
