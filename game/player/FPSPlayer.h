#pragma once
// FPSPlayer: the player of a mission scene, on the player's object next to the kit's
// movement controller, input record, ironsights, fades and audio sources. It owns the
// hit points and the optional hunger and thirst meters, takes every hit of the scene
// (IKitPlayer::ApplyDamage), heals, regenerates and dies; it drives the health
// readouts, crosshair, reticles and hit marker of the HUD, the health kits, grenades,
// bullet time, the pause and kit-menu toggles, the auto-fire and target-assist
// buttons, the weapon-gift panel, the zoom state and the use ray.
//
// Sections of FPSPlayer.cpp: fields and registration; lifecycle (Awake, OnEnable,
// Start); the frame (Update, LateUpdate); damage, healing, meters and death; HUD
// feedback; kits, bullet time and pause; zoom and use targeting.
//
// Lifecycle
//   Awake      publishes `Instance`; sets the auto-fire and target-assist buttons from
//              "AutoFire" and "TargetAssist".
//   OnEnable   Resume() listens to the pause pop-up's resume button; pauseHidesCursor
//              is set; the application pausing (focus lost, sent to the background)
//              pauses a running mission as the "Pause" control does. OnDisable removes
//              both listeners.
//   Start      the start-up steps, in order: top bar hidden; kit counts read; the
//              prefab root removed; references filled; pain overlay; kit menu and HUD
//              canvas; "NPC Manager"; audio sources; time scale 1; ignored layer pairs;
//              level-load fade in; help, crosshair, health, meters and wave labels;
//              loading panel hidden. A scene whose player lacks a kit component this
//              needs (or that has no "NPC Manager") stops with one DataError naming the
//              object and the component (the program then ends with status 2). HUD
//              objects are optional: each step that needs an absent one is skipped.
//   Update     the frame step: kit menu, pause, bullet time, zoom delay, regeneration,
//              hunger, thirst, zoom state, prone, hit marker, crosshair visibility,
//              reticle alpha, use tracking, reach targeting, pickUpBtnState.
//   LateUpdate crosshair and hit-marker placement.
//
// OnPlayerDied is raised one second of game time after the death (a delayed call), on
// the main thread, once per death. Time is game time throughout (Time::time), except
// where a field says otherwise. A steady frame allocates nothing.
#include <any>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/IKitPlayer.h"

namespace fw {
class CameraControl;
class Ironsights;
class KitMenu;
class LevelLoadFade;
class MovementController;
class NPCBrain;
class NPCRegistry;
class PainFade;
class WeaponBehavior;
class WeaponInventory;
class WeaponPivot;
class WorldRecenter;
class IWeaponEffects;
class Camera;
struct KitInput;
struct MouseLookState;
}  // namespace fw

class HealthText;

class FPSPlayer : public fw::Behaviour, public fw::IKitPlayer {
 public:
  static fw::Ref<FPSPlayer> Instance;
  // Raised one second after the player died; no arguments.
  static fw::Event<> OnPlayerDied;

  // Colours of the HUD (red, green, blue, alpha in 0..1).
  static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  static constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  // Vitals and damage ------------------------------------------------------------------
  float hitPoints = 100.0f;          // below 1 the player counts as dead
  float maximumHitPoints = 200.0f;   // upper bound of healing
  bool showHealth = true;            // false: the health label object is hidden at start-up
  bool showHpUnderZero = true;       // false: damage taken while dead sets hitPoints to 0
  bool invulnerable = false;         // damage is not subtracted
  bool regenerateHealth = false;
  float maxRegenHealth = 100.0f;     // regeneration runs only below this
  float healthRegenDelay = 7.0f;     // seconds after the last damage before regeneration
  float healthRegenRate = 25.0f;     // hit points per second
 private:
  float timeLastDamaged = 0.0f;
 public:
  bool usePlayerHunger = false;
  float maxHungerPoints = 100.0f;    // hunger at which the player starves
  float hungerInterval = 7.0f;       // seconds between hunger increments
  float hungerPoints = 0.0f;
 private:
  float lastHungerTime = 0.0f;
  float lastStarveTime = 0.0f;
 public:
  float starveInterval = 3.0f;       // seconds between starvation damages
  float starveDmgAmt = -5.0f;        // given to HealPlayer per starvation step
  bool usePlayerThirst = false;
  float maxThirstPoints = 100.0f;
  float thirstInterval = 7.0f;
  float thirstPoints = 0.0f;
 private:
  float lastThirstTime = 0.0f;
  float lastThirstDmgTime = 0.0f;
 public:
  float thirstDmgInterval = 3.0f;
  float thirstDmgAmt = -5.0f;
 private:
  float gotHitTimer = -1.0f;         // earliest game time of the next pain sound
  glm::vec4 PainColor = kWhite;      // the pain overlay's colour, captured at start-up
  glm::vec4 painFadeColor{0.0f};     // the colour of the current pain flash
 public:
  float painScreenKickAmt = 0.016f;  // divisor scale of the camera kick
  bool restarting = false;           // set by RestartMap
  fw::AudioClipPtr painLittle, painBig, painDrown, die, dieDrown;
  fw::Ref<fw::GameObject> blockParticles;  // shown where a hit is blocked
  float blockParticlesPos = 0.0f;          // its distance in front of the view
  fw::Ref<fw::AudioSource> otherfx, hitmarkfx;  // the object's first and second audio source
  bool blockState = false;           // the last hit was blocked
  float blockAngle = 0.0f;           // dot(attack direction, player forward) of the last block test

