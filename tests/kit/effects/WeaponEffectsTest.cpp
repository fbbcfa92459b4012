// The object pool and the weapon effects on the kit test range: copies made once and
// reused (the oldest first when the cap is reached), handed back after their lifetime
// in simulated time, and impacts chosen by the struck surface's tag.
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "kit/effects/EjectedShell.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/PoolItem.h"
#include "kit/effects/WeaponEffects.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

// Plays effects through the test range's own ObjectPool and WeaponEffects and judges them by the
// pool's counts, the copies' parked flags and their transforms. Some tests build a prefab and
// spawn it directly, others call an effect and look for the copy it took from the pool. Pool
// limits and prefab components are set before a prefab's first Spawn, because that call already
// makes the warm copies. Everything happens around this spot, far out from the origin.
const glm::vec3 kSpot(200.0f, 1.0f, 0.0f);

class WeaponEffectsTest : public GameFixture {
 protected:
  // The scene must be loaded before the two instances can be fetched. A failed ASSERT here keeps
  // the test body from running on a null pointer.
  void SetUp() override {
    LoadScene(BuildIndexOf("scenes/KitTestRange.json"));
    pool_ = ObjectPool::Instance.Get();
    fx_ = WeaponEffects::Instance.Get();
    ASSERT_NE(pool_, nullptr);
    ASSERT_NE(fx_, nullptr);
  }
  // The template itself stays inactive, so only the copies the pool makes from it play.
  GameObject* Prefab(float lifetime) {
    GameObject* p = GameObject::Create("Test Effect");
    p->AddComponent<PoolItem>()->lifetime = lifetime;
    p->SetActive(false);
    return p;
  }
  // With body set, the surface also gets a rigid body, without gravity so that it stays at kSpot.
  Collider* Surface(const std::string& tag, bool body = false) {
    GameObject* g = GameObject::Create("Surface " + tag);
    g->set_tag(tag);
    g->transform()->set_position(kSpot);
    auto* box = g->AddComponent<BoxCollider>();
    if (body) g->AddComponent<Rigidbody>()->set_useGravity(false);
    return box;
  }
  // Builds the hit by hand instead of casting a ray. The point lies half a unit before the
  // surface's centre and the normal faces back against the {0, 0, 1} shot direction the tests use.
  // The rigidbody is taken from the collider, so it follows whether Surface was given a body.
  RaycastHit HitOn(Collider* c) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = kSpot + glm::vec3(0, 0, -0.5f);
    h.normal = {0, 0, -1};
    return h;
  }
  ObjectPool* pool_ = nullptr;
  WeaponEffects* fx_ = nullptr;
};

TEST_F(WeaponEffectsTest, ThePoolMakesItsCopiesOnceAndReusesTheOldestAtTheCap) {
  // With 2 warmed and a cap of 3, the first two spawns use the warm copies, the third makes the
  // last one allowed, and the fourth has to take back a copy that is still out.
  pool_->warmCount = 2;
  pool_->maxPerPrefab = 3;
  GameObject* prefab = Prefab(0.0f);
  GameObject* first = pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(pool_->CountMade(prefab), 2) << "warmed";
  GameObject* second = pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0));
  GameObject* third = pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(pool_->CountMade(prefab), 3);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  GameObject* fourth = pool_->Spawn(prefab, kSpot + glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(fourth, first) << "the copy handed out longest ago";
  EXPECT_EQ(pool_->CountMade(prefab), 3);
  // The fourth spawn asked for a place one unit along x, so a reused copy must be moved and not
  // just handed out again.
  EXPECT_NEAR(fourth->transform()->position().x, kSpot.x + 1, 1e-5f);
  EXPECT_TRUE(pool_->Return(second));
  EXPECT_TRUE(second->GetComponent<PoolItem>()->parked());
  // By now the copy out longest is the third, so getting the second shows that a parked copy is
  // preferred to taking one back.
  EXPECT_EQ(pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0)), second) << "a returned copy first";
  EXPECT_FALSE(pool_->Return(prefab)) << "not one of the pool's copies";
}

TEST_F(WeaponEffectsTest, ACopyGoesBackAfterItsLifetimeAndItsLightGoesOutFirst) {
  GameObject* prefab = Prefab(0.5f);
  // The light goes out at 0.1 s and the copy goes back at 0.5 s. The checks at 0.15 s and 0.55 s
  // fall just after each.
  prefab->GetComponent<PoolItem>()->lightTime = 0.1f;
  prefab->AddComponent<Light>();
  GameObject* copy = pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0));
  auto* light = copy->GetComponent<Light>();
  EXPECT_TRUE(light->enabled());
  Seconds(0.15f);
  EXPECT_FALSE(light->enabled());
  EXPECT_FALSE(copy->GetComponent<PoolItem>()->parked());
  Seconds(0.4f);
  EXPECT_TRUE(copy->GetComponent<PoolItem>()->parked());
  EXPECT_FALSE(copy->GetComponent<PoolItem>()->enabled()) << "a parked copy costs no frame calls";
  EXPECT_EQ(pool_->CountOut(prefab), 0);
}

