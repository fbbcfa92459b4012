#pragma once
// LightFlicker: makes two lights (a lamp and a car light) flicker in a random rhythm.
// From its first run, for as long as its object stays active, it repeats a cycle: the
// lamp goes off after randomSeed seconds, the car light randomSeedCar seconds later,
// the lamp comes back randomSeed seconds after that and the car light randomSeedCar
// seconds after that; then, at the end of that frame, the cycle starts again with new
// lengths (randomSeed uniform in [0, 0.5], randomSeedCar in [0, 0.25]) if the object is
// still active. A cycle lasts 2 × (randomSeed + randomSeedCar) seconds plus a frame, at
// most 1.5 s plus a frame. All waits are in game time: at time scale 0 the lights stay
// as they are. Once its object has been found inactive it does not start again.
//
// Scene fields: lightToFlicker, carLightToFlicker (objects, switched off and on).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LightFlicker : public fw::Behaviour {
 public:
  fw::Ref<fw::GameObject> lightToFlicker;
  fw::Ref<fw::GameObject> carLightToFlicker;

  void Start() override;
  void Visit(fw::Archive& a) override;

 private:
  fw::Routine Flicker();
  static void Switch(const fw::Ref<fw::GameObject>& light, bool on);

  float randomSeed = 0.0f;     // the lamp's interval this cycle, seconds
  float randomSeedCar = 0.0f;  // the car light's interval this cycle, seconds
};
