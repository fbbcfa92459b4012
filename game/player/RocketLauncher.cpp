/*
 * Turns a "Fire" press into one missile launch followed by a timed lock. Update checks ammunition
 * and isFire, Launch spawns the missile and starts the Lock coroutine, and Ready undoes the lock
 * when the wait ends or the component is disabled. The button state and isFire change together in
 * Launch and Ready, but Update also disables the button when ammunition runs out.
 */
#include "game/player/RocketLauncher.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "packages/touch_controls/TouchControls.h"

// After the kit's weapons (default order), before the cameras.
FW_COMPONENT(RocketLauncher, fw::ExecutionOrder::kDefault + 10);

void RocketLauncher::Start() {
  // Later changes to nextFireTime do not alter the lock, which waits on this copy.
  wfs = nextFireTime;
  if (!rocketLauncherWeaponBehaviour) rocketLauncherWeaponBehaviour = GetComponent<fw::WeaponBehavior>();
  if (!rocketLauncherAnim) rocketLauncherAnim = GetComponent<fw::Animator>();
  if (!dustParticleSystem) dustParticleSystem = GetComponentInChildren<fw::ParticleSystem>(true);
  if (!spawnPoint) spawnPoint = gameObject();
  if (!fireButton)
    for (fw::TouchButton* b : fw::GameObject::FindObjectsOfType<fw::TouchButton>(true))
      if (b->buttonName == "Fire") foundButtons_.emplace_back(b);
}

void RocketLauncher::Update() {
  fw::WeaponBehavior* weapon = rocketLauncherWeaponBehaviour.Get();
  if (!weapon) return;
  if (weapon->ammo <= 0) {
    // Repeated every frame while empty, so a button that Ready enables after the last round is
    // disabled again on the next Update.
    SetFireButton(false);
    return;
  }
  if (fw::TouchControls::GetButtonDown("Fire") && !isFire && weapon->ammo >= 1) Launch();
}

// Each reference is optional: without a missile template the dust, reload and lock still happen.
void RocketLauncher::Launch() {
  isFire = true;
  SetFireButton(false);
  if (fw::ParticleSystem* dust = dustParticleSystem.Get()) dust->Play();
  fw::GameObject* from = spawnPoint.Get();
  if (fw::GameObject* prefab = missile.Get()) {
    fw::GameObject* copy =
        from ? fw::GameObject::Instantiate(prefab, from->transform()->position(), from->transform()->rotation(),
                                           from->transform())
             : fw::GameObject::Instantiate(prefab, transform()->position(), transform()->rotation());
    // Under the barrel with no local offset or turn, then free of it: it keeps that
    // world pose and no longer moves with the weapon.
    copy->transform()->localPosition = glm::vec3(0.0f);
    // glm::quat takes w first, so this is the identity rotation.
    copy->transform()->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (from) copy->transform()->SetParent(nullptr, true);
    lastMissile_ = copy;
  }
  if (fw::Animator* anim = rocketLauncherAnim.Get()) anim->SetTrigger("Reload");
  if (fw::WeaponBehavior* weapon = rocketLauncherWeaponBehaviour.Get()) weapon->StartReload();
  StartCoroutine(Lock());
}

fw::Routine RocketLauncher::Lock() {
  co_await fw::Wait(wfs);
  Ready();
}

void RocketLauncher::OnDisable() {
  // Must come before a new launch can start: with a 3 s lock, disabling at 1 s and firing again at
  // 2 s, the old coroutine would end the new lock at 3 s instead of 5 s.
  StopAllCoroutines();  // the lock ends with the component
  Ready();
}

void RocketLauncher::Ready() {
  isFire = false;
  SetFireButton(true);
  if (fw::ParticleSystem* dust = dustParticleSystem.Get()) dust->Stop();
}

// A set fireButton takes precedence; the found buttons are used only without one, and those
// destroyed since Start are skipped.
void RocketLauncher::SetFireButton(bool on) {
  if (fw::TouchButton* button = fireButton.Get()) {
    button->set_enabled(on);
    return;
  }
  for (const fw::Ref<fw::TouchButton>& found : foundButtons_)
    if (fw::TouchButton* button = found.Get()) button->set_enabled(on);
}

// wfs is not visited, because Start derives it from nextFireTime.
void RocketLauncher::Visit(fw::Archive& a) {
  a("fireButton", fireButton);
  a("dustParticleSystem", dustParticleSystem);
  a("missile", missile);
  a("spawnPoint", spawnPoint);
  a("rocketLauncherWeaponBehaviour", rocketLauncherWeaponBehaviour);
  a("rocketLauncherAnim", rocketLauncherAnim);
  a("nextFireTime", nextFireTime);
  a("isFire", isFire);
}
