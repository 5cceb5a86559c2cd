#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/graphics/mesh.h"
#include "engine/reflect/type_builder.h"
#include "engine/skeletal/skeletal_playback.h"

namespace engine {

class MeshRenderer;
class SceneObject;

// A skeleton in the world. While enabled on an active object it updates itself in the animation
// phase by the frame's scaled time; disabled, it holds its pose and game code may still call
// Update. It draws through the MeshFilter and MeshRenderer on its object: it gives the filter a
// quad over the skeleton's bounds (mirrored by the flips) and the renderer the drawn material,
// so the renderer's sorting, property block and enabled flag work as for any mesh.
//
// The UI's skeleton graphic (SkeletalGraphic, engine/skeletal/ui) shares SkeletalPlayback and
// the skeletal module's update; only where it draws differs.
class SkeletalAnimator : public Behaviour, public SkeletalPlayback {
  ENGINE_COMPONENT(SkeletalAnimator, "Engine.SkeletalAnimator");

 public:
  SkeletalAnimator() = default;
  SkeletalAnimator(const SkeletalAnimator& other);
  ~SkeletalAnimator() override;

  static void Describe(TypeBuilder<SkeletalAnimator>& b);

  // Adds a MeshFilter, a MeshRenderer and a SkeletalAnimator to the object.
  static SkeletalAnimator& AddTo(SceneObject& object);

  MeshRenderer* meshRenderer() const;
  // Gives the filter and renderer the current quad and material (the update does it too).
  void RefreshMesh();

  bool skipsUpdates() const override { return isMarkedForDestroy(); }

 protected:
  void ViewChanged() override;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  std::unique_ptr<Mesh> _mesh;
  StableListTicket _ticket;
};

}  // namespace engine
