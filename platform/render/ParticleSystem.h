// Small puffs in world space: dust, sparks, a burst. Particles are born at
// the object's position (within `spawnRadius`), drift with their velocity
// under `gravity`, grow and fade over their life, and are drawn by the
// renderer as instanced soft spheres in the transparent pass. Emission is
// continuous (`emissionRate`, per second of scaled time) or a burst
// (Emit). The spread comes from a generator of its own, seeded by the
// object, so effects never draw from the world's generator and a run plays
// out the same with or without them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hl {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float life = 1.0f;
};

class ParticleSystem : public Component {
  HL_COMPONENT(ParticleSystem)

 public:
  int maxParticles = 48;                 // the oldest gives way beyond this
  float emissionRate = 0.0f;             // particles per second
  float lifetime = 0.6f;                 // seconds, +-25 %
  float spawnRadius = 0.2f;
  glm::vec3 baseVelocity{0.0f, 0.6f, 0.0f};
  float velocitySpread = 0.8f;           // random part, units per second
  glm::vec3 gravity{0.0f, -0.5f, 0.0f};
  float startSize = 0.18f;
  float endSize = 0.5f;
  glm::vec4 startColour{0.72f, 0.64f, 0.52f, 0.55f};
  glm::vec4 endColour{0.72f, 0.64f, 0.52f, 0.0f};

  // `count` particles at once (a burst), each with `speed` outward on top of
  // the usual velocity.
  void Emit(int count, float speed = 0.0f);

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t emittedCount() const { return emitted_; }
  // Size and colour of a particle at this point of its life.
  float SizeOf(const Particle& p) const;
  glm::vec4 ColourOf(const Particle& p) const;

  void OnUpdate() override;
  void OnDisable() override;
  void Inspect(Inspector& in) override;

 private:
  float Next01();
  void Spawn(float outward);

  std::vector<Particle> particles_;
  float pending_ = 0.0f;
  uint32_t seed_ = 0;
  std::size_t emitted_ = 0;
};

}  // namespace hl
