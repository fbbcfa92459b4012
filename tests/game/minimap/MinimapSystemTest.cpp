// Minimap: icons made from the template for each enabled tracked object, placed around
// the focus (turned with it) one frame behind, hidden beyond the radius; the failure
// texts; an object enabled again getting its own icon back; icons of destroyed objects
// handed on; the instance lookup.
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/MinimapIcon.h"
#include "game/player/MinimapObject.h"
#include "game/player/MinimapSystem.h"

namespace {

// Builds a small minimap by hand and steps the engine frame by frame to check where icons sit,
// when they show and who owns them. Enabling a tracked object registers it at once:
// m_objs_iconsDict maps the object to its icon and m_iconsPool holds the icons being updated.
// Disabling takes the icon out of the pool but keeps the entry, while destroying the object frees
// the icon as a spare for the next one. A frame tests an icon's visibility at its previous
// position and then moves it, so the number of steps before a check matters.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kTemplatePicture = "textures/minimap/Dot";
// Must match the logged text. If the wording drifted, the checks that it is absent would still
// pass, and just those that expect it would fail.
constexpr const char* kNotRegistered = "Trying to unregister icon that is not registered, how did this happen?";
constexpr const char* kNoPrefab = "Icon prefab is null, aborting icon construction.";

// Wires up the map without the prefab, so that a test can change the scale, the template or the
// focus on its own.
class MinimapSystemTest : public ::testing::Test {
 protected:
  MinimapSystemTest() {
    focus = fw::GameObject::Create("Player");
    fw::GameObject* m = fw::GameObject::Create("Minimap");
    // The visibility tests count on a radius of 100 units, half of this side.
    m->AddComponent<fw::ui::RectTransform>()->Place({1, 0}, {-120, 120}, {200, 200});
    fw::GameObject* root = fw::GameObject::Create("Icons", m->transform());
    iconsRoot = root->AddComponent<fw::ui::RectTransform>();
    iconsRoot->Stretch();
    // The template, kept inactive as a prefab is.
    iconTemplate = fw::GameObject::Create("Icon", m->transform());
    iconTemplate->SetActive(false);
    // New icons start at the template's position, here the centre, so they pass their first radius
    // test wherever their object stands.
    iconTemplate->AddComponent<fw::ui::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {12, 12});
    iconTemplate->AddComponent<fw::ui::Image>()->sprite = kTemplatePicture;
    iconTemplate->AddComponent<MinimapIcon>();
    map = m->AddComponent<MinimapSystem>();
    // The focus, root and template are set before a test tracks anything, because an icon is made
    // as soon as an object registers.
    map->m_mapFocus = focus;
    map->m_iconsRoot = iconsRoot;
    map->m_iconPrefab = iconTemplate;
  }

  // Adding the component to an active object registers it, so its icon can be looked up on return
  // without stepping a frame.
  MinimapObject* Tracked(const glm::vec3& at, const std::string& name = "Barrel") {
    fw::GameObject* g = fw::GameObject::Create(name);
    g->transform()->set_position(at);
    return g->AddComponent<MinimapObject>();
  }
  // Uses find so that an object without an entry gives null and does not throw, which lets tests
  // check that there is no icon.
  MinimapIcon* IconOf(const MinimapObject* obj) {
    auto it = map->m_objs_iconsDict.find(obj);
    return it == map->m_objs_iconsDict.end() ? nullptr : it->second.Get();
  }
  // A missing icon counts as hidden.
  static bool Shown(const MinimapIcon* icon) { return icon && icon->gameObject()->activeSelf(); }
  static glm::vec2 At(const MinimapIcon* icon) { return icon->rectTransform->anchoredPosition; }

  // Declared before the pointers and built before the constructor body runs, so the engine exists
  // when the first objects are created.
  fw::Engine engine;
  fw::LogCapture log;
  fw::GameObject* focus = nullptr;
  fw::GameObject* iconTemplate = nullptr;
  fw::ui::RectTransform* iconsRoot = nullptr;
  MinimapSystem* map = nullptr;
};

