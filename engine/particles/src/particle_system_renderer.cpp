/*
 * Turns the particles of the ParticleSystem that GetComponent finds into coloured quads, and
 * computes the box that encloses them. bounds() and Draw() walk the same particle list and place
 * each centre by the same rule, so the box agrees with what is drawn. Neither keeps anything
 * between calls. The object's transform moves the centres of local particles but neither turns nor
 * scales their corners, so the quads stay in the world's xy plane.
 */
#include "engine/particles/particle_system_renderer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/particles/particle_system.h"

namespace engine {

namespace {

// A particle's corners about its centre: half its size, turned by its rotation.
struct Corners {
  Vec3 right;
  Vec3 up;
};

// A size of 2 with a rotation of 90 degrees gives right (0, 1, 0) and up (-1, 0, 0): a positive
// rotation turns counter-clockwise.
Corners CornersOf(const Particle& particle) {
  const float half = particle.startSize * 0.5f;
  const float turn = particle.rotation * Mathf::Deg2Rad;
  const float c = std::cos(turn) * half;
  const float s = std::sin(turn) * half;
  return {{c, s, 0.0f}, {-s, c, 0.0f}};
}

}  // namespace

void ParticleSystemRenderer::Describe(TypeBuilder<ParticleSystemRenderer>& b) {
  b.name("Engine.ParticleSystemRenderer");
  DescribeSorting(b);
}

const ParticleSystem* ParticleSystemRenderer::system() const {
  return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* particles = system();
  if (particles == nullptr || particles->particleCount() == 0) {
    return Bounds(transform().position(), Vec3::zero);
  }
  const bool local = particles->main().simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  bool first = true;
  Bounds box;
  for (const Particle& particle : particles->particles()) {
    const Vec3 centre = local ? toWorld.MultiplyPoint3x4(particle.position) : particle.position;
    // Holds the square at every rotation: size 2 reaches 1.4142. The absolute value keeps a
    // negative size from turning the box inside out, and Bounds takes a full size, hence the
    // doubling.
    const float reach = std::abs(particle.startSize) * 0.70710678f;  // half the diagonal
    const Bounds one(centre, Vec3(reach, reach, 0.0f) * 2.0f);
    // The first box replaces the default one, which would otherwise count towards the result.
    if (first) {
      box = one;
      first = false;
    } else {
      box.Encapsulate(one);
    }
  }
  return box;
}

void ParticleSystemRenderer::Draw(DrawSink& sink) const {
  const ParticleSystem* particles = system();
  if (particles == nullptr || particles->particleCount() == 0) return;
  const bool local = particles->main().simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  sink.Begin(DrawMaterial(0));
  for (const Particle& particle : particles->particles()) {
    const Vec3 centre = local ? toWorld.MultiplyPoint3x4(particle.position) : particle.position;
    const Corners corners = CornersOf(particle);
    const Color color = particle.startColor;
    // Row by row, the lower pair and then the upper, not round the edge; AddQuad gets them in that
    // order.
    const std::uint32_t a = sink.AddVertex(centre - corners.right - corners.up, {0, 0}, color);
    const std::uint32_t b = sink.AddVertex(centre + corners.right - corners.up, {1, 0}, color);
    const std::uint32_t c = sink.AddVertex(centre - corners.right + corners.up, {0, 1}, color);
    const std::uint32_t d = sink.AddVertex(centre + corners.right + corners.up, {1, 1}, color);
    sink.AddQuad(a, b, c, d);
  }
}

}  // namespace engine
