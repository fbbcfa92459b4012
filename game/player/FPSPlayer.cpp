/*
 * Runs the player's health, hunger and thirst, death, pause, bullet time, aim zoom, crosshair and
 * use key for a mission. Start gathers the kit components and throws when a required one is
 * absent; until it has finished, the frame steps do nothing. Update then runs its steps in a fixed
 * order, because later ones read state set by earlier ones, such as the zoom delay, the reticle
 * colour and the use key's press time. Damage and healing meet in the hit points, where a value
 * below 1 counts as dead, and the crosshair is placed in LateUpdate.
 */
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/core/GameConfiguration.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/MissionEvents.h"
#include "game/core/SettingsKeys.h"
#include "game/core/UIManager.h"
#include "game/player/CharacterDamage.h"
#include "game/player/HealthText.h"
#include "game/player/SmoothMouseLook.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/TopBarWidget.h"
#include "kit/IWeaponEffects.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"
#include "kit/camera/CameraControl.h"
#include "kit/camera/Ironsights.h"
#include "kit/fades/LevelLoadFade.h"
#include "kit/fades/PainFade.h"
#include "kit/menu/KitMenu.h"
#include "kit/movement/MovementController.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/pivot/WeaponPivot.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponInventory.h"
#include "kit/world/WorldRecenter.h"
#include "packages/tween/Tween.h"

// Before the kit's movement, weapons and ironsights (they read `zoomed` and the
// bullet-time speed this frame), after the input readers.
FW_COMPONENT(FPSPlayer, fw::ExecutionOrder::kDefault - 10);

// Set in Awake, so other objects can reach the player before its Start has run.
fw::Ref<FPSPlayer> FPSPlayer::Instance;
// Raised by Die one second after the first death, and not again for the same component.
fw::Event<> FPSPlayer::OnPlayerDied;

