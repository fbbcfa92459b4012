/*
 * Runs one coroutine that switches two objects off and on in overlapping turns. With intervals of
 * 0.4 and 0.1 seconds, the first goes off at about 0.4 and returns at 0.9, the second at 0.5 and
 * 1.0.
 */
#include "game/player/LightFlicker.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/system/Random.h"

FW_COMPONENT(LightFlicker);

void LightFlicker::Start() { StartCoroutine(Flicker()); }

fw::Routine LightFlicker::Flicker() {
  for (;;) {
    randomSeed = fw::Random::value() * 0.5f;
    randomSeedCar = fw::Random::value() * 0.25f;
    co_await fw::Wait(randomSeed);
    Switch(lightToFlicker, false);
    co_await fw::Wait(randomSeedCar);
    Switch(carLightToFlicker, false);
    co_await fw::Wait(randomSeed);
    Switch(lightToFlicker, true);
    co_await fw::Wait(randomSeedCar);
    Switch(carLightToFlicker, true);
    // Gives up control once per cycle even if both random waits are 0.
    co_await fw::EndOfFrame();
    if (!gameObject()->activeInHierarchy()) co_return;
  }
}

void LightFlicker::Switch(const fw::Ref<fw::GameObject>& light, bool on) {
  if (fw::GameObject* g = light.Get()) g->SetActive(on);
}

void LightFlicker::Visit(fw::Archive& a) {
  a("lightToFlicker", lightToFlicker);
  a("carLightToFlicker", carLightToFlicker);
}
