// The zoom state by ironsights mode, going prone, the use tap on a "Usable" item and
// the use pictures the crosshair shows for what is in reach, and the backstab chance.
#include "engine/physics/BoxCollider.h"
#include "game/core/UIManager.h"
#include "game/player/CharacterDamage.h"
#include "kit/camera/Ironsights.h"
#include "kit/npc/NPCBrain.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

// Drives a built player through simulated frames: a test sets a flag on the input reader, advances
// time, then reads the player's state, the scope object, the crosshair image or the log.
// BuildWithScope has to run first, because the weapon, the scope and the named pictures come from
// it. The reader's flags are levels and not events, so a press lasts until the test clears it and
// lets a frame pass. The rows of a table share one player, so each row has to leave it unzoomed
// and with no item in reach for the next.
class PlayerZoomUseTest : public PlayerFixture {
 protected:
  // The UI manager and its scope object are made before Build, so both exist when the player
  // starts up. The four pictures get different names, so the sprite found later tells which one
  // was chosen.
  void BuildWithScope() {
    GameObject* hub = GameObject::Create("UI Manager");
    scope = GameObject::Create("Scope");
    scope->SetActive(false);
    auto* ui = hub->AddComponent<UIManager>();
    ui->zoomImage = scope;
    Build([](FPSPlayer& p) {
      p.pickupReticle = "pic/use";
      p.swapReticle = "pic/swap";
      p.noPickupReticle = "pic/no";
      p.aimingReticle = "pic/aim";
    });
    Weapon()->haveZoomPanel = true;
  }
  // Holds the zoom control for `seconds`, then lets go for one frame.
  void Zoom(float seconds) {
    reader->zoomHold = true;
    Seconds(seconds);
    reader->zoomHold = false;
    // The player sees the release only in a frame; without this one, a press set right after the
    // call would look like the same long hold.
    Frames(1);
  }
  // A "Usable" trigger on the pickup layer, 1.2 m in front of the eye.
  GameObject* Usable(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->set_tag("Usable");
    g->set_layer(11);
    g->transform()->localPosition = {0, 1.7f, 1.2f};
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Centred at z 1.2, the box reaches from 0.9 to 1.5 m ahead and from 1.4 to 2.0 m in height,
    // around the eye's 1.7.
    box->size = {0.6f, 0.6f, 0.6f};
    // Switched off and on after the fields are set, so that enabling runs with the final size and
    // trigger flag and not with the values of a fresh component.
    box->set_enabled(false);
    box->set_enabled(true);
    return g;
  }
  // The log is the witness of a use, so an item with no pickup component counts too. The count
  // runs from the last clear of the log.
  int UseCalls() { return log().Count("usable weapon call"); }
  GameObject* scope = nullptr;
};

// Each row presses, holds, releases and, where the zoom outlasts the release, unzooms with a
// second press. In "both" the same control is a tap at 0.2 s and a hold at 0.5 s, so the border
// lies between them.
TEST_F(PlayerZoomUseTest, ZoomModes) {
  struct Case {
    const char* mode;
    float hold;
    bool zoomedAfterRelease;
  };
  const Case cases[] = {
      {"toggle", 0.2f, true},  // the release does nothing
      {"both", 0.2f, true},    // a tap toggles
      {"both", 0.5f, false},   // a hold zooms while held
      {"hold", 0.1f, false},
  };
  BuildWithScope();
  Seconds(2.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.hold);
    hero->GetComponent<Ironsights>()->zoomMode = c.mode;
    Seconds(0.5f);
    ASSERT_FALSE(player->zoomed);
    reader->zoomHold = true;
    Frames(1);
    EXPECT_TRUE(player->zoomed);
    EXPECT_TRUE(scope->activeSelf());
    EXPECT_FALSE(Weapon()->spawnShell) << "no shells while the scope is up";
    // The press has already lasted one frame, so the whole hold is c.hold plus that frame.
    Seconds(c.hold);
    reader->zoomHold = false;
    Frames(1);
    EXPECT_EQ(player->zoomed, c.zoomedAfterRelease);
    EXPECT_EQ(scope->activeSelf(), c.zoomedAfterRelease) << "the scope goes with the zoom";
    EXPECT_EQ(Weapon()->spawnShell, !c.zoomedAfterRelease);
    if (player->zoomed) {
      // Reached by the "toggle" row and the short "both" row; 0.1 s counts as a tap in either, and
      // the next row then starts unzoomed.
      Zoom(0.1f);  // the next press unzooms
      EXPECT_FALSE(player->zoomed);
      EXPECT_FALSE(scope->activeSelf());
      EXPECT_TRUE(Weapon()->spawnShell);
    }
  }
}