namespace {

// Round half to even, as every readout of the HUD does.
float RoundEven(float v) { return std::nearbyint(v); }

// Lands exactly on the target once it is within `maxDelta`, so it can't overshoot: from 1.0 toward
// 0.3 in steps of 0.25 it gives 0.75, 0.5, then 0.3.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Touches the object only when its state would change. The HUD steps call this every frame, so an
// object that is already right isn't switched again; an empty reference is skipped.
void SetActive(const fw::Ref<fw::GameObject>& obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

// A whole number written without decimals; the buffer is a short string, so this
// does not reach the heap.
std::string WholeNumber(float v) {
  const long n = std::lround(v);
  return std::to_string(n == 0 ? 0L : n);
}

// The NPC's own hit points decide; an NPC without the game's damage component counts
// as alive until the kit reports it dead.
bool NpcAlive(const fw::NPCBrain& npc) {
  // Asks the same value that CharacterDamage lowers on a hit, so an NPC reads as dead here as soon
  // as its points reach 0.
  if (const auto* damage = npc.gameObject()->GetComponent<CharacterDamage>()) return damage->hitPoints > 0.0f;
  return !npc.IsDead();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Fields and registration
// ---------------------------------------------------------------------------------------

void FPSPlayer::Visit(fw::Archive& a) {
  // The quoted names are the keys under which the fields are stored, so renaming one means
  // changing the data that uses it. Besides settings, the list holds running state such as
  // `hitTime`, `zoomed` and `paused`.
  a("hitPoints", hitPoints);
  a("maximumHitPoints", maximumHitPoints);
  a("showHealth", showHealth);
  a("showHpUnderZero", showHpUnderZero);
  a("invulnerable", invulnerable);
  a("regenerateHealth", regenerateHealth);
  a("maxRegenHealth", maxRegenHealth);
  a("healthRegenDelay", healthRegenDelay);
  a("healthRegenRate", healthRegenRate);
  a("usePlayerHunger", usePlayerHunger);
  a("maxHungerPoints", maxHungerPoints);
  a("hungerInterval", hungerInterval);
  a("hungerPoints", hungerPoints);
  a("starveInterval", starveInterval);
  a("starveDmgAmt", starveDmgAmt);
  a("usePlayerThirst", usePlayerThirst);
  a("maxThirstPoints", maxThirstPoints);
  a("thirstInterval", thirstInterval);
  a("thirstPoints", thirstPoints);
  a("thirstDmgInterval", thirstDmgInterval);
  a("thirstDmgAmt", thirstDmgAmt);
  a("painScreenKickAmt", painScreenKickAmt);
  a("restarting", restarting);
  a("painLittle", painLittle);
  a("painBig", painBig);
  a("painDrown", painDrown);
  a("die", die);
  a("dieDrown", dieDrown);
  a("blockParticles", blockParticles);
  a("blockParticlesPos", blockParticlesPos);
  a("otherfx", otherfx);
  a("hitmarkfx", hitmarkfx);
  a("blockState", blockState);
  a("blockAngle", blockAngle);

  a("removePrefabRoot", removePrefabRoot);
  a("painFadeObj", painFadeObj);
  a("levelLoadFadeObj", levelLoadFadeObj);
  a("hudCanvasObj", hudCanvasObj);
  a("showHelpText", showHelpText);
  a("helpGuiObj", helpGuiObj);
  a("helpGuiObjShadow", helpGuiObjShadow);
  a("hungerUiObj", hungerUiObj);
  a("hungerUiObjShadow", hungerUiObjShadow);
  a("thirstUiObj", thirstUiObj);
  a("thirstUiObjShadow", thirstUiObjShadow);
  a("waveUiObj", waveUiObj);
  a("waveUiObjShadow", waveUiObjShadow);
  a("warmupUiObj", warmupUiObj);
  a("warmupUiObjShadow", warmupUiObjShadow);

  a("healthUiObj", healthUiObj);
  a("healthUiObjShadow", healthUiObjShadow);
  a("crosshairUiObj", crosshairUiObj);
  a("crosshairUiImage", crosshairUiImage);
  a("crosshairUiRect", crosshairUiRect);
  a("hitmarkerUiObj", hitmarkerUiObj);
  a("hitmarkerUiImage", hitmarkerUiImage);
  a("hitmarkerUiRect", hitmarkerUiRect);
  a("hitTime", hitTime);
  a("hitMarkerState", hitMarkerState);
  a("crosshairEnabled", crosshairEnabled);
  a("aimingReticle", aimingReticle);
  a("hitmarkerReticle", hitmarkerReticle);
  a("reticleColor", reticleColor);
  a("raycastCrosshair", raycastCrosshair);
  a("hitMarker", hitMarker);
  a("healthbar", healthbar);
  a("healthText", healthText);

  a("allowBulletTime", allowBulletTime);
  a("pauseHidesCursor", pauseHidesCursor);
  a("bulletTimeSpeed", bulletTimeSpeed);
  a("sloMoMoveSpeed", sloMoMoveSpeed);
  a("bulletTimeActive", bulletTimeActive);
  a("enterBulletTimeFx", enterBulletTimeFx);
  a("exitBulletTimeFx", exitBulletTimeFx);
  a("menuDisplayed", menuDisplayed);
  a("menuTime", menuTime);
  a("pauseTime", pauseTime);
  a("paused", paused);
  a("healthKit", healthKit);
  a("grenadesKit", grenadesKit);
  a("grenadeWeaponBehavior", grenadeWeaponBehavior);
  a("healthKitText", healthKitText);
  a("grenadesKitText", grenadesKitText);
  a("turnAutoFire", turnAutoFire);
  a("turnTargetAssist", turnTargetAssist);
  a("autoFireBtn", autoFireBtn);
  a("targetAssistBtn", targetAssistBtn);
  a("targetAssistTick", targetAssistTick);
  a("autoFireTick", autoFireTick);

  a("usePressTime", usePressTime);
  a("useReleaseTime", useReleaseTime);
  a("pressButtonUpState", pressButtonUpState);
  a("objToPickup", objToPickup);
  a("zoomed", zoomed);
  a("zoomStart", zoomStart);
  a("zoomEnd", zoomEnd);
  a("zoomStartState", zoomStartState);
  a("zoomEndState", zoomEndState);
  a("dzAiming", dzAiming);
  a("useSwapReticle", useSwapReticle);
  a("pickupReticle", pickupReticle);
  a("swapReticle", swapReticle);
  a("noPickupReticle", noPickupReticle);
  a("pickupTex", pickupTex);
  a("rayMask", rayMask);
  a("reachDistance", reachDistance);
  a("pickUpBtnState", pickUpBtnState);
  a("canBackstab", canBackstab);
  a("npcLayer", npcLayer);
  a("groundLayer", groundLayer);
}

// The strings are the message names by which these methods are called from outside. ApplyDamage
// itself sends "Die" by name, so that entry must stay in step with the method.
void FPSPlayer::RegisterMethods(fw::MethodTable& m) {
  m.Add("Die", &FPSPlayer::Die);
  m.Add("RestartMap", &FPSPlayer::RestartMap);
  m.Add("UpdateHitTime", &FPSPlayer::UpdateHitTime);
  m.Add("UpdateHunger", &FPSPlayer::UpdateHunger);
  m.Add("UpdateThirst", &FPSPlayer::UpdateThirst);
  m.Add("ActivateBulletTime", &FPSPlayer::ActivateBulletTime);
  m.Add("PickupGrenade", &FPSPlayer::PickupGrenade);
  m.Add("AutoFireToggle", &FPSPlayer::AutoFireToggle);
  m.Add("TargetAssistToggle", &FPSPlayer::TargetAssistToggle);
  m.Add("HideWeaponsGiftPanel", &FPSPlayer::HideWeaponsGiftPanel);
  m.Add("crosshairEnable", &FPSPlayer::crosshairEnable);
  m.Add("crosshairDisableOnly", &FPSPlayer::crosshairDisableOnly);
  m.Add("crosshairDisable", &FPSPlayer::crosshairDisable);
  m.Add("ApplyDamageEmerald", &FPSPlayer::ApplyDamageEmerald);
}

// ---------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------

void FPSPlayer::Awake() {
  // Done in Awake, ahead of Start, so the instance and the aim buttons don't depend on the
  // component lookups that may throw there.
  Instance = this;
  SetUpAimButtons();
}

// Each handler is removed before it is added, so enabling twice can't make one event call the
// player twice. The handlers capture `this`, which is why OnDisable has to remove the same three.
void FPSPlayer::OnEnable() {
  PausePopupWidget::OnResumeButtonClicked.Remove(this);
  PausePopupWidget::OnResumeButtonClicked.Add(this, [this] { Resume(); });
  fw::Application::OnApplicationPause.Remove(this);
  fw::Application::OnApplicationPause.Add(this, [this](bool pausedNow) { PauseFromApplication(pausedNow); });
  MissionEvents::OnPlayerWon.Remove(this);
  // Once the mission is won, PauseStep, PauseFromApplication and Resume do nothing more, so time
  // stays under the control of whatever handles the end of the mission.
  MissionEvents::OnPlayerWon.Add(this, [this](int, int, float, bool) { missionEnded_ = true; });
  pauseHidesCursor = true;
}

void FPSPlayer::OnDisable() {
  PausePopupWidget::OnResumeButtonClicked.Remove(this);
  fw::Application::OnApplicationPause.Remove(this);
  MissionEvents::OnPlayerWon.Remove(this);
}

// Throws and so doesn't return. The checks in Start rely on this: the line after a call to Missing
// uses the pointer without testing it again.
void FPSPlayer::Missing(const std::string& what) const {
  const fw::Scene* scene = gameObject()->scene();
  throw fw::DataError(scene ? scene->name() : std::string("the scene"), "/" + gameObject()->Path(),
                      "the player object \"" + gameObject()->Path() + "\" to have " + what);
}

void FPSPlayer::Start() {
  // 1. The menu's coin bar has no place in a mission.
  if (TopBarWidget::Instance) TopBarWidget::Instance->Hide();

  // 2. Kit counts; a negative stored count is read as none.
  healthKit = std::max(0, SettingsKeys::HealthKit.Get());
  grenadesKit = std::max(0, SettingsKeys::GrenadesKit.Get());
  if (healthKitText) healthKitText->set_text(std::to_string(healthKit));
  if (grenadesKitText) grenadesKitText->set_text(std::to_string(grenadesKit));

  // 3. The prefab's wrapper object, when the player was placed inside one.
  if (removePrefabRoot && transform()->parent()) {
    // The children are moved out before the wrapper is destroyed, because the player is one of
    // them and would go with it. Taking child 0 each time works since every move shortens the
    // list.
    fw::GameObject* root = transform()->parent()->gameObject();
    while (root->transform()->childCount() > 0) root->transform()->GetChild(0)->SetParent(nullptr, true);
    fw::Object::Destroy(root);
  }

  // 4. The kit parts of the player.
  camera_ = GetComponentInChildren<fw::Camera>(true);
  // The camera comes first because the mouse look, the camera control, the weapon object and the
  // pivot are all looked up from it.
  if (!camera_) Missing("a Camera below it (the main camera)");
  cameraTransform_ = camera_->transform();
  ironsights_ = GetComponent<fw::Ironsights>();
  if (!ironsights_) Missing("an Ironsights component");
  input_ = GetComponent<fw::KitInput>();
  if (!input_) Missing("an input reader (a KitInput component such as InputControl)");
  movement_ = GetComponent<fw::MovementController>();
  if (!movement_) Missing("a MovementController component");
  recenter_ = GetComponent<fw::WorldRecenter>();
  // Climbs from the camera's parent to the root and stops at the nearest mouse look. The same
  // object is kept a second time as a Behaviour, which gives access to its transform; that second
  // pointer is null if the mouse look is no Behaviour, and its users check for this.
  for (fw::Transform* t = cameraTransform_->parent(); t && !mouseLook_; t = t->parent()) {
    mouseLook_ = t->gameObject()->GetComponent<fw::MouseLookState>();
    if (mouseLook_) mouseLookComponent_ = dynamic_cast<fw::Behaviour*>(mouseLook_);
  }
  if (!mouseLook_) Missing("a mouse look (MouseLookState) on the camera's parent");
  cameraControl_ = camera_->gameObject()->GetComponent<fw::CameraControl>();
  if (!cameraControl_) Missing("a CameraControl component on its camera");
  weaponObj_ = cameraControl_->weaponObject ? cameraControl_->weaponObject.Get() : nullptr;
  // The object named by the camera control counts only if it carries an inventory. Otherwise the
  // first inventory below the camera is used, inactive objects included.
  if (!weaponObj_ || !weaponObj_->GetComponent<fw::WeaponInventory>()) {
    auto* inv = camera_->gameObject()->GetComponentInChildren<fw::WeaponInventory>(true);
    weaponObj_ = inv ? inv->gameObject() : nullptr;
  }
  if (!weaponObj_) Missing("a WeaponInventory below its camera (the weapon object)");
  inventory_ = weaponObj_->GetComponent<fw::WeaponInventory>();
  weaponEffects_ = weaponObj_->GetComponent<fw::IWeaponEffects>();
  // The pivot is optional. Without one, ReticleAlpha ignores dead-zone aiming and PlaceCrosshair
  // aims along the camera instead.
  pivot_ = camera_->gameObject()->GetComponentInChildren<fw::WeaponPivot>(true);
  painFade_ = GetComponent<fw::PainFade>();
  if (!painFade_) Missing("a PainFade component");
  levelLoadFade_ = GetComponent<fw::LevelLoadFade>();
  if (!levelLoadFade_) Missing("a LevelLoadFade component");

  // 5. The pain overlay: its image and colour.
  if (painFadeObj) {
    painFadeObj->SetActive(true);
    if (auto* img = painFadeObj->GetComponent<fw::ui::Image>()) {
      painFade_->painImage = fw::Ref<fw::ui::Image>(img);
      // The image's own colour becomes the base for later flashes; ApplyDamage varies a copy and
      // leaves this one as it is.
      PainColor = img->color;
    }
    // Left inactive until a hit; PainFlash switches it on again before it starts the fade.
    painFadeObj->SetActive(false);
  } else if (painFade_->painImage) {
    PainColor = painFade_->painImage->color;
  }

  // 6. The kit's main menu and the HUD.
  if (cameraTransform_->parent()) mainMenu_ = cameraTransform_->parent()->gameObject()->GetComponent<fw::KitMenu>();
  menuDisplayed = false;
  SetActive(hudCanvasObj, true);

  // 7. The scene's NPC registry.
  npcManagerObj_ = fw::Ref<fw::GameObject>(fw::GameObject::Find(fw::NPCRegistry::kObjectName));
  // The registry is required. ReachTargetingStep uses it to send following NPCs to a point on the
  // ground.
  npcRegistry_ = fw::Ref<fw::NPCRegistry>(npcManagerObj_ ? npcManagerObj_->GetComponent<fw::NPCRegistry>() : nullptr);
  if (!npcRegistry_) {
    const fw::Scene* scene = gameObject()->scene();
    throw fw::DataError(scene ? scene->name() : std::string("the scene"), "/NPC Manager",
                        "an object named \"NPC Manager\" with an NPCRegistry component (the player \"" +
                            gameObject()->Path() + "\" needs it)");
  }

  // 8. Two two-dimensional audio sources: effects, then the hit-marker click.
  {
    auto sources = gameObject()->GetComponents<fw::AudioSource>();
    if (sources.size() < 2) Missing("two AudioSource components (effects and hit marker)");
    // The order of the two components on the object decides their roles: the first plays effects
    // and pain, the second the hit-marker click. Swapping them in the data swaps the sounds'
    // sources.
    otherfx = fw::Ref<fw::AudioSource>(sources[0]);
    hitmarkfx = fw::Ref<fw::AudioSource>(sources[1]);
    otherfx->spatialBlend = 0.0f;
    hitmarkfx->spatialBlend = 0.0f;
  }

  // 9. Time.
  fw::Time::set_timeScale(1.0f);
  // Kept as the base for bullet time, which sets the physics step to this value times the time
  // scale.
  initialFixedTime = fw::Time::fixedDeltaTime();
  usePressTime = 0.0f;
  // A release far in the past makes the very first press look late, so it can't pass the
  // quick-press test in ReachTargetingStep: a press at 1.0 gives 1.0 - (-8.0) = 9.0, not below
  // 0.4. The item is taken after the key is let go.
  useReleaseTime = -8.0f;

  // 10. What the player and the pickups walk through.
  fw::Physics::IgnoreLayerCollision(11, 12);
  fw::Physics::IgnoreLayerCollision(12, 12);
  fw::Physics::IgnoreLayerCollision(8, 2);
  fw::Physics::IgnoreLayerCollision(8, 13);
  fw::Physics::IgnoreLayerCollision(8, 12);
  fw::Physics::IgnoreLayerCollision(8, 11);
  fw::Physics::IgnoreLayerCollision(8, 10);

  // 11. The level fades in from black.
  if (levelLoadFadeObj)
    if (auto* img = levelLoadFadeObj->GetComponent<fw::ui::Image>())
      levelLoadFade_->fadeImage = fw::Ref<fw::ui::Image>(img);
  levelLoadFade_->FadeIn(1.5f);

  // 12. Help.
  ShowPair(helpGuiObj, helpGuiObjShadow, showHelpText);

  // 13. Crosshair, hit marker, health.
  SetUpHud();
  if (!showHealth) SetActive(healthUiObj, false);

  // 14. Hunger and thirst.
  WriteMeter(hungerUiObj, hungerUiObjShadow, hungerPoints);
  WriteMeter(thirstUiObj, thirstUiObjShadow, thirstPoints);
  if (!usePlayerHunger) ShowPair(hungerUiObj, hungerUiObjShadow, false);
  if (!usePlayerThirst) ShowPair(thirstUiObj, thirstUiObjShadow, false);

  // 15. Wave labels only in the kit's wave mode.
  const bool waves = SettingsKeys::GameType.Get() == 2;
  ShowPair(waveUiObj, waveUiObjShadow, waves);
  ShowPair(warmupUiObj, warmupUiObjShadow, waves);

  // 16. The mission is ready.
  if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
  // Set last on purpose. If a lookup above throws, this stays false, and Update and LateUpdate
  // return before they use the missing parts.
  started_ = true;
}

// ---------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------

void FPSPlayer::Update() {
  if (!started_) return;
  // Copied first, since the crosshair steps below and PlaceCrosshair read the copy rather than the
  // mouse look.
  dzAiming = mouseLook_->dzAiming;
  KitMenuStep();                        // 1
  PauseStep();                          // 2
  if (allowBulletTime) BulletTimeStep();// 3
  // Must come before ZoomStateStep, which compares press times with the delay chosen here.
  ZoomDelayStep();                      // 4
  RegenerationStep();                   // 5
  HungerStep();                         // 6
  ThirstStep();                         // 7
  ZoomStateStep();                      // 8
  // Comes after ZoomStateStep so that a prone player's zoom is ended in the same frame, and before
  // CrosshairVisibility, which reads the zoom's stop time.
  ProneStep();                          // 9
  UpdateHitmarker();                    // 10
  CrosshairVisibility();                // 11
  // Only works out the alpha; UpdateReticle, called from ReachTargetingStep below, writes it to
  // the image.
  ReticleAlpha();                       // 12
  UseTrackingStep();                    // 13
  ReachTargetingStep();                 // 14
  // Has to be last. In the next frame it tells whether the use key was up at the end of this one,
  // which limits a held key to one action: true in the frame of the press, false from the frame
  // after.
  pickUpBtnState = !input_->useHold;    // 15
}

void FPSPlayer::LateUpdate() {
  if (!started_) return;
  // Placed late because this component updates before the kit's movement and weapons; in Update
  // the camera and the weapon's look direction would still be last frame's.
  PlaceCrosshair();
}

// Null without an inventory or a current weapon, so callers test the result.
fw::WeaponBehavior* FPSPlayer::WeaponBehaviorComponent() const { return inventory_ ? inventory_->Current() : nullptr; }

bool FPSPlayer::FirstPerson() const { return !cameraControl_ || !cameraControl_->thirdPerson; }

// ---------------------------------------------------------------------------------------
// Damage, healing, meters, death
// ---------------------------------------------------------------------------------------

void FPSPlayer::ApplyDamage(float damage, fw::Transform* attacker, bool isMeleeAttack) {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::PlayerHurt);
  // Below 1 is dead even if a fraction is left, such as 0.4. Further hits end here and can't
  // trigger Die again; the hurt sound above still plays.
  if (hitPoints < 1.0f) {
    if (!showHpUnderZero) hitPoints = 0.0f;
    return;
  }
  const float now = fw::Time::time();
  fw::WeaponBehavior* weapon = WeaponBehaviorComponent();

  // Block: a raised blocking weapon facing the attacker takes part of the hit.
  if (attacker && weapon && weapon->zoomIsBlock && weapon->blockDefenseAmt > 0 && zoomed &&
      (!weapon->onlyBlockMelee || isMeleeAttack) && now > weapon->shootStartTime + weapon->fireRate) {
    const glm::vec3 toAttacker = attacker->position() - transform()->position();
    const fw::Transform* facing = mouseLookComponent_ ? mouseLookComponent_->transform() : transform();
    glm::vec3 forward = facing->forward();
    // Flattened so that looking up or down doesn't weaken the block. Looking straight up or down
    // leaves almost no length to normalise, and then the body's own forward is used.
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : transform()->forward();
    // This is a cosine, not an angle in degrees: 1 is straight ahead, 0 is to the side, negative
    // is behind. With a coverage of 0.5, attackers within 60 degrees of the view are blocked. An
    // attacker at the player's own position counts as straight ahead.
    blockAngle = glm::length(toAttacker) > 1e-6f ? glm::dot(glm::normalize(toAttacker), forward) : 1.0f;
    if (blockAngle > weapon->blockCoverage) {
      if (weapon->data && weapon->data->blockSound && otherfx) {
        otherfx->clip = weapon->data->blockSound;
        otherfx->PlayOneShot(otherfx->clip, 1.0f);
      }
      BlockEffect();
      // For the rest of this call the flag suppresses the red flash and the normal pain sounds and
      // selects the small camera kick.
      blockState = true;
      // The share that is blocked comes off here: with a defence of 0.75 a hit of 40 goes on as
      // 10.
      damage = (1.0f - weapon->blockDefenseAmt) * damage;
    }
  }

  // Restarts the wait before regeneration, even when the hit was blocked or the player is
  // invulnerable.
  timeLastDamaged = now;
  // Invulnerability only spares the hit points; the flash, the sounds and the kick below still
  // follow.
  if (!invulnerable) hitPoints -= damage;
  RefreshHealthDisplay();

  if (!blockState) {
    painFadeColor = PainColor;
    // Adds at most 0.1 to the alpha of a fresh copy, so hits differ a little but the flashes don't
    // grow stronger from one to the next.
    painFadeColor.a += fw::Random::value() * 0.1f;
    PainFlash(painFadeColor);
  }

  // Pain sounds, at most one per half second or so.
  if (movement_ && movement_->holdingBreath) {
    // `gotHitTimer` is the earliest time for the next pain sound, shared with the branch below so
    // the two kinds can't overlap in quick succession.
    if (now > gotHitTimer && painDrown && otherfx) {
      otherfx->PlayOneShot(painDrown, 1.0f);
      gotHitTimer = now + fw::Random::Range(0.5f, 0.75f);
    }
  } else if (!blockState) {
    if (now > gotHitTimer && painBig && painLittle && otherfx) {
      // Read as (damage > 30 or hit points < 40) ? big : little. The hit points are already
      // reduced: a hit of 10 that takes 45 down to 35 plays the big sound, while the same hit from
      // 100 plays the little one.
      otherfx->PlayOneShot(damage > 30.0f || hitPoints < 40.0f ? painBig : painLittle, 1.0f);
      gotHitTimer = now + fw::Random::Range(0.5f, 0.75f);
    }
  }

  if (FirstPerson()) CameraKick(damage);

  if (weapon && weapon->zoomIsBlock) {
    // With `hitCancelsBlock` the weapon drops and `blockState` stays set after a blocked hit;
    // ZoomStateStep then refuses a new zoom until the button is released. Otherwise the flag is
    // cleared at once and the weapon stays raised for the next hit.
    if (weapon->hitCancelsBlock)
      zoomed = false;
    else
      blockState = false;
  }

  if (hitPoints < 1.0f) {
    if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::PlayerDie);
    // Sent as a message rather than called, so it goes through the method table, where Die is
    // registered under this name.
    gameObject()->SendMessage("Die");
  }
}

// Takes the arguments by position: damage, attacker, melee. A missing entry or one of another type
// keeps its default, because the pointer form of any_cast returns null instead of throwing. An int
// as damage therefore counts as 0.
void FPSPlayer::ApplyDamageEmerald(const std::vector<std::any>& DamageArray) {
  float damage = 0.0f;
  fw::Transform* attacker = nullptr;
  bool melee = false;
  if (DamageArray.size() > 0)
    if (const float* d = std::any_cast<float>(&DamageArray[0])) damage = *d;
  if (DamageArray.size() > 1)
    if (fw::Transform* const* t = std::any_cast<fw::Transform*>(&DamageArray[1])) attacker = *t;
  if (DamageArray.size() > 2)
    if (const bool* m = std::any_cast<bool>(&DamageArray[2])) melee = *m;
  ApplyDamage(damage, attacker, melee);
}

// Moves one shared effect object to the block's position before emitting: in front of the body and
// half a unit up in third person, in front of the camera in first person.
void FPSPlayer::BlockEffect() {
  if (!blockParticles) return;
  fw::Transform* fx = blockParticles->transform();
  const glm::vec3 camForward = cameraTransform_ ? cameraTransform_->forward() : transform()->forward();
  if (!FirstPerson()) {
    fx->set_position(transform()->position() + camForward * blockParticlesPos + transform()->up() * 0.5f);
  } else {
    const float extra = cameraControl_ ? cameraControl_->zoomDistance + cameraControl_->currentDistance : 0.0f;
    fx->set_position(cameraTransform_->position() + camForward * (blockParticlesPos + extra));
  }
  // Each direct child with a particle system emits one burst whose size is its emission rate
  // rounded to a whole number, so a rate of 12.6 gives 13 particles.
  for (fw::Transform* child : fx->children())
    if (auto* ps = child->gameObject()->GetComponent<fw::ParticleSystem>())
      ps->Emit(static_cast<int>(std::lround(ps->emissionRate)));
}

// Start leaves the overlay inactive, so it is activated before the fade begins. Without an overlay
// object, the image already set on the fade component is used.
void FPSPlayer::PainFlash(const glm::vec4& color) {
  if (!painFade_) return;
  if (painFadeObj)
    painFadeObj->SetActive(true);
  else if (painFade_->painImage)
    painFade_->painImage->gameObject()->SetActive(true);
  painFade_->FadeIn(color, 0.75f);
}

// The kick goes through the kit camera's kick, which eases back by itself: the same
// offset the camera would get from turning its local rotation toward the kick target
// by the blend factor, without leaving the view off the aim afterwards.
void FPSPlayer::CameraKick(float damage) {
  auto draw = [] {
    // Small draws are pushed outward so a kick is noticeable: 20 becomes 50 and -7 becomes -50. An
    // exact 0 stays 0 and leaves that axis still.
    int v = fw::Random::Range(-100, 101);
    if (v > 0 && v < 50) v = 50;
    if (v < 0 && v > -50) v = -50;
    return static_cast<float>(v);
  };
  const float x = draw();
  const float y = draw();
  fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
  // The strength grows with the damage up to a cap of 0.15. With a `painScreenKickAmt` of 20, a
  // hit of 10 gives 10 / 200 = 0.05 and a hit of 40 gives 0.2, cut to 0.15. Zooming with a weapon
  // that doesn't block divides it by 3 before the cap.
  float factor = blockState ? 0.025f : damage / (painScreenKickAmt * 10.0f);
  if (!blockState && zoomed && weapon && !weapon->zoomIsBlock) factor /= 3.0f;
  factor = std::clamp(factor, 0.0f, 0.15f);
  if (!cameraControl_ || factor <= 0.0f) return;
  // Euler offset toward (-x, -y): Kick(pitch, yaw) adds (-pitch, yaw).
  cameraControl_->Kick(factor * x, -factor * y);
}

// Changes the hit points by `healAmt`. A dead player can't be healed, and a sum above the maximum
// is cut: 95 + 10 of 100 gives 100. A negative amount is a normal hit through ApplyDamage, unless
// it comes from hunger or thirst; then it is simply added, without block, kick or pain sound, and
// the caller must check for death.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
  if (hitPoints < 1.0f) return;
  if (hitPoints + healAmt > maximumHitPoints) {
    hitPoints = maximumHitPoints;
  } else if (healAmt < 0.0f && !isHungryThirsty) {
    ApplyDamage(-healAmt, nullptr, false);
  } else {
    hitPoints += healAmt;
  }
  RefreshHealthDisplay();
}

