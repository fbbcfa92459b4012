#include "game/mission/TargetHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/player/CharacterDamage.h"
#include "game/player/FPSPlayer.h"
#include "game/core/Utilities.h"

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
  GameManager* gm = GameManager::Instance.Get();
  const Level* level = nullptr;
  if (gm) {
    const int e = gm->currentEpisode.Id;
    const int l = gm->currentLevel.Id;
    if (e >= 0 && static_cast<size_t>(e) < gm->episodes.size() && l >= 0 &&
        static_cast<size_t>(l) < gm->episodes[static_cast<size_t>(e)].levels.size())
      level = &gm->episodes[static_cast<size_t>(e)].levels[static_cast<size_t>(l)];
  }
  if (!level) {
    fw::Log::Error(gm ? "TargetHandler: the current level is not in the campaign; the mission has no target or countdown"
                      : "TargetHandler: no GameManager; the mission has no target or countdown");
    return;
  }
  target = level->levelTarget;
  levelTimeTarget = level->time;
  targetAchived = 0;
  ShowProgress();

  // A new start replaces an earlier countdown of this tracker (enabled again).
  fw::CountdownTimer::Cancel(_testTimer);
  _testTimer = fw::CountdownTimer::Register(
      this, static_cast<float>(levelTimeTarget),
      [this] {
        if (ended()) return;
        end_ = End::TimeOut;
        OnPlayerWon.Invoke(targetAchived, headshots, 0.0f, false);
      },
      [this](float elapsed) {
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
  if (!ended() && targetAchived >= target) {
    end_ = End::Target;
    fw::CountdownTimer::Cancel(_testTimer);
    if (TimmerText) TimmerText->set_text("");
    successCall_ = fw::Tween::DelayedCall(this, kSuccessReportDelay, [this] { ReportSuccess(); });
  }
  ShowProgress();
  if (EnemyKillsText) EnemyKillsText->set_text("Enemy Kills: " + std::to_string(myteamkills));
}

void TargetHandler::ReportSuccess() {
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