  // Scene objects the start-up uses (all optional) -------------------------------------
  bool removePrefabRoot = true;      // detach from the player's parent and destroy it
  fw::Ref<fw::GameObject> painFadeObj;       // the pain overlay (its Image); else the PainFade's own
  fw::Ref<fw::GameObject> levelLoadFadeObj;  // the black overlay (its Image); else the fade's own
  fw::Ref<fw::GameObject> hudCanvasObj;      // activated at start-up
  bool showHelpText = true;
  fw::Ref<fw::GameObject> helpGuiObj, helpGuiObjShadow;
  fw::Ref<fw::GameObject> hungerUiObj, hungerUiObjShadow;  // each with a HealthText
  fw::Ref<fw::GameObject> thirstUiObj, thirstUiObjShadow;
  fw::Ref<fw::GameObject> waveUiObj, waveUiObjShadow, warmupUiObj, warmupUiObjShadow;

  // HUD feedback -----------------------------------------------------------------------
  fw::Ref<fw::GameObject> healthUiObj, healthUiObjShadow;  // each with a HealthText
  fw::Ref<fw::GameObject> crosshairUiObj;
  fw::Ref<fw::ui::Image> crosshairUiImage;     // taken from crosshairUiObj at start-up
  fw::Ref<fw::ui::RectTransform> crosshairUiRect;
  fw::Ref<fw::GameObject> hitmarkerUiObj;
  fw::Ref<fw::ui::Image> hitmarkerUiImage;     // taken from hitmarkerUiObj at start-up
  fw::Ref<fw::ui::RectTransform> hitmarkerUiRect;
 private:
  fw::Ref<::HealthText> HealthText, HealthText2;  // the label's and the shadow's
  fw::Ref<fw::ui::Text> healthUiText;
 public:
  float hitTime = -10.0f;            // game time of the last hit scored
  bool hitMarkerState = false;       // the marker of the current hit has been shown
  bool crosshairEnabled = true;      // the aiming crosshair is wanted at all
 private:
  bool crosshairVisibleState = true;
  bool crosshairTextureState = false;  // the crosshair shows the use picture
 public:
  std::string aimingReticle, hitmarkerReticle;  // pictures
 private:
  glm::vec4 pickupReticleColor = kWhite;  // alpha 0.95 from start-up
 public:
  glm::vec4 reticleColor = kWhite;        // alpha recomputed each frame
 private:
  glm::vec4 initialReticleColor = kWhite;
  glm::vec4 hitmarkerColor = kWhite;      // alpha forced to 0.7 after each frame
  glm::vec3 camCrosshairPos{0.5f, 0.5f, 0.0f};  // viewport coordinates, 0..1
 public:
  bool raycastCrosshair = false;     // the crosshair follows the weapon's aim without deadzone aiming
  fw::AudioClipPtr hitMarker;        // played on hitmarkfx
  fw::Ref<fw::ui::Image> healthbar;  // filled horizontally by hitPoints / maximumHitPoints
  fw::Ref<fw::ui::Text> healthText;  // percentage text