// Each new hit pushes `timeLastDamaged` forward, so healing starts only after `healthRegenDelay`
// seconds without damage. The rate is per second of game time, and going through HealPlayer keeps
// a dead player from recovering.
void FPSPlayer::RegenerationStep() {
  if (regenerateHealth && hitPoints < maxRegenHealth && fw::Time::time() > timeLastDamaged + healthRegenDelay)
    HealPlayer(healthRegenRate * fw::Time::deltaTime(), false);
}

void FPSPlayer::ShowPair(const fw::Ref<fw::GameObject>& a, const fw::Ref<fw::GameObject>& b, bool show) {
  SetActive(a, show);
  SetActive(b, show);
}

void FPSPlayer::WriteMeter(const fw::Ref<fw::GameObject>& label, const fw::Ref<fw::GameObject>& shadow, float value) {
  // Rounds to the even neighbour on a tie, so 62.5 shows as 62. The colour test further down uses
  // the unrounded value.
  const float shown = RoundEven(value);
  for (const fw::Ref<fw::GameObject>* obj : {&label, &shadow}) {
    if (!*obj) continue;
    if (auto* ht = (*obj)->GetComponent<::HealthText>()) ht->healthGui = shown;
    if (auto* text = (*obj)->GetComponent<fw::ui::Text>()) text->set_text(WholeNumber(shown));
  }
  if (!label) return;
  if (auto* text = label->GetComponent<fw::ui::Text>()) {
    const auto* ht = label->GetComponent<::HealthText>();
    // High is bad for these meters: up to 65 the label has its normal colour, above 65 it is
    // yellow and above 85 red. The shadow label keeps its own colour throughout.
    if (value <= 65.0f)
      text->color = ht ? ht->textColor : text->color;
    else if (value <= 85.0f)
      text->color = kYellow;
    else
      text->color = kRed;
  }
}

