#pragma once
// AutoplayBot: plays the campaign as a person would, from the splash on: it claims the
// daily reward, reads the coins, buys and equips the cheapest weapon it can afford,
// upgrades a talent when the coins cover it, opens the map, starts the current level,
// takes a gift weapon when the gift panel opens, walks the navigation grid toward the
// nearest enemy, turns the on-screen target assist on, aims at the chest, strafes while
// it fires, throws a grenade at a group, reloads, injects a health kit when low (and,
// with none left, walks to a health pickup on the grid),
// and on the result screen presses its first button ("Next" after a win, "Retry"
// after a loss). Once the given number of missions has ended it quits the engine.
//
// It acts only through the touch-control names and UI clicks by object path
// (ControlDriver), never by calling the game's code; it reads the game's state to
// decide. Every event it sees (screen shown, purchase, talent, level started, kill,
// result with the coins paid, "GState" saved) goes to the transcript.
//
// Call Tick() once before every engine frame, from the frame loop (headless or the
// window's). A click inside Tick runs its two frames itself. Exit status through
// Engine::Quit: 0 once the missions are played, 1 when the bot found no way on (no
// progress for kStuckSeconds of game time; the transcript says where).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/AutoplayTranscript.h"
#include "engine/core/Ref.h"
#include "game/mission/TargetHandler.h"
#include "packages/touch_controls/ControlDriver.h"

namespace fw {
class GameObject;
class NPCBrain;
class WeaponBehavior;
class WeaponInventory;
}  // namespace fw

class FPSPlayer;

class AutoplayBot {
 public:
  // Game seconds without a new event after which the bot gives up.
  static constexpr double kStuckSeconds = 900.0;
  // Health below which a kit is injected.
  static constexpr float kLowHealth = 60.0f;
  // Health below which, with no kit to inject, the bot walks to a health pickup.
  static constexpr float kSeekHealth = 50.0f;
  // Rounds (magazine and reserve) below which the bot picks up guns and goes for one.
  static constexpr int kLowRounds = 40;
  // Height of a soldier's chest above its feet (the middle of the torso's hit zones).
  static constexpr float kChestHeight = 1.28f;
  // Enemies with a clear line to the bot at which it looks for a spot fewer of them see
  // (or two, when hurt).
  static constexpr int kCrowd = 2;
  // How far (straight line, metres) a coin may lie for the bot to fetch it while no
  // enemy is in sight.
  static constexpr float kCoinReach = 15.0f;

  // Ends after `missions` missions, or with `untilCampaignWon` as soon as a save marks
  // every level completed.
  AutoplayBot(int missions, bool untilCampaignWon, AutoplayTranscript& transcript);

  void Tick();
  int missionsPlayed() const { return missionsPlayed_; }

 private:
  void Event(const std::string& event, nlohmann::json fields = nlohmann::json::object());
  void WatchScreens();
  bool Click(fw::GameObject* element, const std::string& what);
  void Menu();
  bool Shop();
  bool Talents();
  bool Map();
  bool ScrollIntoView(fw::GameObject* element);
  bool InView(fw::GameObject* element);
  void Mission();
  void Result();
  void Fight();
  void Aim(const glm::vec3& point, float* yawError, float* pitchError);
  fw::NPCBrain* NearestEnemy(const glm::vec3& from) const;
  int EnemiesNear(const glm::vec3& point, float radius) const;
  template <class Pickup>
  fw::GameObject* NearestPickup(const glm::vec3& from) const;
  fw::GameObject* NearestCoin(const glm::vec3& from, float reach) const;
  void PressPickups(FPSPlayer* me, const fw::WeaponBehavior* weapon);
  bool SwitchWeapon(fw::WeaponInventory* inventory, const fw::WeaponBehavior* current, double now);
  int SpareRounds(fw::WeaponInventory* inventory, const fw::WeaponBehavior* current) const;
  bool WorthShopping() const;
  void WalkTo(const glm::vec3& at, const glm::vec3& goal, double now);
  int SeenBy(const glm::vec3& eye) const;
  bool FindCover(const glm::vec3& at, float eyeHeight, int seenNow, glm::vec3* spot) const;
  void MoveToward(const glm::vec3& at, const glm::vec3& to, bool allowForward);
  void Hold(const std::string& name, bool held);
  void LetGo();

  int missions_;
  bool untilCampaignWon_;
  AutoplayTranscript& transcript_;
  fw::ControlDriver fingers_;
  int missionsPlayed_ = 0;
  bool campaignWon_ = false;  // the last save marks every level completed
  double lastEvent_ = 0.0;
  int scene_ = -1;
  std::vector<std::string> shown_;  // screens shown at the last look
  std::string lastMiss_;            // the last click that missed, logged once

  // Menu visit.
  bool rewardTried_ = false, shopDone_ = false, talentDone_ = false, levelClicked_ = false;
  // Mission.
  fw::Ref<TargetHandler> mission_;  // the tracker of the mission being played
  bool resultSeen_ = false, resultClicked_ = false, assistTried_ = false;
  int coinsAtStart_ = 0, kills_ = 0;
  size_t giftTries_ = 0;  // buttons of the open gift panel pressed so far
  std::string gstateAtStart_;
  std::vector<glm::vec3> path_;
  double nextPath_ = 0.0, nextReload_ = 0.0, nextKit_ = 0.0, nextGrenade_ = 0.0, strafeFlip_ = 0.0, stuckSince_ = 0.0, unstickUntil_ = 0.0;
  glm::vec3 lastPosition_{0.0f};
  bool strafeRight_ = false;

  // Where the mission's time went, for the result event: game seconds spent fighting
  // (an enemy in sight and in range), walking to an enemy, walking to a health pickup,
  // with no live enemy, stepping aside when stuck and fetching coins; how often it was
  // stuck, fell back and went for a coin.
  struct TimeSpent {
    double fight = 0, approach = 0, heal = 0, idle = 0, unstick = 0, cover = 0, coins = 0;
    int stuckWalks = 0, covers = 0, coinWalks = 0;
    float lowestHealth = 1e9f;
  };
  TimeSpent spent_;
  double lastFight_ = -1.0;
  double nextStatus_ = 0.0;
  double nextSwitch_ = 0.0, zoomUntil_ = 0.0, nextCover_ = 0.0, nextBulletTime_ = 0.0;
  // The spot it is falling back to, while crowded.
  bool covering_ = false;
  glm::vec3 cover_{0.0f};
  // The coin it is walking to, if any (one transcript line per coin).
  const fw::GameObject* coin_ = nullptr;
  bool fireToggle_ = false;  // semi-automatic weapons: the trigger is let go every other tick
  // The enemy aimed at and its velocity, for aiming ahead of it.
  const fw::NPCBrain* tracked_ = nullptr;
  glm::vec3 trackedAt_{0.0f}, trackedVelocity_{0.0f};
  double trackedTime_ = 0.0;  // game time of the last Fight(), -1 before the first
  bool diedSeen_ = false;
  void Spend(double* bucket, double now);
  void WatchDeath();
};
