#pragma once

#include "engine/core/component_type.h"
#include "engine/graphics/renderer.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on its object as squares facing the camera (in
// the xy plane), each its start size across, turned by its rotation and tinted by its start
// colour, with the material's "_MainTex" (the engine's sprite material, white, unless set).
class ParticleSystemRenderer : public Renderer {
  ENGINE_COMPONENT(ParticleSystemRenderer, "Engine.ParticleSystemRenderer");

 public:
  static void Describe(TypeBuilder<ParticleSystemRenderer>& b);

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  const ParticleSystem* system() const;
};

}  // namespace engine
