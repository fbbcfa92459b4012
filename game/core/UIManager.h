#pragma once
// UIManager: the hub of user-interface objects of a mission scene (one per mission
// scene; every field is scene data).
//
// When created it publishes itself in `Instance` (Awake, if no live instance exists);
// when it first runs (Start, once the whole scene exists) it shows every gift box,
// activates `environmentObject` and, when a sound manager exists, starts the
// gameplay music (LumoSoundManager::PlayBGMusic(SoundType::Gameplay)).
//
// Every field but environmentObject must be set in the scene (giftBoxes with one box
// or more and no empty entry): a scene without one does not load. A scene without an
// environment root skips activating it.
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class UIManager : public fw::Behaviour {
 public:
  static fw::Ref<UIManager> Instance;

  // The object holding the player's weapon inventory of the first-person kit.
  fw::Ref<fw::GameObject> playerWeapons;
  // The weapon-gift choice panel and its backdrop.
  fw::Ref<fw::GameObject> weaponGiftPanel;
  fw::Ref<fw::GameObject> weaponGiftPanelBG;
  // The scope overlay.
  fw::Ref<fw::GameObject> zoomImage;
  // The scene's gift-box objects.
  std::vector<fw::Ref<fw::GameObject>> giftBoxes;
  // The scene's environment root.
  fw::Ref<fw::GameObject> environmentObject;
  // The picture that flashes when something is picked up.
  fw::Ref<fw::GameObject> onPickupShow;

  void Awake() override;
  void Start() override;
  void Visit(fw::Archive& a) override;
  SceneFieldProblem CheckSceneFields() const override;
  static void RegisterMethods(fw::MethodTable& m);

  // Activates (true) or deactivates (false) every object of `giftBoxes`; entries
  // whose object is gone are skipped.
  void GiftBoxesState(bool status);
};
