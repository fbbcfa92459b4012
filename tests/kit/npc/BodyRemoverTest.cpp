// BodyRemover: a corpse stays bodyStayTime seconds of game time from its enabling,
// sinks over sinkTime with its bodies kinematic and colliders off, then goes; disabled
// it stays, and enabling again starts the count anew. One-shot sounds at a point.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/npc/BodyRemover.h"
#include "kit/npc/PositionalSoundPlayer.h"

namespace fw::test {
namespace {

// The tests step the engine in frames of this fixed length and compare what they see with elapsed
// game time. All rows of the table share one engine and one clock, so times are measured from a
// start recorded per row, not from zero. A Ref taken while the object lives is what tells later
// whether it has been destroyed; the raw pointers cannot.
constexpr float kFrame = 1.0f / 60.0f;

class BodyRemoverTest : public ::testing::Test {
 protected:
  Engine engine;
  // Runs frames until `t` seconds of game time have passed since `from`.
  void RunTo(float from, float t) {
    while (Time::time() - from < t - 1e-4f) engine.Step(kFrame);
  }
};

TEST_F(BodyRemoverTest, TimingTable) {
  struct Case {
    const char* what;
    float stay, sink;
    float disableAt, enableAgainAt;  // < 0: never
    float checkAt;
    bool present, sinking;
    float depth;  // metres sunk by then
  };
  // All times count from the row's start. Half sunk: 0.5 s into a 1 s sink of 1.2 m gives 0.6 m.
  // Enabled again at 2.5 s, the 3 s stay ends at 5.5 s, so 6.0 s is again half way and the corpse
  // is gone by 6.5 s.
  const Case cases[] = {
      {"stays its time", 3, 1, -1, -1, 2.9f, true, false, 0},
      {"half sunk", 3, 1, -1, -1, 3.5f, true, true, 0.6f},
      {"gone after sinking", 3, 1, -1, -1, 4.1f, false, false, 0},
      {"no sinking time: gone at once", 2, 0, -1, -1, 2.1f, false, false, 0},
      {"disabled: stays", 1, 1, 0.5f, -1, 10, true, false, 0},
      {"enabled again: counts anew", 3, 1, 2, 2.5f, 6.0f, true, true, 0.6f},
      {"enabled again: gone in the end", 3, 1, 2, 2.5f, 6.6f, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* corpse = GameObject::Create("Corpse");
    corpse->transform()->set_position({0, 0, 0});
    GameObject* chest = GameObject::Create("Chest", corpse->transform());
    chest->transform()->localPosition = {0, 1, 0};
    chest->AddComponent<BoxCollider>();
    auto* body = chest->AddComponent<Rigidbody>();
    // Without gravity the chest does not fall away from the corpse during the stay.
    body->set_useGravity(false);
    auto* remover = corpse->AddComponent<BodyRemover>();
    remover->bodyStayTime = c.stay;
    remover->sinkTime = c.sink;
    remover->sinkDepth = 1.2f;
    Ref<GameObject> ref(corpse);
    const float start = Time::time();
    float now = 0;
    // Takes a time since the row's start, not a duration, and can only go forward: a row's
    // disable, enable and check times must be in that order.
    auto advance = [&](float to) {
      if (to > now) RunTo(start, to);
      now = to;
    };
    if (c.disableAt >= 0) {
      advance(c.disableAt);
      remover->set_enabled(false);
    }
    if (c.enableAgainAt >= 0) {
      advance(c.enableAgainAt);
      remover->set_enabled(true);
    }
    advance(c.checkAt);
    ASSERT_EQ(static_cast<bool>(ref), c.present);
    // The corpse and its components no longer exist in these rows, so nothing below may touch
    // their pointers.
    if (!c.present) continue;
    EXPECT_EQ(remover->sinking(), c.sinking);
    // Sinking lowers y, hence the sign. At 1.2 m/s a frame moves the corpse 0.02 m, so the
    // tolerance allows for about one frame.
    EXPECT_NEAR(-corpse->transform()->position().y, c.depth, 0.03f);
    // The body turns kinematic and the collider goes off only while sinking; a corpse that is
    // waiting or disabled keeps its physics.
    EXPECT_EQ(body->isKinematic(), c.sinking);
    EXPECT_EQ(chest->GetComponent<BoxCollider>()->enabled(), !c.sinking);
    Object::Destroy(corpse);
    engine.Step(kFrame);
  }
}

TEST_F(BodyRemoverTest, OneShotSoundAtAPointLastsItsClipOverThePitch) {
  Log::SetTerminal(false);
  const AudioClipPtr clip = AudioClip::FromFloat("Cry", 8000, 1, std::vector<float>(8000, 0.1f));  // 1 s
  Log::SetTerminal(true);
  ASSERT_TRUE(clip);
  // Without a clip there is no source to return, so callers must expect null.
  EXPECT_EQ(PositionalSoundPlayer::Play(nullptr, {0, 0, 0}, {}), nullptr);
  PositionalSoundPlayer::Settings s;
  s.volume = 0.6f;
  s.spatialBlend = 0;
  s.pitch = 2;
  s.minDistance = 1;
  s.maxDistance = 500;
  AudioSource* src = PositionalSoundPlayer::Play(clip, {3, 1, -2}, s);
  ASSERT_NE(src, nullptr);
  Ref<GameObject> obj(src->gameObject());
  EXPECT_EQ(src->transform()->position(), glm::vec3(3, 1, -2));
  EXPECT_EQ(src->clip, clip);
  EXPECT_FLOAT_EQ(src->volume, 0.6f);
  EXPECT_FLOAT_EQ(src->spatialBlend, 0.0f);
  EXPECT_FLOAT_EQ(src->pitch, 2.0f);
  EXPECT_FLOAT_EQ(src->maxDistance, 500.0f);
  // A 1 s clip at pitch 2 lasts 0.5 s; the checks at 0.45 and 0.55 s bracket that moment. After
  // the second one src must not be used.
  const float start = Time::time();
  RunTo(start, 0.45f);
  EXPECT_TRUE(obj);
  RunTo(start, 0.55f);
  EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace fw::test
