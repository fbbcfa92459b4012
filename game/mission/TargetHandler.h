#pragma once
// TargetHandler: the mission objective tracker of a mission scene (one per scene).
//
// It reads the level's kill target and time limit (MissionLevel), counts
// the NPC kills (CharacterDamage::OnNPCKilled, raised by the enemy damage), runs the
// mission countdown, keeps the HUD's kill and timer labels current and ends the
// mission by raising OnPlayerWon(kills, headshots, timeRemaining, isWon):
//   - the target reached: the countdown stops, the timer label empties, and 2 s of
//     game time later the success report (targetAchived, headshots, the time that was
//     left at the target kill, true);
//   - the countdown ran out: the failure report (targetAchived, headshots, 0, false);
//   - the player died (FPSPlayer::OnPlayerDied): the countdown stops, the timer
//     label empties, no report (the result screen shows the failure itself).
// A mission ends once: the first of these settles it (ended()). Kills after the
// target still count but schedule no second report; a death while the success report
// is pending leaves it to arrive (successPending()); the countdown is stopped at the
// target kill, so it cannot time out after a win.
//
// Lifecycle
//   Awake      publishes `Instance`, targetAchived = 0.
//   OnEnable   listens to the kill and death events, then SetTartget (the countdown
//              starts here: a briefing panel does not pause it).
//   OnDisable  stops listening; the countdown keeps running.
// The countdown and the pending report belong to this object: they end with it.
//
// Scene fields: EnemyKillsText, PlayerKillsText, TimmerText (text labels; a scene
// without one of them does not load). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/MissionEvents.h"
#include "packages/countdown_timer/CountdownTimer.h"
#include "packages/tween/Tween.h"

class TargetHandler : public fw::Behaviour {
 public:
  static fw::Ref<TargetHandler> Instance;
  // The end-of-mission report; the campaign (GameManager) listens to the same event.
  static constexpr fw::Event<int, int, float, bool>& OnPlayerWon = MissionEvents::OnPlayerWon;

  // Game time, in seconds, from the target kill to the success report.
  static constexpr float kSuccessReportDelay = 2.0f;

  // Kills of non-friendly NPCs: the number compared with the target.
  int targetAchived = 0;
  // Kills of friendly NPCs.
  int myteamkills = 0;
  // Kills reported as headshots, friendly or not.
  int headshots = 0;
  // "Enemy Kills: {myteamkills}", written from the first kill on.
  fw::Ref<fw::ui::Text> EnemyKillsText;
  // "{targetAchived}/{target}".
  fw::Ref<fw::ui::Text> PlayerKillsText;
  // The time left as minutes and seconds ("02:05"); empty once the countdown stopped.
  fw::Ref<fw::ui::Text> TimmerText;
  // The mission countdown (null before SetTartget, or without a current level).
  std::shared_ptr<fw::CountdownTimer> _testTimer;
  // The level's levelTarget and its time limit in seconds.
  int target = 0;
  std::int64_t levelTimeTarget = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  SceneFieldProblem CheckSceneFields() const override;
  static void RegisterMethods(fw::MethodTable& m);

  // Reads the level (MissionLevel: GameManager's current level by position; started
  // directly without GameManager, the first campaign level of this scene, logged),
  // resets the progress label and starts the countdown. Without a level (positions
  // outside the campaign, or no campaign level plays here) it logs an error and
  // starts no countdown.
  void SetTartget();
  // Listener of CharacterDamage::OnNPCKilled.
  void CharacterDamage_OnNPCKilled(bool isGoodNPC, bool isHeadshot);
  // Listener of FPSPlayer::OnPlayerDied.
  void Die();
  // The same conversion as Utilities::FloatToTime; the tracker uses "#00:00".
  static std::string FloatToTime(float toConvert, const std::string& format);

  // The mission has been settled: target reached, time out, or the player's death.
  bool ended() const { return end_ != End::None; }
  // The target was reached and the success report is still to come.
  bool successPending() const { return end_ == End::Target && successCall_ != 0; }

 private:
  enum class End { None, Target, TimeOut, Death };
  void ShowProgress();
  void ReportSuccess();

  End end_ = End::None;
  fw::DelayedCallId successCall_ = 0;
};
