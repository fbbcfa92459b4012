#pragma once
// A headless engine with helpers that build physics objects by code, and a component
// that records the trigger and collision events its object receives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace fw::test {

// Records "enter Other", "exit Other", "hit Other" (collision enter), "left Other".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> events;
  float lastSpeed = 0.0f;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->gameObject()->name()); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.gameObject()->name());
    lastSpeed = c.relativeSpeed();
  }
  void OnCollisionExit(const Collision& c) override { events.push_back("left " + c.gameObject()->name()); }
};

class PhysicsFixture : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;

  PhysicsFixture() { Log::SetTerminal(false); }
  ~PhysicsFixture() override { Log::SetTerminal(true); }

  // Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kStep);
  }

  GameObject* Make(const std::string& name, glm::vec3 position) {
    GameObject* g = GameObject::Create(name);
    g->transform()->localPosition = position;
    return g;
  }
  BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
    GameObject* g = Make(name, position);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    // Fields set after AddComponent take effect through a re-enable.
    b->set_enabled(false);
    b->set_enabled(true);
    return b;
  }
  SphereCollider* Ball(const std::string& name, glm::vec3 position, float radius, bool body = true,
                       bool kinematic = false) {
    GameObject* g = Make(name, position);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->set_enabled(false);
    s->set_enabled(true);
    if (body) {
      auto* rb = g->AddComponent<Rigidbody>();
      rb->set_isKinematic(kinematic);
    }
    return s;
  }
  // A floor: a static 40 × 1 × 40 box whose top is at y = 0.
  BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  PhysicsWorld& world() { return PhysicsWorld::Get(); }
  Engine& engine() { return *engine_; }
  LogCapture& log() { return log_; }

 private:
  LogCapture log_;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

}  // namespace fw::test
