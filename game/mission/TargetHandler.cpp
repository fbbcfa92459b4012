/*
 * Turns kill events, a countdown and the player's death into a single mission outcome. Enabling
 * subscribes to the events and starts the countdown; from then on the kill listener, the timer
 * callback and Die test ended() before they set end_, so whichever comes first decides and the
 * later ones leave the outcome alone. A reached target schedules ReportSuccess, a time-out raises
 * OnPlayerWon at once, and a death raises nothing. SetTartget does not reset end_, so enabling the
 * component again does not reopen a settled mission.
 */
#include "game/mission/TargetHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/player/CharacterDamage.h"
#include "game/player/FPSPlayer.h"
#include "game/core/Utilities.h"
#include "game/mission/MissionLevel.h"

FW_COMPONENT(TargetHandler);

fw::Ref<TargetHandler> TargetHandler::Instance;

void TargetHandler::Visit(fw::Archive& a) {
  a("EnemyKillsText", EnemyKillsText);
  a("PlayerKillsText", PlayerKillsText);
  a("TimmerText", TimmerText);
}

fw::Component::SceneFieldProblem TargetHandler::CheckSceneFields() const {
  if (!EnemyKillsText) return {"EnemyKillsText", "a text label (the friendly-kill count)"};
  if (!PlayerKillsText) return {"PlayerKillsText", "a text label (the progress toward the target)"};
  if (!TimmerText) return {"TimmerText", "a text label (the time left)"};
  return {};
}

void TargetHandler::RegisterMethods(fw::MethodTable& m) {
  m.Add("SetTartget", &TargetHandler::SetTartget);
  m.Add("Die", &TargetHandler::Die);
}

void TargetHandler::Awake() {
  Instance = this;
  targetAchived = 0;
}

void TargetHandler::OnEnable() {
  // The component itself is the key of both subscriptions, which is how OnDisable finds and
  // removes them.
  CharacterDamage::OnNPCKilled.Add(this, [this](bool isGoodNPC, bool isHeadshot) {
    CharacterDamage_OnNPCKilled(isGoodNPC, isHeadshot);
  });
  FPSPlayer::OnPlayerDied.Add(this, [this] { Die(); });
  SetTartget();
}

void TargetHandler::OnDisable() {
  CharacterDamage::OnNPCKilled.Remove(this);
  FPSPlayer::OnPlayerDied.Remove(this);
}

void TargetHandler::SetTartget() {
  const MissionLevel::Lookup found = MissionLevel::Current();
  const Level* level = found.level;
  if (!level) {
    fw::Log::Error(GameManager::Instance
                       ? "TargetHandler: the current level is not in the campaign; the mission has no target or countdown"
                       : "TargetHandler: no GameManager, and no campaign level plays in this scene; the mission has no "
                         "target or countdown");
    return;
  }
  if (found.source == MissionLevel::Source::Direct)
    fw::Log::Info("Mission started without the campaign (no GameManager): level " + std::to_string(found.episode + 1) +
                  "-" + std::to_string(found.index + 1) + ", the first of this scene: " +
                  std::to_string(level->levelTarget) + " kills in " + std::to_string(level->time) +
                  " s; nothing is recorded");
  target = level->levelTarget;
  levelTimeTarget = level->time;
  // Of the counters, only this one starts over here; headshots and myteamkills keep what they
  // hold.
  targetAchived = 0;
  ShowProgress();

  // A new start replaces an earlier countdown of this tracker (enabled again).
  fw::CountdownTimer::Cancel(_testTimer);
  _testTimer = fw::CountdownTimer::Register(
      this, static_cast<float>(levelTimeTarget),
      [this] {
        if (ended()) return;
        // Set before the report goes out, so a listener that asks ended() during the call already
        // gets true.
        end_ = End::TimeOut;
        OnPlayerWon.Invoke(targetAchived, headshots, 0.0f, false);
      },
      [this](float elapsed) {
        // With a limit of 125 s, 5 s elapsed leaves 120 s to format, shown as 02:00.
        if (TimmerText) TimmerText->set_text(FloatToTime(static_cast<float>(levelTimeTarget) - elapsed, "#00:00"));
      });
}

void TargetHandler::CharacterDamage_OnNPCKilled(bool isGoodNPC, bool isHeadshot) {
  if (isGoodNPC) {
    ++myteamkills;
  } else {
    ++targetAchived;
  }
  if (isHeadshot) {
    ++headshots;
    fw::Log::Info("headshots:" + std::to_string(headshots));
  }
  // A target of 10 is met by the tenth hostile kill (10 >= 10); the eleventh still raises the
  // counters above but finds ended() true and schedules nothing.
  if (!ended() && targetAchived >= target) {
    end_ = End::Target;
    // ReportSuccess reads the remaining time from this stopped timer, so the delay before the
    // report does not reduce the time that is paid.
    fw::CountdownTimer::Cancel(_testTimer);
    if (TimmerText) TimmerText->set_text("");
    successCall_ = fw::Tween::DelayedCall(this, kSuccessReportDelay, [this] { ReportSuccess(); });
  }
  ShowProgress();
  if (EnemyKillsText) EnemyKillsText->set_text("Enemy Kills: " + std::to_string(myteamkills));
}

void TargetHandler::ReportSuccess() {
  // Cleared first, so successPending() is already false while the listeners run.
  successCall_ = 0;
  const float timeRemaining = _testTimer ? _testTimer->GetTimeRemaining() : 0.0f;
  OnPlayerWon.Invoke(targetAchived, headshots, timeRemaining, true);
}

void TargetHandler::Die() {
  if (ended()) return;
  end_ = End::Death;
  fw::CountdownTimer::Cancel(_testTimer);
  if (TimmerText) TimmerText->set_text("");
}

void TargetHandler::ShowProgress() {
  if (PlayerKillsText) PlayerKillsText->set_text(std::to_string(targetAchived) + "/" + std::to_string(target));
}

std::string TargetHandler::FloatToTime(float toConvert, const std::string& format) {
  return Utilities::FloatToTime(toConvert, format);
}