  // Kits, bullet time and pause --------------------------------------------------------
  bool allowBulletTime = true;
  bool pauseHidesCursor = true;      // the pause input is honoured; set on every enable
  float bulletTimeSpeed = 0.35f;     // time scale aimed at in bullet time
  float sloMoMoveSpeed = 2.0f;       // movement speed factor in bullet time (at least 1)
  bool bulletTimeActive = false;
 private:
  float initialFixedTime = 0.02f;    // physics step length captured at start-up
 public:
  fw::AudioClipPtr enterBulletTimeFx, exitBulletTimeFx;
 private:
  bool bullettimefxstate = false;
 public:
  bool menuDisplayed = false;
  float menuTime = 0.0f;             // time scale saved when the kit menu opened
  float pauseTime = 0.0f;            // time scale saved when the game was paused
  bool paused = false;
  int healthKit = 0;                 // mirror of "HealthKit"
  int grenadesKit = 0;               // mirror of "GrenadesKit"
  fw::Ref<fw::WeaponBehavior> grenadeWeaponBehavior;  // the kit weapon that throws grenades
  fw::Ref<fw::ui::Text> healthKitText, grenadesKitText;
  bool turnAutoFire = false;
  bool turnTargetAssist = false;
  fw::Ref<fw::ui::Button> autoFireBtn, targetAssistBtn;
  fw::Ref<fw::ui::Image> targetAssistTick, autoFireTick;

  // Zoom and use targeting -------------------------------------------------------------
  float usePressTime = 0.0f;
  float useReleaseTime = -8.0f;
 private:
  bool useState = false;
 public:
  bool pressButtonUpState = false;
  fw::Ref<fw::Collider> objToPickup;  // what the reach ray hit when use went down
 private:
  bool zoomBtnState = true;
  float zoomStopTime = 0.0f;
 public:
  bool zoomed = false;
  float zoomStart = -2.0f, zoomEnd = 0.0f;
  bool zoomStartState = false, zoomEndState = false;
 private:
  float zoomDelay = 0.4f;            // hold-versus-tap threshold, from the ironsights mode
 public:
  bool dzAiming = false;             // deadzone aiming (mirrors the mouse look's)
  bool useSwapReticle = true;
  std::string pickupReticle, swapReticle, noPickupReticle;  // pictures
  std::string pickupTex;             // the use picture chosen for the crosshair
  fw::LayerMask rayMask = fw::LayerMask::Of(0) | fw::LayerMask::Of(9) | fw::LayerMask::Of(11) |
                          fw::LayerMask::Of(13);
  float reachDistance = 2.1f;
  fw::RaycastHit hit, hit2;          // the reach ray's and the command ray's results
  bool pickUpBtnState = true;
  bool canBackstab = false;
 private:
  float moveCommandedTime = 0.0f;
 public:
  // Layers the use rules read (scene set-up): NPC body parts and walkable ground.
  int npcLayer = 13;
  int groundLayer = 0;
  // The NPC under the reach ray (the kit's brain), kept for the kit's backstab.
  fw::Ref<fw::NPCBrain> AIComponent;

  // Lifecycle ---------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(fw::Collider* other) override;
  void OnTriggerExit(fw::Collider* other) override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // IKitPlayer --------------------------------------------------------------------------
  // A hit of `damage` hit points; `attacker` is null for falls, hazards, explosions.
  void ApplyDamage(float damage, fw::Transform* attacker, bool isMeleeAttack) override;
  // Adds hit points (negative amounts take them: with pain feedback unless
  // `isHungryThirsty`). The dead are not healed; maximumHitPoints bounds it.
  void HealPlayer(float healAmt, bool isHungryThirsty) override;
  // Uses one health kit: full health two seconds later (the injection).
  void HealPlayer() override;
  void FireGrenade() override;
  void UpdateHitTime() override;
  // Slow motion for `duration` seconds of game time; nothing while it is on already.
  void ActivateBulletTime(float duration) override;
  bool IsZoomed() const override { return zoomed; }
  bool IsAutoFireOn() const override { return turnAutoFire; }
  bool IsRestarting() const override { return restarting; }
  int HealthKitCount() const override { return healthKit; }

  // Damage from an outside package: [damage (float), attacker (Transform* or absent),
  // melee (bool)]; elements of another type count as absent (0, null, false).
  void ApplyDamageEmerald(const std::vector<std::any>& DamageArray);
  void UpdateHunger(float hungerAmt);
  void UpdateThirst(float thirstAmt);
  // Reloads the mission scene behind the level-load fade.
  void RestartMap();