void FPSPlayer::UpdateHunger(float hungerAmt) {
  if (hitPoints < 1.0f) return;
  // Held between 0 and the maximum: with a maximum of 100, 98 + 5 gives 100, and a meal of -30 at
  // 10 gives 0.
  hungerPoints = std::max(0.0f, std::min(maxHungerPoints, hungerPoints + hungerAmt));
  WriteMeter(hungerUiObj, hungerUiObjShadow, hungerPoints);
  SetBarAndPercentage();
  // Any change restarts the interval, so eating also postpones the next hunger point.
  lastHungerTime = fw::Time::time();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
  if (hitPoints < 1.0f) return;
  thirstPoints = std::max(0.0f, std::min(maxThirstPoints, thirstPoints + thirstAmt));
  WriteMeter(thirstUiObj, thirstUiObjShadow, thirstPoints);
  lastThirstTime = fw::Time::time();
}

void FPSPlayer::HungerStep() {
  if (!usePlayerHunger) {
    // Runs every frame, so switching hunger off during play hides the labels as well.
    if (hungerUiObj) ShowPair(hungerUiObj, hungerUiObjShadow, false);
    return;
  }
  ShowPair(hungerUiObj, hungerUiObjShadow, true);
  const float now = fw::Time::time();
  if (now > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
  // The exact comparison works because UpdateHunger clamps to the maximum itself. At a full meter,
  // health is taken once per `starveInterval`.
  if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval && hitPoints > 0.0f) {
    // The amount is added to the hit points, so a negative value is what costs health: -5 takes 60
    // down to 55. HealPlayer doesn't raise death on this path, hence the check after the flash.
    HealPlayer(starveDmgAmt, true);
    PainFlash(PainColor);
    if (hitPoints < 1.0f) gameObject()->SendMessage("Die");
    // Counts as damage for the regeneration delay, so starving also holds back healing.
    timeLastDamaged = now;
    lastStarveTime = now;
  }
}

