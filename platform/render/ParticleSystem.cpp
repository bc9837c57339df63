// Particle simulation on the scaled clock, so a paused game's dust hangs.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {

// Moves, retires and spawns short-lived particles, drawing its randomness from one xorshift state
// per component. OnUpdate moves the living ones first, then drops the expired and emits new ones,
// so a particle born there keeps age 0 until the next update. Bursts and continuous emission both
// go through Spawn, which enforces the cap. The state is seeded on first use and forced odd, since
// xorshift can never leave zero.
float ParticleSystem::Next01() {
  if (seed_ == 0) seed_ = static_cast<uint32_t>(gameObject()->id() * 2654435761u) | 1u;
  // xorshift32: cheap, and plenty for where a puff goes.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, still below 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn(float outward) {
  if (maxParticles <= 0) return;
  // Particles are appended and expiry keeps their order, so the front one is the oldest.
  if (particles_.size() >= static_cast<std::size_t>(maxParticles)) particles_.erase(particles_.begin());
  Particle p;
  glm::vec3 dir{Next01() * 2.0f - 1.0f, Next01(), Next01() * 2.0f - 1.0f};
  if (glm::length(dir) < 1e-3f) dir = {0.0f, 1.0f, 0.0f};
  dir = glm::normalize(dir);
  p.position = transform().position() + glm::vec3{dir.x, 0.0f, dir.z} * spawnRadius * Next01();
  p.velocity = baseVelocity + dir * (velocitySpread * Next01() + outward);
  // The floor keeps life above zero, because SizeOf and ColourOf divide by it.
  p.life = std::max(0.05f, lifetime * (0.75f + 0.5f * Next01()));
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::Emit(int count, float speed) {
  for (int i = 0; i < count; ++i) Spawn(speed);
}

void ParticleSystem::OnUpdate() {
  const float dt = static_cast<float>(world().time().delta());
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (emissionRate > 0.0f) {
    // Carries the fraction between updates: at rate 10 and dt 0.016 each adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    pending_ += emissionRate * dt;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
  } else {
    pending_ = 0.0f;
  }
}

void ParticleSystem::OnDisable() {
  particles_.clear();
  pending_ = 0.0f;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::ColourOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return startColour + (endColour - startColour) * t;
}

void ParticleSystem::Inspect(Inspector& in) {
  in.Field("emissionRate", emissionRate);
  in.Field("particles", static_cast<int>(particles_.size()));
  in.Field("emitted", static_cast<int>(emitted_));
}

}  // namespace hl
