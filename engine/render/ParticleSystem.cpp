/*
 * Keeps a list of world-space particles, moves it forward in game time and copies it out for
 * drawing. Update passes the frame's time to Simulate, which ages, moves and removes particles
 * before it emits new ones through Emit and EmitOne; FillBatch then turns the living ones into a
 * batch. The system is registered with the render service only while enabled. Play, Stop and
 * Simulate alone change the emission state, so Emit and Clear work the same whether or not the
 * system is playing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderService.h"

namespace fw {

FW_COMPONENT(ParticleSystem);

namespace {
// Each system gets its own reproducible sequence.
std::uint32_t g_nextSeed = 12345;
}  // namespace

void ParticleSystem::Awake() {
  // Seeds follow the order of Awake: the first system gets 12345, the second 12346, so the same
  // order gives the same sequences in the next run.
  rng_.seed(g_nextSeed++);
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderService::Get().Add(this); }
void ParticleSystem::OnDisable() { RenderService::Get().Remove(this); }

void ParticleSystem::Play() {
  // Play on a playing system changes nothing; after Stop it starts the duration and the carry from
  // zero again.
  if (!playing_) {
    playing_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
  }
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Room for the most that can live at once, taken once: a system filling up would
  // otherwise grow its list (and the batch's) over many frames.
  const auto most = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxReserved));
  // With maxParticles at 10000 the reserve stops at 4096, and the list grows by itself beyond
  // that.
  if (count > 0 && particles_.capacity() < most) particles_.reserve(most);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A direction within the cone round +z, uniform over the cap of the sphere.
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cosMax = std::cos(spread);
  // The area of a sphere's cap grows evenly with its height, so an even spread needs an even
  // cosTheta, not an even angle. A spread of 0 gives cosMax 1 and straight ahead; 180 gives −1 and
  // the whole sphere.
  const float cosTheta = 1.0f - unit(rng_) * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = unit(rng_) * glm::two_pi<float>();
  const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Live p;
  p.position = transform()->position();
  p.velocity = transform()->rotation() * local * startSpeed;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  const glm::vec3 fall(0.0f, -gravity * seconds, 0.0f);
  for (Live& p : particles_) {
    p.age += seconds;
    // Velocity changes before position: from rest, gravity 10 and a step of 0.1 give a speed of −1
    // and a move of −0.1.
    p.velocity += fall;
    p.position += p.velocity * seconds;
  }
  // Removal comes before emission, so the dead make room under maxParticles and new particles
  // start at age 0.
  std::erase_if(particles_, [this](const Live& p) { return p.age >= startLifetime; });

  if (!playing_) return;
  float active = seconds;
  if (!looping) {
    // Only the part of the step inside the duration emits: with duration 5, playTime_ 4.9 and a
    // step of 0.3, active is 0.1.
    active = std::min(seconds, std::max(0.0f, duration - playTime_));
  }
  playTime_ += seconds;
  emitCarry_ += std::max(emissionRate, 0.0f) * active;
  // A hair of tolerance so that rates that add up to whole particles give them on time.
  const int n = static_cast<int>(emitCarry_ + 1e-4f);
  // A carry of 2.5 emits 2 and keeps 0.5. The whole part is taken off before Emit, so particles
  // refused at maxParticles are dropped and not owed later.
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  if (!looping && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::FillBatch(RenderService& service, ParticleBatch& batch) {
  batch.particles.clear();
  batch.particles.reserve(particles_.capacity());
  // Keeps the division in the fade from hitting zero when startLifetime is 0 or less.
  const float life = std::max(startLifetime, 1e-6f);
  for (const Live& p : particles_) {
    Particle& out = batch.particles.emplace_back();
    out.position = p.position;
    out.size = startSize;
    out.color = startColor;
    if (fadeOut) out.color.a *= std::clamp(1.0f - p.age / life, 0.0f, 1.0f);
  }
  if (texture.empty()) {
    batch.texture = {};
  } else {
    // The handle is looked up again only when the path or the device generation changes, since a
    // handle means nothing to another device.
    if (textureGeneration_ != service.DeviceGeneration() || texturePath_ != texture) {
      textureHandle_ = service.Texture(texture);
      texturePath_ = texture;
      textureGeneration_ = service.DeviceGeneration();
    }
    batch.texture = textureHandle_;
  }
  batch.additive = additive;
  batch.layer = static_cast<std::uint32_t>(gameObject()->layer());
}

void ParticleSystem::Visit(Archive& a) {
  a("playOnAwake", playOnAwake);
  a("looping", looping);
  a("duration", duration);
  a("emissionRate", emissionRate);
  a("startLifetime", startLifetime);
  a("startSpeed", startSpeed);
  a("startSize", startSize);
  a("startColor", startColor);
  a("spreadAngle", spreadAngle);
  a("gravity", gravity);
  a("maxParticles", maxParticles);
  a("fadeOut", fadeOut);
  a("additive", additive);
  a("texture", texture);
}

}  // namespace fw