void FPSPlayer::ThirstStep() {
  // Works like HungerStep, with its own meter, intervals and timers, so the two can take health
  // independently.
  if (!usePlayerThirst) {
    if (thirstUiObj) ShowPair(thirstUiObj, thirstUiObjShadow, false);
    return;
  }
  ShowPair(thirstUiObj, thirstUiObjShadow, true);
  const float now = fw::Time::time();
  if (now > lastThirstTime + thirstInterval) UpdateThirst(1.0f);
  if (thirstPoints == maxThirstPoints && now > lastThirstDmgTime + thirstDmgInterval && hitPoints > 0.0f) {
    HealPlayer(thirstDmgAmt, true);
    PainFlash(PainColor);
    if (hitPoints < 1.0f) Die();
    timeLastDamaged = now;
    lastThirstDmgTime = now;
  }
}

void FPSPlayer::Die() {
  // BulletTimeStep then eases time back to normal speed, where bullet time is allowed.
  bulletTimeActive = false;
  if (otherfx) {
    const fw::AudioClipPtr& clip = movement_ && movement_->drowning ? dieDrown : die;
    if (clip) otherfx->PlayOneShot(clip, 1.0f);
  }
  if (movement_) {
    // Clears the movement input and the sprint so the body doesn't keep running after death.
    movement_->inputX = 0.0f;
    movement_->inputY = 0.0f;
    movement_->cancelSprint = true;
  }
  if (levelLoadFade_) levelLoadFade_->StopAllCoroutines();
  // Death is one-way within a scene: the event goes out once.
  if (deathAnnounced_) return;
  // Set before the delayed call, so a second Die within that second can't queue another event. The
  // mission counts as ended only when the call runs, and from then on the pause steps do nothing.
  deathAnnounced_ = true;
  fw::Tween::DelayedCall(this, 1.0f, [this] {
    missionEnded_ = true;
    if (OnPlayerDied.Count() > 0) OnPlayerDied.Invoke();
  });
}

void FPSPlayer::RestartMap() {
  // Normal speed comes first because the player may restart from a pause or from bullet time.
  // `restarting` then keeps BulletTimeStep from changing the time scale during the fade.
  fw::Time::set_timeScale(1.0f);
  if (levelLoadFade_) {
    levelLoadFade_->StopAllCoroutines();
    levelLoadFade_->FadeAndLoadLevel(1.2f);
  }
  restarting = true;
  if (movement_) {
    movement_->inputX = 0.0f;
    movement_->inputY = 0.0f;
    movement_->cancelSprint = true;
  }
  if (fw::WeaponBehavior* weapon = WeaponBehaviorComponent()) {
    // Cancels a pull in progress and stops the shooting state, so the weapon doesn't act during
    // the fade.
    weapon->CancelPull();
    weapon->shooting = false;
  }
}

// ---------------------------------------------------------------------------------------
// HUD feedback
// ---------------------------------------------------------------------------------------

void FPSPlayer::SetBarAndPercentage() {
  // A maximum of 0 is skipped to avoid dividing by it. 45 of 150 points fill the bar to 0.3 and
  // show as 30.
  if (healthbar && maximumHitPoints != 0.0f) healthbar->set_fillAmount(hitPoints / maximumHitPoints);
  if (healthText && maximumHitPoints != 0.0f)
    healthText->set_text(WholeNumber(RoundEven(hitPoints / maximumHitPoints * 100.0f)));
}

void FPSPlayer::RefreshHealthDisplay() {
  const float shown = RoundEven(hitPoints);
  if (HealthText) HealthText->healthGui = shown;
  if (HealthText2) HealthText2->healthGui = shown;
  SetBarAndPercentage();
  if (healthUiText) {
    // Compares the exact points while the label shows them rounded: 40.4 is displayed as 40 but
    // keeps the normal colour, and 40.0 turns yellow.
    if (hitPoints <= 25.0f)
      healthUiText->color = kRed;
    else if (hitPoints <= 40.0f)
      healthUiText->color = kYellow;
    else if (HealthText)
      healthUiText->color = HealthText->textColor;
  }
}

void FPSPlayer::SetUpHud() {
  if (crosshairUiObj) {
    crosshairUiImage = fw::Ref<fw::ui::Image>(crosshairUiObj->GetComponent<fw::ui::Image>());
    crosshairUiRect = fw::Ref<fw::ui::RectTransform>(crosshairUiObj->GetComponent<fw::ui::RectTransform>());
    if (crosshairUiImage && !aimingReticle.empty()) crosshairUiImage->sprite = aimingReticle;
  }
  if (hitmarkerUiObj) {
    hitmarkerUiImage = fw::Ref<fw::ui::Image>(hitmarkerUiObj->GetComponent<fw::ui::Image>());
    hitmarkerUiRect = fw::Ref<fw::ui::RectTransform>(hitmarkerUiObj->GetComponent<fw::ui::RectTransform>());
    if (hitmarkerUiImage) {
      if (!hitmarkerReticle.empty()) hitmarkerUiImage->sprite = hitmarkerReticle;
      hitmarkerUiImage->set_enabled(false);
    }
  }
  pickupReticleColor.a = 0.95f;
  // Read before the branch below may overwrite the image's colour; this alpha is what ReticleAlpha
  // returns to.
  if (crosshairUiImage) initialReticleColor = crosshairUiImage->color;
  if (crosshairEnabled) {
    reticleColor.a = initialReticleColor.a;
    if (hitmarkerUiImage) hitmarkerUiImage->color = hitmarkerColor;
  } else {
    // Alpha 0 hides the images without disabling their objects, and ReticleAlpha keeps it at 0 in
    // later frames.
    reticleColor.a = 0.0f;
    if (crosshairUiImage) crosshairUiImage->color = reticleColor;
    if (hitmarkerUiImage) hitmarkerUiImage->color = reticleColor;
  }

  HealthText = fw::Ref<::HealthText>(healthUiObj ? healthUiObj->GetComponent<::HealthText>() : nullptr);
  HealthText2 = fw::Ref<::HealthText>(healthUiObjShadow ? healthUiObjShadow->GetComponent<::HealthText>() : nullptr);
  if (HealthText) HealthText->healthGui = hitPoints;
  if (HealthText2) HealthText2->healthGui = hitPoints;
  healthUiText = fw::Ref<fw::ui::Text>(healthUiObj ? healthUiObj->GetComponent<fw::ui::Text>() : nullptr);
  SetBarAndPercentage();
}

// Marks a new hit. Clearing the state lets UpdateHitmarker click again for each hit, even while
// the marker of the previous one is still visible.
void FPSPlayer::UpdateHitTime() {
  hitTime = fw::Time::time();
  hitMarkerState = false;
}

void FPSPlayer::UpdateHitmarker() {
  // The marker lasts 0.3 s from the latest hit: one at 10.0 shows until 10.3, and another at 10.2
  // extends that to 10.5. Melee weapons show no marker and play no click.
  if (fw::Time::time() < hitTime + 0.3f) {
    const fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
    const bool melee = weapon && (weapon->meleeSwingDelay != 0.0f || weapon->meleeActive);
    if (!hitMarkerState && !melee) {
      if (hitmarkerUiImage) hitmarkerUiImage->set_enabled(true);
      if (hitMarker && hitmarkfx) hitmarkfx->PlayOneShot(hitMarker, 1.0f);
      hitMarkerState = true;
    }
  } else {
    hitMarkerState = false;
    if (hitmarkerUiImage && hitmarkerUiImage->enabled()) hitmarkerUiImage->set_enabled(false);
  }
}

void FPSPlayer::CrosshairVisibility() {
  const fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
  const bool thirdPerson = !FirstPerson();
  const bool zoomCrosshair = weapon && weapon->data && weapon->data->showZoomCrosshair;
  // Third person may always show the crosshair. In first person it needs no reload in progress and
  // one of three things: no zoom, dead-zone aiming with a weapon that doesn't block, or a weapon
  // that asks for a crosshair when zoomed.
  const bool mayShow =
      thirdPerson || (!ironsights_->reloading &&
                      (!zoomed || (dzAiming && weapon && !weapon->zoomIsBlock) || zoomCrosshair));
  const float now = fw::Time::time();
  if (mayShow) {
    const bool reloaded = !weapon || weapon->bulletsPerClip == weapon->bulletsToReload ||
                          now > weapon->reloadStartTime + weapon->reloadTime;
    // Waits 0.2 s after the zoom's end, as recorded by ProneStep, before the crosshair returns.
    // `crosshairVisibleState` makes the image change only at the switch, not every frame.
    if (reloaded && now - zoomStopTime > 0.2f && !crosshairVisibleState) {
      if (crosshairUiImage) crosshairUiImage->set_enabled(true);
      crosshairVisibleState = true;
    }
  } else if (weapon && (weapon->meleeSwingDelay == 0.0f || weapon->zoomIsBlock) && !weapon->unarmed &&
             crosshairVisibleState) {
    if (crosshairUiImage) crosshairUiImage->set_enabled(false);
    crosshairVisibleState = false;
  }
}