TEST_F(WeaponEffectsTest, ImpactsAreChosenByTheSurfaceTag) {
  struct Case {
    const char* tag;
    const char* impact;  // the prefab object's name
    bool decal;
  };
  const Case cases[] = {
      {"Flesh", "Blood", false}, {"Metal", "Spark", true}, {"Water", "Splash", false}, {"Untagged", "Dust", true},
      {"Wood", "Dust", true},  // no row of its own: the defaults
  };
  // Decals are counted on the default prefab in each row, so Metal is expected to leave this same
  // decal although its impact differs.
  const GameObject* decalPrefab = fx_->defaultDecal.Get();
  ASSERT_NE(decalPrefab, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const WeaponEffects::Surface* row = fx_->SurfaceFor(c.tag);
    // SurfaceFor gives null for a tag without a row, as for Wood, and the default impact then
    // applies.
    const GameObject* impact = row ? row->impact.Get() : fx_->defaultImpact.Get();
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->name(), c.impact);
    // No frame runs inside the loop, so copies from earlier rows are still out; Dust comes up
    // twice. Only the difference belongs to this row.
    const int impactsBefore = pool_->CountOut(impact);
    const int decalsBefore = pool_->CountOut(decalPrefab);
    Collider* surface = Surface(c.tag);
    fx_->ImpactEffects(HitOn(surface), {0, 0, 1});
    EXPECT_EQ(pool_->CountOut(impact), impactsBefore + 1);
    EXPECT_EQ(pool_->CountOut(decalPrefab), decalsBefore + (c.decal ? 1 : 0));
    Object::DestroyImmediate(surface->gameObject());
  }
}

TEST_F(WeaponEffectsTest, AFleshHitMovesTheFleshImpactAndADecalRidesOnABody) {
  Collider* flesh = Surface("Flesh");
  RaycastHit hit = HitOn(flesh);
  // Moved off the centre in x and y, so an effect placed at the surface's middle would not pass.
  hit.point = kSpot + glm::vec3(0.2f, 0.3f, -0.5f);
  fx_->ImpactEffects(hit, {0, 0, 1});
  EXPECT_NEAR(glm::length(fx_->fleshImpactPosition() - hit.point), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(Find("Flesh Impact")->transform()->position() - hit.point), 0.0f, 1e-5f);

  Collider* crate = Surface("Metal", true);
  Frames(1);
  const GameObject* decalPrefab = fx_->SurfaceFor("Metal")->decal.Get();
  fx_->ImpactEffects(HitOn(crate), {0, 0, 1});
  bool riding = false;
  // A copy bears its prefab's name, which is how the decal is recognised among the crate's
  // children.
  for (Transform* t : crate->transform()->children()) riding = riding || t->gameObject()->name() == decalPrefab->name();
  EXPECT_TRUE(riding) << "the decal is parented to the body it struck";
}

TEST_F(WeaponEffectsTest, ATracerSpansTheShotAndAShellFallsAndComesToRest) {
  fx_->Tracer(kSpot, kSpot + glm::vec3(0, 0, 12));
  const GameObject* tracer = fx_->tracer.Get();
  ASSERT_EQ(pool_->CountOut(tracer), 1);
  // Parked copies are children of the pool as well, so they are skipped to find the one in flight.
  for (Transform* t : pool_->transform()->children())
    if (!t->gameObject()->GetComponent<PoolItem>()->parked() && t->gameObject()->name() == tracer->name()) {
      EXPECT_NEAR(t->localScale.z, 12.0f, 1e-4f) << "as long as the shot";
      EXPECT_NEAR(t->position().z, kSpot.z + 6.0f, 1e-4f) << "centred on it";
      EXPECT_NEAR(glm::dot(t->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    }

  GameObject* floor = GameObject::Create("Shell Floor");
  floor->transform()->set_position(kSpot + glm::vec3(0, -1.5f, 0));
  // One unit thick and centred 1.5 below the spot, so its top is at kSpot.y - 1.0, where the shell
  // should come to rest.
  floor->transform()->localScale = {10, 1, 10};
  floor->AddComponent<BoxCollider>();
  Frames(1);
  GameObject* ejector = GameObject::Create("Ejector");
  // The ejector is not rotated, so its right is +x, the direction checked at the end.
  ejector->transform()->set_position(kSpot);
  fx_->EjectShell(ejector->transform());
  EjectedShell* shell = nullptr;
  for (Transform* t : pool_->transform()->children())
    if (auto* s = t->gameObject()->GetComponent<EjectedShell>(); s && !t->gameObject()->GetComponent<PoolItem>()->parked()) shell = s;
  ASSERT_NE(shell, nullptr);
  EXPECT_FALSE(shell->resting());
  ASSERT_TRUE(RunUntil([&] { return shell->resting(); }, 3.0f, "the shell to come to rest"));
  EXPECT_GE(shell->bounces(), 1);
  EXPECT_NEAR(shell->transform()->position().y, kSpot.y - 1.0f, 0.05f) << "on the floor's top";
  EXPECT_GT(shell->transform()->position().x, kSpot.x) << "thrown out to the right";
}

TEST_F(WeaponEffectsTest, ACopyDestroyedWithTheObjectItRodeOnIsForgotten) {
  pool_->warmCount = 1;
  // With room for only one copy, a destroyed copy that still held its place would leave the next
  // Spawn nothing to hand out.
  pool_->maxPerPrefab = 1;
  GameObject* prefab = Prefab(0.0f);
  GameObject* crate = GameObject::Create("Doomed Crate");
  // Held in a Ref, which turns false once the object is destroyed, where a plain pointer would
  // dangle.
  Ref<GameObject> first(pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0), crate->transform()));
  ASSERT_TRUE(first);
  Object::Destroy(crate);
  Frames(1);
  EXPECT_FALSE(first) << "gone with the crate";
  GameObject* next = pool_->Spawn(prefab, kSpot, glm::quat(1, 0, 0, 0));
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->GetComponent<PoolItem>()->parked());
  EXPECT_EQ(pool_->CountMade(prefab), 1);
  // Spawned without a parent, the new copy hangs under the pool and not under the lost crate.
  EXPECT_EQ(next->transform()->parent(), pool_->transform());
}

}  // namespace
}  // namespace fw::test