TEST_F(PlayerZoomUseTest, GoingProneUnzoomsAtOnce) {
  BuildWithScope();
  // In toggle mode the zoom outlives the release, so only going prone can end it below.
  hero->GetComponent<Ironsights>()->zoomMode = "toggle";
  Seconds(2.5f);
  Zoom(0.1f);
  ASSERT_TRUE(player->zoomed);
  reader->proneHold = true;
  Frames(2);  // the movement goes prone, the player sees it the next frame
  EXPECT_TRUE(movement->prone);
  EXPECT_FALSE(player->zoomed);
  EXPECT_FALSE(scope->activeSelf());
  reader->zoomHold = true;
  Frames(2);
  EXPECT_FALSE(player->zoomed) << "no zoom while prone";
}

// A tap acts after its release, and only if it was short and began with the item in reach. Rows
// two and three each break one of these conditions.
TEST_F(PlayerZoomUseTest, AShortUseTapOnAUsableItemActsOnce) {
  struct Case {
    const char* what;
    float hold;
    bool itemThereAtPress;
    int calls;
  };
  const Case cases[] = {
      {"a tap of 0.2 s", 0.2f, true, 1},
      {"a tap longer than 0.4 s", 0.5f, true, 0},
      {"a tap begun with nothing in reach", 0.1f, false, 0},
  };
  BuildWithScope();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seconds(1.0f);
    GameObject* item = Usable("Item");
    item->SetActive(c.itemThereAtPress);
    // Lets the player look once at what is in reach before the press; in the third row that is
    // nothing.
    Frames(1);
    log().Clear();
    reader->useHold = true;
    Frames(1);
    EXPECT_EQ(UseCalls(), 0) << "the first press after a long pause never acts at once";
    // In the third row the item appears in mid-press. It is in reach at the release, so the
    // missing call must come from the state at the press.
    item->SetActive(true);
    Seconds(c.hold);
    reader->useHold = false;
    Frames(1);  // the release is noted
    EXPECT_EQ(UseCalls(), 0);
    Frames(1);  // the first frame after it
    EXPECT_EQ(UseCalls(), c.calls);
    // Catches a call that comes late or repeats.
    Seconds(0.5f);
    EXPECT_EQ(UseCalls(), c.calls);
    Object::DestroyImmediate(item);
  }
}

// The log is not cleared between the steps, so the counts add up: 1 after the first tap, 2 in the
// second press frame, and still 2 after that press is released.
TEST_F(PlayerZoomUseTest, APressSoonAfterAReleaseActsAtOnce) {
  BuildWithScope();
  // The item has to outlast its first use to be there for the second press.
  Usable("Item")->AddComponent<HealthPickup>()->removeOnUse = false;
  Seconds(1.0f);
  reader->useHold = true;
  Seconds(0.1f);
  reader->useHold = false;
  Frames(2);
  ASSERT_EQ(UseCalls(), 1);
  Seconds(0.1f);
  reader->useHold = true;
  Frames(1);
  EXPECT_EQ(UseCalls(), 2) << "in the press frame itself";
  reader->useHold = false;
  Seconds(0.5f);
  EXPECT_EQ(UseCalls(), 2);
}