// The kit's pivot has one dead-zone mode (the mouse look's dzAiming); it has no
// separate dead-zone looking or sway-leading modes, so those rows never apply.
void FPSPlayer::ReticleAlpha() {
  if (!crosshairEnabled)
    reticleColor.a = 0.0f;
  else if (dzAiming && pivot_)
    reticleColor.a = !FirstPerson() ? initialReticleColor.a : (zoomed ? 1.0f : 0.0f);
  else
    reticleColor.a = initialReticleColor.a;
}

// True shows the aiming reticle, false the picture in `pickupTex`. `crosshairTextureState`
// remembers that the use picture is up, so ReachTargetingStep knows when it has to switch back.
void FPSPlayer::UpdateReticle(bool reticleType) {
  if (reticleType) {
    if (crosshairUiImage) {
      if (crosshairUiImage->sprite != aimingReticle) crosshairUiImage->sprite = aimingReticle;
      crosshairUiImage->color = reticleColor;
    }
    crosshairTextureState = false;
  } else {
    if (crosshairUiImage) {
      if (crosshairUiImage->sprite != pickupTex) crosshairUiImage->sprite = pickupTex;
      crosshairUiImage->color = pickupReticleColor;
    }
    crosshairTextureState = true;
  }
}

void FPSPlayer::crosshairEnable() {
  SetActive(crosshairUiObj, true);
  fw::Log::Info("crosshair enabled");
}

void FPSPlayer::crosshairDisableOnly() {
  SetActive(crosshairUiObj, false);
  fw::Log::Info("crosshair disabled only");
}

// Flips the crosshair object: an active one is hidden, an inactive one is shown again. Code that
// must end with it hidden, whatever its state, calls crosshairDisableOnly.
void FPSPlayer::crosshairDisable() {
  if (!crosshairUiObj) return;
  if (crosshairUiObj->activeSelf()) {
    crosshairUiObj->SetActive(false);
    fw::Log::Info("crosshair disabled");
  } else {
    crosshairUiObj->SetActive(true);
    fw::Log::Info("crosshair enabled");
  }
}

void FPSPlayer::PlaceCrosshair() {
  const fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
  // The centre of the screen, used when neither dead-zone aiming nor the raycast crosshair is on,
  // or when the player has no weapon in hand.
  glm::vec3 pos(0.5f, 0.5f, 0.0f);
  if ((dzAiming || raycastCrosshair) && weapon && !weapon->unarmed) {
    const glm::vec3 from = cameraTransform_->position();
    // The crosshair goes where the weapon's line meets something within 100 units, so it marks the
    // real point of aim. With no hit, a point 200 units ahead of the weapon stands for the
    // distance.
    if (fw::Physics::Raycast(from, weapon->weaponLookDirection, &hit, 100.0f, rayMask)) {
      pos = camera_->WorldToViewportPoint(hit.point);
    } else {
      hit = fw::RaycastHit{};
      const glm::vec3 ahead = pivot_ ? pivot_->transform()->forward() : cameraTransform_->forward();
      pos = camera_->WorldToViewportPoint(weapon->transform()->position() + ahead * 200.0f);
    }
  }
  camCrosshairPos = pos;
  // Viewport y counts up from the bottom, UI anchors count down from the top.
  const glm::vec2 anchor(pos.x, 1.0f - pos.y);
  // Equal minimum and maximum anchors pin each element to one point. A viewport height of 0.7
  // becomes an anchor of 0.3, and the hit marker follows the crosshair.
  for (const fw::Ref<fw::ui::RectTransform>* rect : {&crosshairUiRect, &hitmarkerUiRect}) {
    if (!*rect) continue;
    (*rect)->anchorMin = anchor;
    (*rect)->anchorMax = anchor;
  }
  hitmarkerColor.a = 0.7f;
  if (hitmarkerUiImage) hitmarkerUiImage->color = hitmarkerColor;
}

// ---------------------------------------------------------------------------------------
// Kits, bullet time and pause
// ---------------------------------------------------------------------------------------

void FPSPlayer::HealPlayer() {
  // Uses up one health kit. The count falls and is stored right away, while the healing follows
  // two seconds later in InjectHealth.
  if (healthKit <= 0) return;
  StartCoroutine(InjectHealth());
  // The injector's animation (its state hook switches back to the weapon before it).
  if (fw::WeaponBehavior* injector = inventory_ ? inventory_->At(fw::WeaponInventory::kInjectorNumber) : nullptr)
    if (auto* animator = injector->GetComponent<fw::Animator>()) animator->SetTrigger("Use");
  --healthKit;
  SettingsKeys::HealthKit.Set(healthKit);
  if (healthKitText) healthKitText->set_text(std::to_string(healthKit));
}

fw::Routine FPSPlayer::InjectHealth() {
  co_await fw::Wait(2.0f);
  // The full maximum is passed, which HealPlayer cuts to the cap, so a living player ends at full
  // health. One who died during the wait stays dead.
  HealPlayer(maximumHitPoints, false);
  crosshairEnable();
}

// Keeps the grenade count, its stored value and the label in step and closes the scope overlay; at
// 0 it does nothing.
void FPSPlayer::FireGrenade() {
  if (grenadesKit <= 0) return;
  if (UIManager::Instance) SetActive(UIManager::Instance->zoomImage, false);
  --grenadesKit;
  SettingsKeys::GrenadesKit.Set(grenadesKit);
  if (grenadesKitText) grenadesKitText->set_text(std::to_string(grenadesKit));
}

void FPSPlayer::PickupGrenade() {
  SettingsKeys::GrenadesKit.Set(grenadesKit + 1);
  // Reads the stored value back instead of counting in memory, so the field, the grenade weapon's
  // ammunition and the label all show what was saved.
  grenadesKit = std::max(0, SettingsKeys::GrenadesKit.Get());
  fw::WeaponBehavior* grenade = grenadeWeaponBehavior.Get();
  if (!grenade && inventory_) grenade = inventory_->At(inventory_->grenadeNumber);
  if (grenade) grenade->ammo = grenadesKit;
  if (grenadesKitText) grenadesKitText->set_text(std::to_string(grenadesKit));
}

// Ignored while bullet time is already running, so a second request doesn't lengthen it.
void FPSPlayer::ActivateBulletTime(float duration) {
  if (bulletTimeActive) return;
  StartCoroutine(BulletTimeRoutine(duration));
}

fw::Routine FPSPlayer::BulletTimeRoutine(float duration) {
  if (bulletTimeActive) co_return;
  bulletTimeActive = true;
  const float start = fw::Time::time();
  while (true) {
    // Looks at the clock every 0.1 s, so the end can come slightly after `duration`. The routine
    // only holds the flag; BulletTimeStep does the change of speed.
    if (fw::Time::time() > start + duration) {
      bulletTimeActive = false;
      co_return;
    }
    co_await fw::Wait(0.1f);
  }
}

void FPSPlayer::BulletTimeStep() {
  if (input_->bulletTimePress) {
    if (!bulletTimeActive) {
      // Never below 1, so the button's bullet time can speed the player up against the slowed
      // world but not slow the movement further.
      movement_->speedMult = std::max(1.0f, sloMoMoveSpeed);
      bulletTimeActive = true;
    } else {
      movement_->speedMult = 1.0f;
      bulletTimeActive = false;
    }
  }
  float scale = fw::Time::timeScale();
  // Pitch follows the time scale, so effects sound slowed along with the world.
  if (otherfx) otherfx->pitch = scale;
  if (hitmarkfx) hitmarkfx->pitch = scale;
  // A stopped clock belongs to the pause or the menu. Going on would ease the scale up from 0 and
  // end the pause.
  if (scale <= 0.0f || restarting) return;
  // The physics step shrinks with time so slow motion stays smooth: a base of 0.02 at scale 0.5
  // gives 0.01. Multiplying the current step instead of the base would shrink it frame after
  // frame.
  fw::Time::set_fixedDeltaTime(initialFixedTime * scale);
  const float step = 3.0f * fw::Time::deltaTime();
  if (bulletTimeActive) {
    if (!bullettimefxstate) {
      if (enterBulletTimeFx && otherfx) otherfx->PlayOneShot(enterBulletTimeFx, 1.0f);
      bullettimefxstate = true;
    }
    // Moves toward the slow speed by at most 3 units per second of game time. `deltaTime` is
    // scaled too, so the change itself gets slower as time slows.
    scale = MoveTowards(scale, bulletTimeSpeed, step);
  } else {
    if (bullettimefxstate) {
      if (exitBulletTimeFx && otherfx) otherfx->PlayOneShot(exitBulletTimeFx, 1.0f);
      movement_->speedMult = 1.0f;
      bullettimefxstate = false;
    }
    // Snaps to exactly 1 once the scale is above 0.95, so normal play doesn't keep running a tiny
    // bit slow.
    scale = 1.0f - std::fabs(scale) > 0.05f ? MoveTowards(scale, 1.0f, step) : 1.0f;
  }
  if (scale != fw::Time::timeScale()) fw::Time::set_timeScale(scale);
}

