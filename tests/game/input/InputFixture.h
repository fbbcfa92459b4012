#pragma once
// A headless engine with the player's input and look built in code: "Player" (the
// input record and a stand-in player with health kits, zoom and restart switches),
// "Player/Head" (the look) and "Player/Head/Main Camera", an "NPC Manager", and NPCs
// whose body is one "Flesh" box. The stand-in brains are disabled before their first
// frame (they do not think or register themselves); AddNpc registers them by hand.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "kit/camera/CameraControl.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/kit/NullKitPlayer.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

class StubPlayer : public NullKitPlayer {
 public:
  int healthKits = 3;
  bool zoomed = false, restarting = false;
  bool IsZoomed() const override { return zoomed; }
  bool IsRestarting() const override { return restarting; }
  int HealthKitCount() const override { return healthKits; }
};

class InputFixture : public GameFixture {
 protected:
  GameObject* Make(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->localPosition = position;
    return g;
  }

  BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size, Transform* parent = nullptr,
                   int layer = 0) {
    GameObject* g = Make(name, position, parent);
    g->set_layer(layer);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->set_enabled(false);  // a collider takes a new size when it is enabled again
    b->set_enabled(true);
    return b;
  }

  // The player at the origin looking along +z; the look only when `withLook`.
  void BuildPlayer(bool withLook = true) {
    player = Make("Player", {0, 0, 0});
    player->set_layer(8);
    stub = player->AddComponent<StubPlayer>();
    input = player->AddComponent<InputControl>();
    head = Make("Head", {0, 1.5f, 0}, player->transform())->transform();
    GameObject* cam = Make("Main Camera", {0, 0, 0}, head);
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraControl>();
    if (withLook) look = head->gameObject()->AddComponent<SmoothMouseLook>();
  }

  NPCRegistry* Registry() {
    if (!registry) registry = Make(NPCRegistry::kObjectName, {0, 0, 0})->AddComponent<NPCRegistry>();
    return registry;
  }

  // An NPC standing at `feet`, registered; its body a 0.6 m "Flesh" box on the NPC
  // parts layer around the point 1.5 m above its feet, which the assist aims at.
  NPCBrain* AddNpc(glm::vec3 feet) {
    GameObject* g = Make("NPC", feet);
    auto* brain = g->AddComponent<NPCBrain>();
    brain->set_enabled(false);
    BoxCollider* body = Box("Body", {0, 1.5f, 0}, {0.6f, 0.6f, 0.6f}, g->transform(), 13);
    body->gameObject()->set_tag("Flesh");
    Registry()->Register(brain);
    return brain;
  }

  GameObject* player = nullptr;
  StubPlayer* stub = nullptr;
  InputControl* input = nullptr;
  Transform* head = nullptr;
  SmoothMouseLook* look = nullptr;
  NPCRegistry* registry = nullptr;
};

}  // namespace fw::test
