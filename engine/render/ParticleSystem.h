#pragma once
// ParticleSystem: camera-facing squares ("billboards") sent out from its object's
// position, in world space: a particle keeps moving on its own once emitted, wherever
// the object goes.
//
// While playing it emits `emissionRate` particles per second of game time (a constant
// rate); Emit(n) sends out n at once, playing or not. Each particle starts at the
// object's position with `startSpeed` along a random direction within `spreadAngle`
// degrees of the object's forward (+z), falls with `gravity` (units/s² down), lives
// `startLifetime` seconds, is `startSize` units wide and `startColor` (its alpha
// fading to 0 over its life when `fadeOut`). At most `maxParticles` live at once;
// more are not emitted. A non-looping system stops emitting `duration` seconds after
// Play. Stop ends the emission and lets the living particles finish; Clear removes
// them. Particles are unlit, alpha-blended (or added, with `additive`), drawn with
// `texture` (an asset path; "" draws a soft round dot).
//
// Simulation runs in Update, in game time, so it stands still while the time scale
// is 0. Random directions come from the system's own generator, so emitting does not
// change the game's random sequence.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderHandles.h"

namespace fw {

struct ParticleBatch;
class RenderService;

class ParticleSystem : public Behaviour {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;      // seconds of emission when not looping
  float emissionRate = 10.0f;  // particles per second while playing
  float startLifetime = 2.0f;  // seconds
  float startSpeed = 2.0f;     // units per second
  float startSize = 0.3f;      // units
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  float spreadAngle = 25.0f;  // degrees around the forward direction
  float gravity = 0.0f;       // units per second², downwards
  int maxParticles = 1000;
  bool fadeOut = true;
  bool additive = false;
  std::string texture;

  void Play();
  // Ends the emission; living particles finish their lives.
  void Stop();
  // Removes every living particle.
  void Clear();
  // Sends out `count` particles now (up to maxParticles in total).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Advances the living particles and the emission by `seconds` (Update does this with
  // the frame's game time).
  void Simulate(float seconds);
  // The batch to draw this frame (called by the render service).
  void FillBatch(RenderService& service, ParticleBatch& batch);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  // The list is reserved up to maxParticles on the first emission, but no further.
  static constexpr int kMaxReserved = 4096;
  struct Live {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
  };
  void EmitOne();

  std::vector<Live> particles_;
  bool playing_ = false;
  float playTime_ = 0.0f;  // seconds since Play
  float emitCarry_ = 0.0f;  // fractional particle owed by the emission
  std::minstd_rand rng_;
  TextureHandle textureHandle_;
  std::string texturePath_;
  std::uint32_t textureGeneration_ = 0;
};

}  // namespace fw