void FPSPlayer::KitMenuStep() {
  if (!input_->menuPress || !mainMenu_) return;
  if (menuDisplayed) {
    mainMenu_->set_enabled(false);
    paused = false;
    menuDisplayed = false;
  } else {
    mainMenu_->set_enabled(true);
    menuDisplayed = true;
  }
  if (fw::Time::timeScale() > 0.0f) {
    // Remembers the speed from before the menu, which may be a bullet-time speed, so that closing
    // the menu restores it.
    if (!paused) menuTime = fw::Time::timeScale();
    fw::Time::set_timeScale(0.0f);
  } else {
    fw::Time::set_timeScale(paused ? 0.0f : menuTime);
  }
}

void FPSPlayer::PauseStep() {
  if (!input_->pausePress || !pauseHidesCursor || missionEnded_) return;
  // The pop-up's Show freezes time itself, so the running state is read first.
  const float scale = fw::Time::timeScale();
  if (PausePopupWidget::Instance) PausePopupWidget::Instance->Show();
  if (scale > 0.0f) {
    paused = true;
    // Stores the speed read before the pop-up opened; after Show it would be 0.
    pauseTime = scale;
    fw::Time::set_timeScale(0.0f);
  } else {
    fw::Time::set_timeScale(pauseTime);
    paused = false;
  }
}

void FPSPlayer::PauseFromApplication(bool pausedNow) {
  // Only a running mission pauses; returning to the foreground leaves the pop-up up
  // until the player resumes.
  if (!pausedNow || !started_ || !pauseHidesCursor || restarting || missionEnded_) return;
  const float scale = fw::Time::timeScale();
  // Time is already stopped by a menu or a pause. Going on would overwrite the saved speed with 0.
  if (scale <= 0.0f) return;
  if (PausePopupWidget::Instance) PausePopupWidget::Instance->Show();
  paused = true;
  pauseTime = scale;
  fw::Time::set_timeScale(0.0f);
}

void FPSPlayer::Resume() {
  if (missionEnded_) return;
  if (fw::Time::timeScale() > 0.0f) {
    paused = true;
    pauseTime = fw::Time::timeScale();
    fw::Time::set_timeScale(0.0f);
  } else {
    paused = false;
    // Resumes at normal speed. If bullet time was active, BulletTimeStep eases the scale down
    // again from 1.
    fw::Time::set_timeScale(1.0f);
    if (PausePopupWidget::Instance) PausePopupWidget::Instance->Hide();
  }
}

void FPSPlayer::SetButton(const fw::Ref<fw::ui::Button>& button, const fw::Ref<fw::ui::Image>& tick, bool on) {
  if (button)
    if (auto* img = button->GetComponent<fw::ui::Image>()) img->color = on ? kGreen : kRed;
  if (tick) SetActive(fw::Ref<fw::GameObject>(tick->gameObject()), on);
}

void FPSPlayer::SetInteractable(const fw::Ref<fw::ui::Button>& button, bool interactable) {
  if (button) button->interactable = interactable;
}

// Auto fire and target assist exclude each other: the one that is stored as on locks the other's
// button, and its own button stays usable to turn it off.
void FPSPlayer::SetUpAimButtons() {
  turnAutoFire = GameConfiguration::GetAutoFirePref() == 1;
  SetButton(autoFireBtn, autoFireTick, turnAutoFire);
  if (turnAutoFire) SetInteractable(targetAssistBtn, false);
  turnTargetAssist = GameConfiguration::GetTargetAssist() == 1;
  SetButton(targetAssistBtn, targetAssistTick, turnTargetAssist);
  if (turnTargetAssist) SetInteractable(autoFireBtn, false);
}

void FPSPlayer::SetAutoAim(bool on) {
  auto* look = dynamic_cast<SmoothMouseLook*>(mouseLookComponent_);
  if (!look) look = GetComponentInChildren<SmoothMouseLook>(true);
  if (!look) return;
  look->isAutoAiming = on;
  // Drops the current target, so switching the aim help on or off starts without an enemy chosen
  // earlier.
  look->closestEnemy = nullptr;
}

void FPSPlayer::AutoFireToggle() {
  // With either help on, the press turns both off and unlocks the partner's button. With both off,
  // it turns auto fire on and locks target assist. Every path writes the stored settings, the
  // buttons and the mouse look together, so they can't disagree.
  if (turnAutoFire || turnTargetAssist) {
    GameConfiguration::SetAutoFire(0);
    SetButton(autoFireBtn, autoFireTick, false);
    turnAutoFire = false;
    GameConfiguration::SetTargetAssist(0);
    SetButton(targetAssistBtn, targetAssistTick, false);
    SetAutoAim(false);
    turnTargetAssist = false;
    SetInteractable(targetAssistBtn, true);
  } else {
    GameConfiguration::SetAutoFire(1);
    SetButton(autoFireBtn, autoFireTick, true);
    turnAutoFire = true;
    SetInteractable(targetAssistBtn, false);
    GameConfiguration::SetTargetAssist(0);
    SetButton(targetAssistBtn, targetAssistTick, false);
    SetAutoAim(false);
    turnTargetAssist = false;
  }
}

// The mirror of AutoFireToggle for the other button; switching on also turns the mouse look's auto
// aiming on.
void FPSPlayer::TargetAssistToggle() {
  if (turnAutoFire || turnTargetAssist) {
    GameConfiguration::SetTargetAssist(0);
    SetButton(targetAssistBtn, targetAssistTick, false);
    SetAutoAim(false);
    turnTargetAssist = false;
    GameConfiguration::SetAutoFire(0);
    SetButton(autoFireBtn, autoFireTick, false);
    turnAutoFire = false;
    SetInteractable(autoFireBtn, true);
  } else {
    GameConfiguration::SetTargetAssist(1);
    SetButton(targetAssistBtn, targetAssistTick, true);
    SetAutoAim(true);
    SetInteractable(autoFireBtn, false);
    turnTargetAssist = true;
    GameConfiguration::SetAutoFire(0);
    SetButton(autoFireBtn, autoFireTick, false);
    turnAutoFire = false;
  }
}

void FPSPlayer::OnTriggerEnter(fw::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("WeaponGift") || !UIManager::Instance) return;
  SetActive(UIManager::Instance->weaponGiftPanel, true);
  SetActive(UIManager::Instance->weaponGiftPanelBG, true);
  // Uses the call that only hides, since the toggling one would show the crosshair again if it was
  // already hidden.
  crosshairDisableOnly();
}

void FPSPlayer::OnTriggerExit(fw::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("WeaponGift") || !UIManager::Instance) return;
  SetActive(UIManager::Instance->weaponGiftPanel, false);
  SetActive(UIManager::Instance->weaponGiftPanelBG, false);
  crosshairEnable();
}

void FPSPlayer::HideWeaponsGiftPanel() {
  if (UIManager::Instance) {
    SetActive(UIManager::Instance->weaponGiftPanel, false);
    SetActive(UIManager::Instance->weaponGiftPanelBG, false);
  }
  crosshairEnable();
}

// ---------------------------------------------------------------------------------------
// Zoom and use targeting
// ---------------------------------------------------------------------------------------

void FPSPlayer::ZoomDelayStep() {
  // The delay is how long the button must be held for its release to end the zoom. At 0 a release
  // ends it, at 999 it practically never does, and at 0.4 a tap leaves the zoom on while a longer
  // hold ends with the release. An unknown mode keeps the earlier delay.
  const std::string& mode = ironsights_->zoomMode;
  if (mode == "hold")
    zoomDelay = 0.0f;
  else if (mode == "toggle")
    zoomDelay = 999.0f;
  else if (mode == "both")
    zoomDelay = 0.4f;
}

// Ends the zoom: the scope overlay goes and the weapon ejects shells again, whether a
// press toggled the zoom off or a release (or going prone) ended it.
void FPSPlayer::EndZoom(fw::WeaponBehavior* weapon) {
  if (UIManager::Instance) SetActive(UIManager::Instance->zoomImage, false);
  if (weapon) weapon->spawnShell = true;
  zoomed = false;
}