  // HUD ---------------------------------------------------------------------------------
  // true: the aiming crosshair; false: the use picture (pickupTex).
  void UpdateReticle(bool reticleType);
  void crosshairEnable();
  void crosshairDisableOnly();
  // Toggles the crosshair object.
  void crosshairDisable();

  // Kits and buttons --------------------------------------------------------------------
  void PickupGrenade();
  void AutoFireToggle();
  void TargetAssistToggle();
  void HideWeaponsGiftPanel();

  // The kit parts start-up found (null before Start).
  fw::WeaponInventory* weaponInventory() const { return inventory_; }
  fw::MovementController* movement() const { return movement_; }
  fw::KitInput* input() const { return input_; }
  // The weapon in hand (the inventory's current weapon behaviour); null when none.
  fw::WeaponBehavior* WeaponBehaviorComponent() const;
  // The game is paused by the player (the "Pause" control or the application pausing).
  bool isPaused() const { return paused; }

 private:
  // Damage, healing, meters, death.
  void Die();
  void RefreshHealthDisplay();
  void SetBarAndPercentage();
  void RegenerationStep();
  void HungerStep();
  void ThirstStep();
  void ShowPair(const fw::Ref<fw::GameObject>& a, const fw::Ref<fw::GameObject>& b, bool show);
  void WriteMeter(const fw::Ref<fw::GameObject>& label, const fw::Ref<fw::GameObject>& shadow, float value);
  void PainFlash(const glm::vec4& color);
  void CameraKick(float damage);
  void BlockEffect();
  // HUD.
  void SetUpHud();
  void UpdateHitmarker();
  void CrosshairVisibility();
  void ReticleAlpha();
  void PlaceCrosshair();
  // Kits, bullet time, pause.
  void SetUpAimButtons();
  void KitMenuStep();
  void PauseStep();
  void BulletTimeStep();
  void Resume();
  void PauseFromApplication(bool pausedNow);
  void SetButton(const fw::Ref<fw::ui::Button>& button, const fw::Ref<fw::ui::Image>& tick, bool on);
  void SetInteractable(const fw::Ref<fw::ui::Button>& button, bool interactable);
  void SetAutoAim(bool on);
  fw::Routine InjectHealth();
  fw::Routine BulletTimeRoutine(float duration);
  // Zoom and use.
  void ZoomDelayStep();
  void ZoomStateStep();
  void EndZoom(fw::WeaponBehavior* weapon);
  void ProneStep();
  void UseTrackingStep();
  void ReachTargetingStep();
  void ChooseUsePicture(fw::GameObject& usable);
  bool FirstPerson() const;
  // Start-up: the kit part or a DataError naming the object and the component.
  [[noreturn]] void Missing(const std::string& what) const;

  fw::Camera* camera_ = nullptr;
  fw::Transform* cameraTransform_ = nullptr;
  fw::Ironsights* ironsights_ = nullptr;
  fw::KitInput* input_ = nullptr;
  fw::MovementController* movement_ = nullptr;
  fw::WorldRecenter* recenter_ = nullptr;
  fw::MouseLookState* mouseLook_ = nullptr;
  fw::Behaviour* mouseLookComponent_ = nullptr;
  fw::CameraControl* cameraControl_ = nullptr;
  fw::GameObject* weaponObj_ = nullptr;
  fw::IWeaponEffects* weaponEffects_ = nullptr;
  fw::WeaponInventory* inventory_ = nullptr;
  fw::WeaponPivot* pivot_ = nullptr;
  fw::PainFade* painFade_ = nullptr;
  fw::LevelLoadFade* levelLoadFade_ = nullptr;
  fw::KitMenu* mainMenu_ = nullptr;
  fw::Ref<fw::NPCRegistry> npcRegistry_;
  fw::Ref<fw::GameObject> npcManagerObj_;
  bool started_ = false;
  bool deathAnnounced_ = false;
  bool applicationPaused_ = false;
  // The mission's end was reported (or the death announced): the result screen holds
  // time still, and neither the pause control nor the resume may start it again.
  bool missionEnded_ = false;
  fw::Ref<fw::Collider> reachCollider_;  // what the last reach ray hit (null: it missed)
};
