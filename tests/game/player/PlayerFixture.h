#pragma once
// The game's player prefab placed by code on a floor, with an "NPC Manager" and the HUD
// objects its fields refer to (health label and shadow, bar, percentage text,
// crosshair, hit marker, kit counters, aim buttons with ticks) made by code and set on
// the prefab's template before the copy is made, so Awake already sees them. The input
// control is switched off and the input record is driven by hand. Sound clips are
// short silent clips named after their field; what plays is read from the null audio
// device's record.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LumoSoundManager.h"
#include "game/player/FPSPlayer.h"
#include "game/player/HealthText.h"
#include "game/player/InputControl.h"
#include "kit/camera/CameraControl.h"
#include "kit/movement/MovementController.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

class PlayerFixture : public GameFixture {
 protected:
  static AudioClipPtr Clip(const std::string& name) {
    return AudioClip::FromInt16(name, 8000, 1, std::vector<int16_t>(800, 0));
  }
  GameObject* Ui(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<ui::RectTransform>();
    return g;
  }

  // Builds the scene; `tune` may change the template's player before the copy.
  template <class F>
  void Build(F&& tune) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->localPosition = {0, -0.5f, 0};
    auto* box = floor->AddComponent<BoxCollider>();
    box->size = {60, 1, 60};
    box->set_enabled(false);
    box->set_enabled(true);
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    GameObject* sounds = GameObject::Create("Sound Manager");
    sounds->AddComponent<AudioSource>();
    sounds->AddComponent<AudioSource>();
    auto* manager = sounds->AddComponent<LumoSoundManager>();
    manager->playerHurt = Clip("PlayerHurt");
    manager->playerDie = Clip("PlayerDie");
    painOverlay = Ui("Pain Overlay");
    painOverlay->AddComponent<ui::Image>()->color = {0.8f, 0, 0, 0.5f};

    healthLabel = Ui("Health Label");
    healthLabel->AddComponent<ui::Text>();
    healthLabelValue = healthLabel->AddComponent<HealthText>();
    healthLabelValue->textColor = {0.2f, 0.6f, 1.0f, 1.0f};
    healthShadow = Ui("Health Shadow");
    healthShadow->AddComponent<ui::Text>();
    healthShadowValue = healthShadow->AddComponent<HealthText>();
    bar = Ui("Health Bar")->AddComponent<ui::Image>();
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    percent = Ui("Health Percent")->AddComponent<ui::Text>();
    crosshair = Ui("Crosshair");
    crosshair->AddComponent<ui::Image>()->color = {1, 1, 1, 0.8f};
    hitmarker = Ui("Hit Marker");
    hitmarker->AddComponent<ui::Image>();
    healthKits = Ui("Health Kits")->AddComponent<ui::Text>();
    grenades = Ui("Grenades")->AddComponent<ui::Text>();
    autoFireBtn = Ui("Auto Fire")->AddComponent<ui::Button>();
    autoFireBtn->gameObject()->AddComponent<ui::Image>();
    targetAssistBtn = Ui("Target Assist")->AddComponent<ui::Button>();
    targetAssistBtn->gameObject()->AddComponent<ui::Image>();
    autoFireTick = Ui("Auto Fire Tick")->AddComponent<ui::Image>();
    targetAssistTick = Ui("Target Assist Tick")->AddComponent<ui::Image>();

    GameObject* tmpl = engine().Service<PrefabStore>().Get("prefabs/player/Player.json");
    ASSERT_NE(tmpl, nullptr);
    FPSPlayer* p = tmpl->GetComponent<FPSPlayer>();
    ASSERT_NE(p, nullptr);
    p->painFadeObj = painOverlay;
    p->healthUiObj = healthLabel;
    p->healthUiObjShadow = healthShadow;
    p->healthbar = bar;
    p->healthText = percent;
    p->crosshairUiObj = crosshair;
    p->hitmarkerUiObj = hitmarker;
    p->healthKitText = healthKits;
    p->grenadesKitText = grenades;
    p->autoFireBtn = autoFireBtn;
    p->targetAssistBtn = targetAssistBtn;
    p->autoFireTick = autoFireTick;
    p->targetAssistTick = targetAssistTick;
    p->painLittle = Clip("painLittle");
    p->painBig = Clip("painBig");
    p->painDrown = Clip("painDrown");
    p->die = Clip("die");
    p->dieDrown = Clip("dieDrown");
    p->hitMarker = Clip("hitMarker");
    p->enterBulletTimeFx = Clip("enterBulletTimeFx");
    p->exitBulletTimeFx = Clip("exitBulletTimeFx");
    tune(*p);

    hero = GameObject::Instantiate(tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    player = hero->GetComponent<FPSPlayer>();
    reader = hero->GetComponent<InputControl>();
    ASSERT_NE(reader, nullptr);
    reader->set_enabled(false);
    movement = hero->GetComponent<MovementController>();
    inventory = hero->GetComponentInChildren<WeaponInventory>(true);
    camera = hero->GetComponentInChildren<CameraControl>(true);
    Frames(1);
  }
  void Build() {
    Build([](FPSPlayer&) {});
  }

  // How many times a clip of that name started playing since the last Clear.
  static int Played(const std::string& clip) {
    int n = 0;
    for (const AudioEvent& e : AudioService::Recorder()->Events())
      if (e.clip == clip && e.kind != AudioEvent::Kind::Stop) ++n;
    return n;
  }
  static void ClearSounds() { AudioService::Recorder()->ClearEvents(); }

  // The weapon in hand.
  WeaponBehavior* Weapon() { return inventory->Current(); }

  GameObject* hero = nullptr;
  FPSPlayer* player = nullptr;
  InputControl* reader = nullptr;
  MovementController* movement = nullptr;
  WeaponInventory* inventory = nullptr;
  CameraControl* camera = nullptr;
  GameObject* painOverlay = nullptr;
  GameObject* healthLabel = nullptr;
  GameObject* healthShadow = nullptr;
  HealthText* healthLabelValue = nullptr;
  HealthText* healthShadowValue = nullptr;
  ui::Image* bar = nullptr;
  ui::Text* percent = nullptr;
  GameObject* crosshair = nullptr;
  GameObject* hitmarker = nullptr;
  ui::Text* healthKits = nullptr;
  ui::Text* grenades = nullptr;
  ui::Button* autoFireBtn = nullptr;
  ui::Button* targetAssistBtn = nullptr;
  ui::Image* autoFireTick = nullptr;
  ui::Image* targetAssistTick = nullptr;
};

}  // namespace fw::test