void FPSPlayer::ZoomStateStep() {
  fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
  const float now = fw::Time::time();
  const float scale = fw::Time::timeScale();
  const bool held = input_->zoomHold;
  if (!held || !weapon || !weapon->canZoom || blockState || ironsights_->reloading || movement_->prone ||
      movement_->hideWeapon) {
    // A block that dropped the weapon is forgotten once the button is up, and the next press can
    // zoom again.
    if (!held) blockState = false;
    // Runs once per release. A reload, a block, going prone or a hidden weapon counts as a release
    // even while the button is down.
    if (!zoomEndState) {
      zoomEnd = now;
      zoomEndState = true;
      zoomStartState = false;
      // In "both" mode, a press at 10.0 released at 10.2 keeps the zoom and one released at 10.6
      // ends it. The delay is multiplied by the time scale because the clock runs slower in bullet
      // time, so the limit stays the same for the player's finger.
      if (now - zoomStart > zoomDelay * scale && zoomed) EndZoom(weapon);
    }
  } else if (!zoomStartState) {
    zoomStart = now;
    zoomStartState = true;
    zoomEndState = false;
    if (zoomEnd - now < zoomDelay * scale) {
      // A press while zoomed ends the zoom, which is how the toggle works. Otherwise it starts
      // one, and a weapon with a zoom panel shows the overlay and stops ejecting shells until
      // EndZoom undoes both.
      if (zoomed) {
        EndZoom(weapon);
      } else {
        zoomed = true;
        if (weapon->haveZoomPanel) {
          if (UIManager::Instance) SetActive(UIManager::Instance->zoomImage, true);
          weapon->spawnShell = false;
        }
      }
    }
  }
}

void FPSPlayer::ProneStep() {
  const float now = fw::Time::time();
  if (movement_->prone) {
    if (zoomed) EndZoom(WeaponBehaviorComponent());
    // Leaves the zoom state as after a release, so standing up with the button still held counts
    // as a new press.
    zoomStartState = false;
    zoomEndState = true;
    if (!zoomBtnState) {
      zoomStopTime = now;
      zoomBtnState = true;
    }
  } else if (zoomed) {
    zoomBtnState = false;
  } else if (!zoomBtnState) {
    // Recorded once, at the moment the zoom ends; `zoomBtnState` guards it. Rewriting it each
    // frame would keep CrosshairVisibility waiting forever.
    zoomStopTime = now;
    zoomBtnState = true;
  }
}

void FPSPlayer::UseTrackingStep() {
  if (!input_->useHold) {
    if (useState) {
      useReleaseTime = fw::Time::time();
      useState = false;
    }
    pressButtonUpState = false;
  } else if (!useState) {
    usePressTime = fw::Time::time();
    // Remembers what was in reach when the key went down. ReachTargetingStep runs later in the
    // frame, so this is the collider found in the previous one.
    objToPickup = reachCollider_;
    useState = true;
  }
}

void FPSPlayer::ChooseUsePicture(fw::GameObject& usable) {
  auto orDefault = [this](const std::string& picture) -> const std::string& {
    return picture.empty() ? pickupReticle : picture;
  };
  if (auto* wp = usable.GetComponent<fw::WeaponPickup>()) {
    const fw::WeaponBehavior* owned = inventory_ ? inventory_->At(wp->weaponNumber) : nullptr;
    const bool haveIt = owned && owned->haveWeapon;
    // A weapon the player doesn't own shows the swap picture only if the inventory is full, the
    // weapon counts toward the total and the swap reticle is on.
    if (!haveIt && !wp->dropDuplicate) {
      const bool counts = !owned || !owned->data || owned->data->countsToTotal;
      const bool full = inventory_ && inventory_->maxWeapons == inventory_->totalWeapons;
      pickupTex = full && counts && useSwapReticle ? orDefault(swapReticle) : orDefault(wp->weaponPicture);
    } else {
      // For a weapon already owned, or a pickup that drops duplicates, a pickup that isn't removed
      // on use shows the "no pickup" picture.
      pickupTex = !wp->removeOnUse ? orDefault(noPickupReticle) : orDefault(wp->weaponPicture);
    }
  } else if (auto* hp = usable.GetComponent<fw::HealthPickup>()) {
    pickupTex = orDefault(hp->healthPicture);
  } else if (auto* ap = usable.GetComponent<fw::AmmoPickup>()) {
    pickupTex = orDefault(ap->ammoPicture);
  } else {
    pickupTex = pickupReticle;
  }
}

void FPSPlayer::ReachTargetingStep() {
  fw::WeaponBehavior* weapon = WeaponBehaviorComponent();
  const float now = fw::Time::time();
  const bool running = movement_->sprintActive && input_->moveY != 0.0f;
  // While the hands are busy, or within 0.4 s after a sprint, nothing can be used or backstabbed,
  // and a use picture still showing changes back to the aiming reticle.
  if (ironsights_->reloading || (weapon && weapon->reloading && weapon->lastReload) || inventory_->switching ||
      movement_->holdingObject || running || now - movement_->sprintStopTime < 0.4f) {
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    return;
  }

  const glm::vec3 camPos = cameraTransform_->position();
  const glm::vec3 camForward = cameraTransform_->forward();
  const float reach = reachDistance + movement_->heightAdjustment;
  const glm::vec3 lookDir = weapon ? weapon->weaponLookDirection : camForward;
  bool found = false;
  // Usable items are triggers, so the reach ray sees triggers.
  constexpr auto kTriggers = fw::QueryTriggerInteraction::Collide;
  if (FirstPerson()) found = fw::Physics::Raycast(camPos, lookDir, &hit, reach, rayMask, kTriggers);
  if (!found) {
    // Starts the second ray beyond the camera's distance plus half a unit, so in third person it
    // begins past the gap between camera and player. A first-person miss also gets this second
    // try.
    const float back = cameraControl_->zoomDistance + cameraControl_->currentDistance + 0.5f;
    found = fw::Physics::Raycast(camPos + camForward * back, camForward, &hit, reach, rayMask, kTriggers);
  }

  if (found && hit.collider) {
    reachCollider_ = fw::Ref<fw::Collider>(hit.collider);
    fw::GameObject* obj = hit.collider->gameObject();
    fw::NPCBrain* npc = nullptr;
    if (obj->layer() == npcLayer) {
      npc = obj->GetComponent<fw::NPCBrain>();
      // A hit on a body part leads to the brain on a parent object, so aiming at a limb works like
      // aiming at the NPC itself.
      if (!npc && obj->GetComponent<fw::BodyPartHitZone>()) npc = obj->GetComponentInParent<fw::NPCBrain>();
      if (npc) AIComponent = fw::Ref<fw::NPCBrain>(npc);
    }
    // Needs a melee weapon in hand and a living NPC whose brain has the player behind it.
    canBackstab = weapon && weapon->meleeSwingDelay > 0.0f && npc && npc->playerIsBehind && NpcAlive(*npc);

    if (obj->CompareTag("Usable")) {
      if (pickUpBtnState) {
        // Accepts a tap. Pressed at 10.0 and released at 10.1, the item is taken in the next
        // frame; held until 10.5, it isn't, because 10.4 has passed. The item must still be the
        // one in reach when the key went down.
        if (usePressTime - useReleaseTime < 0.4f && now < usePressTime + 0.4f && objToPickup == hit.collider) {
          obj->SendMessageUpwards("PickUpItem", gameObject());
          fw::Log::Info("usable weapon call");
          obj->SendMessageUpwards("ActivateObject");
          pickUpBtnState = false;
          movement_->cancelSprint = true;
          objToPickup = nullptr;
          // Makes the press too old to match again. Without it, the same tap would go on using the
          // item in the following frames.
          usePressTime = -8.0f;
        }
        if (pickUpBtnState) ChooseUsePicture(*obj);
      }
      UpdateReticle(false);
    } else {
      objToPickup = nullptr;
      if (npc && npc->faction == fw::NPCBrain::kPlayerFaction && npc->followOnUse && npc->enabled()) {
        pickupTex = pickupReticle;
        UpdateReticle(false);
        // True only in the first frame of a press, so holding the key gives the follower one
        // command instead of one per frame.
        if (pickUpBtnState && input_->useHold) {
          npc->CommandNPC();
          pickUpBtnState = false;
          movement_->cancelSprint = true;
        }
      } else if (npc) {
        UpdateReticle(true);
      } else if (crosshairTextureState) {
        UpdateReticle(true);
      }
    }
    // Something within reach takes the use key for itself, so no move order to the followers is
    // given below.
    return;
  }

  hit = fw::RaycastHit{};
  reachCollider_ = nullptr;
  canBackstab = false;
  if (crosshairTextureState) UpdateReticle(true);
  // At most one move order per half second. The long ray must meet the ground layer first, so
  // pointing at a wall or an object sends nobody.
  if (now - moveCommandedTime > 0.5f) {
    const glm::vec3 dir = FirstPerson() ? lookDir : camForward;
    if (fw::Physics::Raycast(camPos, dir, &hit2, 500.0f, rayMask) && hit2.collider &&
        hit2.collider->gameObject()->layer() == groundLayer && pickUpBtnState && input_->useHold && npcRegistry_) {
      npcRegistry_->MoveFolowingNpcs(hit2.point);
      moveCommandedTime = now;
      pickUpBtnState = false;
    }
  }
}