TEST_F(MinimapSystemTest, PlacesIconsAroundTheTurnedFocus) {
  struct Case {
    const char* what;
    glm::vec3 focusAt;
    float focusYaw;  // degrees, turning right
    float scale;
    glm::vec3 world;
    glm::vec3 converted;  // ConvertPosition: (local x, local z, 0)
    glm::vec2 anchored;   // UI units, y down: forward is up on the map
  };
  // The first case gives local (10, 30), which scale 2 makes (20, 60) and the flipped y axis (20,
  // -60). In the fourth, the focus faces +x with its right side towards -z, so a point 10 along +z
  // lies 10 to the left.
  const Case cases[] = {
      {"ahead and right, scaled", {0, 0, 0}, 0, 2, {10, 0, 30}, {10, 30, 0}, {20, -60}},
      {"height does not count", {0, 0, 0}, 0, 1, {4, 25, -3}, {4, -3, 0}, {4, 3}},
      {"relative to the focus", {5, 0, 5}, 0, 1, {5, 0, 15}, {0, 10, 0}, {0, -10}},
      {"turned right: what was ahead is on the left", {0, 0, 0}, 90, 1, {0, 0, 10}, {-10, 0, 0}, {-10, 0}},
      {"turned right: what it faces is ahead", {0, 0, 0}, 90, 1, {10, 0, 0}, {0, 10, 0}, {0, -10}},
      {"turned round: behind is ahead", {0, 0, 0}, 180, 3, {0, 0, -5}, {0, 5, 0}, {0, -15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    focus->transform()->set_position(c.focusAt);
    focus->transform()->set_rotation(fw::Transform::FromEuler({0, c.focusYaw, 0}));
    map->m_Scale = c.scale;
    MinimapObject* obj = Tracked(c.world);
    // ConvertPosition gives the turned offset before the scale and the y flip, which show up only
    // in the icon's anchored position.
    EXPECT_LT(glm::distance(map->ConvertPosition(c.world), c.converted), 1e-4f);
    engine.Step(kFrame);
    EXPECT_LT(glm::distance(At(IconOf(obj)), c.anchored), 1e-4f);
    // Removes the object and lets a frame take its icon back, so the next case does not start with
    // two tracked objects.
    fw::Object::Destroy(obj->gameObject());
    engine.Step(kFrame);
  }
}

TEST_F(MinimapSystemTest, ShowsAndHidesOneFrameAfterCrossingTheRadius) {
  map->m_Scale = 2;
  MinimapObject* obj = Tracked({10, 0, 60});  // (20, -120): beyond 100
  MinimapIcon* icon = IconOf(obj);
  ASSERT_NE(icon, nullptr);
  engine.Step(kFrame);  // tested at the template's position first
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(At(icon), glm::vec2(20, -120));
  // The icon now stands at (20, -120), about 122 from the centre, so this frame's test hides it.
  engine.Step(kFrame);
  EXPECT_FALSE(Shown(icon));

  obj->transform()->set_position({10, 0, 30});  // (20, -60): about 63
  engine.Step(kFrame);
  EXPECT_FALSE(Shown(icon));  // still tested where it was
  EXPECT_EQ(At(icon), glm::vec2(20, -60));
  engine.Step(kFrame);
  EXPECT_TRUE(Shown(icon));

  // A template placed outside the radius: its new icons start hidden.
  iconTemplate->GetComponent<fw::ui::RectTransform>()->anchoredPosition = {0, 150};
  // The earlier object still holds its icon, so this one is made from the moved template. It is
  // tested at 150 first and hidden, then moved to (0, -2), where the next frame shows it.
  MinimapIcon* far = IconOf(Tracked({0, 0, 1}));
  engine.Step(kFrame);
  EXPECT_FALSE(Shown(far));
  engine.Step(kFrame);
  EXPECT_TRUE(Shown(far));
}

TEST_F(MinimapSystemTest, IconsTakeTheObjectsLook) {
  MinimapObject* plain = Tracked({1, 0, 1});
  // The look is applied when the object is enabled, so the config is changed while it is disabled.
  plain->set_enabled(false);
  plain->m_config.color = {0.2f, 0.9f, 0.3f, 1};
  plain->set_enabled(true);
  MinimapObject* pictured = Tracked({2, 0, 2});
  pictured->set_enabled(false);
  pictured->m_config = {"textures/minimap/Barrel", {1, 0.5f, 0.1f, 0.8f}};
  pictured->set_enabled(true);
  // Both were first made with the default look and come back dressed on enable.
  const fw::ui::Image* a = IconOf(plain)->imageComponent();
  const fw::ui::Image* b = IconOf(pictured)->imageComponent();
  // Just the colour was configured here, so the picture stays the template's.
  EXPECT_EQ(a->sprite, kTemplatePicture);
  EXPECT_EQ(a->color, glm::vec4(0.2f, 0.9f, 0.3f, 1));
  EXPECT_EQ(b->sprite, "textures/minimap/Barrel");
  EXPECT_EQ(b->color, glm::vec4(1, 0.5f, 0.1f, 0.8f));
  EXPECT_EQ(IconOf(plain)->gameObject()->transform()->parent(), iconsRoot->transform());
  EXPECT_FALSE(iconTemplate->activeSelf());  // the template is left as it was
}

TEST_F(MinimapSystemTest, UnregisteringHidesAtOnceAndUnknownObjectsAreReported) {
  MinimapObject* obj = Tracked({0, 0, 5});
  engine.Step(kFrame);
  MinimapIcon* icon = IconOf(obj);
  ASSERT_TRUE(Shown(icon));
  ASSERT_EQ(map->m_iconsPool.size(), 1u);

  obj->set_enabled(false);
  EXPECT_FALSE(Shown(icon));
  EXPECT_TRUE(map->m_iconsPool.empty());
  EXPECT_EQ(IconOf(obj), icon);  // the entry stays
  // Would put the icon at (0, -2) if it were still updated.
  obj->transform()->set_position({0, 0, 2});
  engine.Step(kFrame);
  EXPECT_FALSE(Shown(icon));
  EXPECT_EQ(At(icon), glm::vec2(0, -5));  // no longer updated
  EXPECT_FALSE(log.Contains(kNotRegistered));

  // An object whose icon was destroyed, and one that never registered.
  MinimapObject* stranger = Tracked({0, 0, 0}, "Stranger");
  fw::Object::Destroy(IconOf(stranger)->gameObject());
  // Lets the destruction take effect before the object unregisters.
  engine.Step(kFrame);
  stranger->set_enabled(false);
  EXPECT_EQ(log.Count(kNotRegistered), 1);
  fw::GameObject* idle = fw::GameObject::Create("Idle");
  // Inactive before the component is added, so the component is not enabled and does not register.
  idle->SetActive(false);
  map->UnRegisterMMObject(idle->AddComponent<MinimapObject>());
  EXPECT_EQ(log.Count(kNotRegistered), 2);
  EXPECT_TRUE(log.Contains(fw::LogLevel::Error, kNotRegistered));
  // This is the stranger's: obj left the pool when it was disabled, and a failed unregistration
  // removes nothing.
  EXPECT_EQ(map->m_iconsPool.size(), 1u);  // nothing else changed
  EXPECT_EQ(IconOf(obj), icon);
}

TEST_F(MinimapSystemTest, MissingTemplateGivesNoIcon) {
  // Cleared before the object is made, since registering is the moment the template is needed.
  map->m_iconPrefab = nullptr;
  MinimapObject* obj = Tracked({0, 0, 5});
  EXPECT_TRUE(log.Contains(kNoPrefab));
  EXPECT_EQ(IconOf(obj), nullptr);
  EXPECT_TRUE(map->m_iconsPool.empty());
  EXPECT_EQ(iconsRoot->transform()->childCount(), 0);
  obj->set_enabled(false);  // it never had an icon
  EXPECT_TRUE(log.Contains(fw::LogLevel::Error, kNotRegistered));
}

TEST_F(MinimapSystemTest, EnabledAgainReusesItsIcon) {
  MinimapObject* obj = Tracked({0, 0, 5});
  MinimapObject* other = Tracked({3, 0, 0});
  engine.Step(kFrame);
  MinimapIcon* icon = IconOf(obj);
  for (int round = 0; round < 5; ++round) {
    obj->gameObject()->SetActive(false);
    obj->transform()->set_position({0, 0, 6.0f + round});
    engine.Step(kFrame);
    obj->gameObject()->SetActive(true);
    // No frame has run since the object became active, so finding the icon here shows that
    // enabling itself restores it. Unlike a new icon, it is also placed right away: round 0 puts
    // it at -6 and round 4 at -10.
    EXPECT_EQ(IconOf(obj), icon);
    EXPECT_TRUE(Shown(icon));  // at once, where the object now is
    EXPECT_EQ(At(icon), glm::vec2(0, -6.0f - round));
    engine.Step(kFrame);
  }
  // Still one icon for each of the two objects after five rounds, so coming back neither makes a
  // second icon nor adds the old one to the pool twice.
  EXPECT_EQ(map->m_iconsPool.size(), 2u);
  EXPECT_EQ(map->m_objs_iconsDict.size(), 2u);
  EXPECT_EQ(iconsRoot->transform()->childCount(), 2);
  obj->transform()->set_position({0, 0, 1});
  engine.Step(kFrame);
  EXPECT_EQ(At(icon), glm::vec2(0, -1));  // updated again
  EXPECT_EQ(At(IconOf(other)), glm::vec2(3, 0));
}

TEST_F(MinimapSystemTest, DestroyedObjectsHandTheirIconsOn) {
  MinimapObject* first = Tracked({0, 0, 5});
  first->set_enabled(false);
  // A look of its own, so that anything left on the icon when it is handed on would show in the
  // next object's checks.
  first->m_config = {"textures/minimap/Gift", {1, 0, 0, 1}};
  first->set_enabled(true);
  MinimapIcon* icon = IconOf(first);
  fw::Object::Destroy(first->gameObject());
  engine.Step(kFrame);
  EXPECT_FALSE(Shown(icon));
  EXPECT_EQ(map->spareIconCount(), 1u);
  // Unlike disabling, destruction drops the entry, which frees the icon for another object.
  EXPECT_TRUE(map->m_objs_iconsDict.empty());

  MinimapObject* next = Tracked({4, 0, 0}, "Soldier");  // default look
  EXPECT_EQ(IconOf(next), icon);
  EXPECT_EQ(icon->target.Get(), next);
  // A reused icon must go back to the template's picture and to white before it serves an object
  // with the default look.
  EXPECT_EQ(icon->imageComponent()->sprite, kTemplatePicture);
  EXPECT_EQ(icon->imageComponent()->color, glm::vec4(1));
  EXPECT_EQ(map->spareIconCount(), 0u);
  engine.Step(kFrame);
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(At(icon), glm::vec2(4, 0));
  EXPECT_EQ(iconsRoot->transform()->childCount(), 1);
}

TEST_F(MinimapSystemTest, InstanceIsFoundAgainAfterItIsDestroyed) {
  EXPECT_EQ(MinimapSystem::Instance(), map);
  fw::Object::Destroy(map->gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(MinimapSystem::Instance(), nullptr);
  // Neither registering nor unregistering may fail or complain when there is no map, as in a scene
  // without one.
  MinimapObject* orphan = Tracked({0, 0, 1});  // no map: no icon, nothing logged
  orphan->set_enabled(false);
  EXPECT_FALSE(log.Contains(kNotRegistered));
  fw::GameObject* second = fw::GameObject::Create("Minimap 2");
  MinimapSystem* other = second->AddComponent<MinimapSystem>();
  // The instance is static and outlives a single lookup, so it is cleared to force a fresh search,
  // which has to find the second map.
  MinimapSystem::m_instance.Reset();  // forgotten: looked up in the scenes again
  EXPECT_EQ(MinimapSystem::Instance(), other);
}

}  // namespace