TEST_F(PlayerZoomUseTest, TheUsePictureTellsWhatUsingWouldDo) {
  struct Case {
    const char* what;
    const char* kind;  // weapon, health, ammo, plain
    bool owned, full, removeOnUse, swapPicture;
    const char* picture;  // the item's own picture
    const char* shown;
  };
  const Case cases[] = {
      {"new weapon", "weapon", false, false, true, true, "pic/gun", "pic/gun"},
      {"new weapon, hands full", "weapon", false, true, true, true, "pic/gun", "pic/swap"},
      {"new weapon, hands full, no swap picture wanted", "weapon", false, true, true, false, "pic/gun", "pic/gun"},
      {"owned weapon that stays", "weapon", true, false, false, true, "pic/gun", "pic/no"},
      {"owned weapon taken on use", "weapon", true, false, true, true, "pic/gun", "pic/gun"},
      {"new weapon without a picture", "weapon", false, false, true, true, "", "pic/use"},
      {"health", "health", false, false, true, true, "pic/health", "pic/health"},
      {"ammunition", "ammo", false, false, true, true, "pic/ammo", "pic/ammo"},
      {"anything else usable", "plain", false, false, true, true, "", "pic/use"},
  };
  BuildWithScope();
  Seconds(2.5f);
  // Taken before any row changes what the player owns. A full row sets the limit to the present
  // count, the others to this count plus five, so there is room for one more.
  const int totalWeapons = inventory->totalWeapons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBehavior* three = inventory->At(3);
    ASSERT_NE(three, nullptr);
    // Slot 3 matches the weaponNumber of the pickup below, so this flag decides whether the player
    // already owns the offered weapon.
    three->haveWeapon = c.owned;
    inventory->maxWeapons = c.full ? inventory->totalWeapons : totalWeapons + 5;
    player->useSwapReticle = c.swapPicture;
    GameObject* item = Usable("Item");
    // As a std::string, == compares the text; on the char pointers it would compare addresses. The
    // kind "plain" matches no branch and leaves the item with its tag alone.
    const std::string kind = c.kind;
    if (kind == "weapon") {
      auto* w = item->AddComponent<WeaponPickup>();
      w->weaponNumber = 3;
      w->weaponPicture = c.picture;
      w->removeOnUse = c.removeOnUse;
    } else if (kind == "health") {
      item->AddComponent<HealthPickup>()->healthPicture = c.picture;
    } else if (kind == "ammo") {
      item->AddComponent<AmmoPickup>()->ammoPicture = c.picture;
    }
    Frames(1);
    EXPECT_EQ(player->pickupTex, c.shown);
    EXPECT_EQ(crosshair->GetComponent<ui::Image>()->sprite, c.shown);
    Object::DestroyImmediate(item);
    Frames(1);
    EXPECT_EQ(crosshair->GetComponent<ui::Image>()->sprite, "pic/aim") << "the aiming crosshair is back";
  }
}


TEST_F(PlayerZoomUseTest, AnNpcInReachIsOpenToABackstabFromBehindWithAMeleeWeapon) {
  struct Case {
    const char* what;
    bool melee, behind;
    float hitPoints;
    bool backstab;
  };
  const Case cases[] = {
      {"knife, behind, alive", true, true, 100, true},
      {"knife, in front", true, false, 100, false},
      {"rifle, behind", false, true, 100, false},
      {"knife, behind, dead", true, true, 0, false},
  };
  BuildWithScope();
  Seconds(2.5f);
  GameObject* soldier = GameObject::Create("Soldier");
  soldier->set_layer(13);
  // The box made below stands from the ground to 2 m and from 1.0 to 1.6 m ahead, so a level ray
  // from the eye at 1.7 m meets it.
  soldier->transform()->localPosition = {0, 1.0f, 1.3f};
  auto* box = soldier->AddComponent<BoxCollider>();
  box->size = {0.6f, 2.0f, 0.6f};
  box->set_enabled(false);
  box->set_enabled(true);
  auto* brain = soldier->AddComponent<NPCBrain>();
  brain->set_enabled(false);  // it stands as the case sets it
  auto* damage = soldier->AddComponent<CharacterDamage>();
  damage->set_enabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The swing delay alone makes the weapon count as melee here: the same weapon is the knife at
    // 0.4 and the rifle at 0.
    Weapon()->meleeSwingDelay = c.melee ? 0.4f : 0.0f;
    brain->playerIsBehind = c.behind;
    damage->hitPoints = c.hitPoints;
    Frames(1);
    EXPECT_EQ(player->canBackstab, c.backstab);
    // Expected in every row, so a refused backstab comes from the weapon, the side or the hit
    // points and not from a ray that missed.
    EXPECT_EQ(player->AIComponent.Get(), brain) << "the NPC under the reach ray";
  }
}


TEST_F(PlayerZoomUseTest, TheCrosshairHidesWhileZoomedAndReturnsAFifthOfASecondAfter) {
  BuildWithScope();
  hero->GetComponent<Ironsights>()->zoomMode = "toggle";
  Seconds(2.5f);
  auto* image = crosshair->GetComponent<ui::Image>();
  ASSERT_TRUE(image->enabled());
  Zoom(0.1f);
  ASSERT_TRUE(player->zoomed);
  EXPECT_FALSE(image->enabled());
  reader->zoomHold = true;  // the next press unzooms at once
  Frames(1);
  ASSERT_FALSE(player->zoomed);
  // Read after the frame that ended the zoom, so the measured time starts at that frame's clock.
  const float ended = Time::time();
  reader->zoomHold = false;
  ASSERT_TRUE(RunUntil([&] { return image->enabled(); }, 1.0f, "the crosshair back"));
  // The crosshair can return only on a frame, so the window runs from one frame under 0.2 s to two
  // frames over.
  EXPECT_GE(Time::time() - ended, 0.2f - kFrame);
  EXPECT_LE(Time::time() - ended, 0.2f + 2 * kFrame);
}

}  // namespace
}  // namespace fw::test
