#include "app/AutoplayBot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/UIManager.h"
#include "game/mission/CoinPickup.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/LevelTargetHandler.h"
#include "game/mission/WeaponBoxGift.h"
#include "game/mission/PlayerWonHandler.h"
#include "game/mission/TargetHandler.h"
#include "game/player/FPSPlayer.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/MapCellComponent.h"
#include "game/ui/MapLevelComponent.h"
#include "game/ui/MapWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentDetialBox.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/WeaponComponent.h"
#include "kit/MouseLookState.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponData.h"
#include "kit/weapons/WeaponInventory.h"
#include "packages/daily_rewards/RewardCalendarScreen.h"

namespace {

constexpr int kMenuScene = 1;

bool Shown(const fw::GameObject* g) { return g && g->activeInHierarchy() && !g->IsPendingDestroy(); }

template <class R>
fw::GameObject* ObjectOf(const R& ref) {
  return ref ? ref->gameObject() : nullptr;
}

int ActiveScene() {
  const fw::Scene* s = fw::SceneManager::GetActiveScene();
  return s ? s->buildIndex() : -1;
}

int Coins() { return fw::Prefs::GetInt("Coins", 0); }

// Resident memory of this process in KiB (Linux /proc; 0 elsewhere).
long ResidentKiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string LabelOf(const fw::Ref<fw::ui::Text>& text) { return text ? text->text() : std::string(); }

// The first whole number in a label ("Cost: 300" -> 300); -1 when there is none.
int NumberIn(const std::string& s) {
  const auto at = s.find_first_of("0123456789");
  if (at == std::string::npos) return -1;
  return std::atoi(s.c_str() + at);
}

// The player's weapons by kit number, best first for a steady aim: the marksman rifle
// (one hit on the body kills, almost no spread through the scope), then the rifles,
// the submachine gun and the pistols.
constexpr int kWeaponPreference[] = {6, 4, 1, 3, 10, 5, 2};
// The shop's weapons in the order the bot buys them: a second rifle first (more rounds
// to carry), then the marksman rifle, then the rest.
constexpr const char* kBuyOrder[] = {"M4", "SVD", "MP5", "Deagle", "M9"};

int PreferenceOf(int weaponNumber) {
  int rank = 0;
  for (int n : kWeaponPreference) {
    if (n == weaponNumber) return rank;
    ++rank;
  }
  return rank;
}

int RoundsOf(const fw::WeaponBehavior* w) { return w ? w->bulletsLeft + w->ammo : 0; }

float WrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

}  // namespace

AutoplayBot::AutoplayBot(int missions, bool untilCampaignWon, AutoplayTranscript& transcript)
    : missions_(missions), untilCampaignWon_(untilCampaignWon), transcript_(transcript) {}

void AutoplayBot::Event(const std::string& event, nlohmann::json fields) {
  lastEvent_ = fw::Time::timeAsDouble();
  transcript_.Write(event, std::move(fields));
}

bool AutoplayBot::Click(fw::GameObject* element, const std::string& what) {
  if (!element || !ScrollIntoView(element)) return false;
  // At the element itself, not by its path: the map's level buttons and the shop's
  // cells are copies of one template with the same path, and a path finds the first.
  const std::string path = element->Path();
  std::string covering;
  const fw::ControlDriver::ClickResult r = fw::ControlDriver::Click(element, &covering);
  if (r == fw::ControlDriver::ClickResult::Clicked) return true;
  // Said once per element and outcome: the bot tries again on later ticks.
  const std::string why = path + (r == fw::ControlDriver::ClickResult::Missing ? " missing" : " under " + covering);
  if (why != lastMiss_) {
    lastMiss_ = why;
    fw::Log::Info("Autoplay: cannot press " + what + ": " + why);
  }
  return false;
}

void AutoplayBot::Hold(const std::string& name, bool held) {
  if (held) {
    fingers_.Hold(name);
  } else {
    fingers_.Release(name);
  }
}

void AutoplayBot::LetGo() {
  fingers_.ReleaseAll();
  path_.clear();
}

void AutoplayBot::Tick() {
  fw::Engine& engine = fw::Engine::Current();
  if (engine.quitRequested()) return;
  const int scene = ActiveScene();
  if (scene != scene_) {
    LetGo();
    scene_ = scene;
    if (scene == kMenuScene) shopDone_ = talentDone_ = levelClicked_ = false;
  }
  // A mission starts with its tracker (the same arena may load again for the next
  // level or a retry).
  if (scene > kMenuScene && TargetHandler::Instance && !mission_ && GameManager::Instance) {
    mission_ = TargetHandler::Instance;
    const GameManager& gm = *GameManager::Instance;
    resultSeen_ = resultClicked_ = assistTried_ = false;
    kills_ = 0;
    giftTries_ = 0;
    spent_ = TimeSpent();
    coin_ = nullptr;
    covering_ = false;
    nextCover_ = nextBulletTime_ = 0.0;
    lastFight_ = -1.0;
    diedSeen_ = false;
    coinsAtStart_ = Coins();
    gstateAtStart_ = fw::Prefs::GetString("GState");
    Event("level", {{"level", std::to_string(gm.currentEpisode.Id + 1) + "-" + std::to_string(gm.currentLevel.Id + 1)},
                    {"scene", scene},
                    {"coins", coinsAtStart_}});
  }
  WatchScreens();
  if (fw::Time::timeAsDouble() - lastEvent_ > kStuckSeconds) {
    Event("stuck", {{"scene", scene}});
    LetGo();
    engine.Quit(1);
    return;
  }
  if (LoadingWidget::Instance && Shown(LoadingWidget::Instance->loadingPanel.Get())) {
    LetGo();
    return;
  }
  if (scene == kMenuScene) {
    Menu();
  } else if (scene > kMenuScene) {
    Mission();
  }
}

// Screens ---------------------------------------------------------------------------------

void AutoplayBot::WatchScreens() {
  std::vector<std::string> now;
  auto look = [&](const char* name, const fw::GameObject* root) {
    if (Shown(root)) now.emplace_back(name);
  };
  if (HomeWidget::Instance) look("Home", HomeWidget::Instance->homeWidget.Get());
  if (DailyRewardWidget::Instance) look("DailyReward", DailyRewardWidget::Instance->dailyRewardWidget.Get());
  if (ShopWidget::Instance) look("Shop", ShopWidget::Instance->shopWidget.Get());
  if (TalentsWidget::Instance) look("Talents", TalentsWidget::Instance->talentsWidget.Get());
  if (MapWidget::Instance) look("Map", MapWidget::Instance->mapWidget.Get());
  if (LoadingWidget::Instance) look("Loading", LoadingWidget::Instance->loadingPanel.Get());
  if (auto* briefing = fw::GameObject::FindObjectOfType<LevelTargetHandler>(false))
    look("Briefing", briefing->PlayerTargetWidgit.Get());
  if (UIManager::Instance) look("WeaponGift", UIManager::Instance->weaponGiftPanel.Get());
  if (PlayerWonHandler::Instance) look("Result", PlayerWonHandler::Instance->PlayerWonWidgit.Get());
  for (const std::string& name : now)
    if (std::find(shown_.begin(), shown_.end(), name) == shown_.end()) Event("screen", {{"name", name}});
  shown_ = std::move(now);
}

// Menus -----------------------------------------------------------------------------------

void AutoplayBot::Menu() {
  // The daily reward: claim once, then back to the home screen.
  if (DailyRewardWidget::Instance && Shown(DailyRewardWidget::Instance->dailyRewardWidget.Get())) {
    if (!rewardTried_) {
      rewardTried_ = true;
      auto* screen = fw::GameObject::FindObjectOfType<fw::RewardCalendarScreen>(false);
      if (screen && screen->claimButton && screen->claimButton->IsInteractable()) {
        const int before = Coins();
        if (Click(ObjectOf(screen->claimButton), "claim"))
          Event("daily-reward", {{"coins", Coins() - before}, {"balance", Coins()}});
      }
    }
    Click(ObjectOf(DailyRewardWidget::Instance->backButton), "back");
    return;
  }
  if (!HomeWidget::Instance) return;
  HomeWidget& home = *HomeWidget::Instance;
  if (ShopWidget::Instance && Shown(ShopWidget::Instance->shopWidget.Get())) {
    if (Shop()) {
      shopDone_ = true;
      Click(ObjectOf(ShopWidget::Instance->BackButton), "back");
    }
    return;
  }
  if (TalentsWidget::Instance && Shown(TalentsWidget::Instance->talentsWidget.Get())) {
    if (Talents()) {
      talentDone_ = true;
      Click(ObjectOf(TalentsWidget::Instance->BackButton), "back");
    }
    return;
  }
  if (MapWidget::Instance && Shown(MapWidget::Instance->mapWidget.Get())) {
    Map();
    return;
  }
  if (!Shown(home.homeWidget.Get())) return;
  if (!rewardTried_ && home.DailyBonusButton) {
    rewardTried_ = true;  // opened by itself on the first start; else by its button
    if (Shown(home.rewardAvailableNotification.Get())) {
      rewardTried_ = false;
      if (Click(ObjectOf(home.DailyBonusButton), "daily bonus")) return;
      rewardTried_ = true;
    }
  }
  if (!shopDone_) {
    Event("coins", {{"balance", Coins()}});
    if (!Click(ObjectOf(home.ShopButton), "shop")) shopDone_ = true;
    return;
  }
  if (!talentDone_) {
    if (!Click(ObjectOf(home.TallentsButton), "talents")) talentDone_ = true;
    return;
  }
  Click(ObjectOf(home.CompaignButton), "map");
}

// Buys the cheapest weapon not owned that the coins cover and equips it; true when
// there is nothing more to do here.
bool AutoplayBot::Shop() {
  ShopWidget& shop = *ShopWidget::Instance;
  auto cellOf = [&](const std::shared_ptr<Weapon>& w) -> fw::GameObject* {
    for (const auto& cell : shop.cells())
      if (cell && cell->weapon && w && cell->weapon->Id == w->Id) return ObjectOf(cell->gunButton);
    return nullptr;
  };
  // The next weapon of the buying order, when the coins cover it (else save up).
  std::shared_ptr<Weapon> next;
  for (const char* id : kBuyOrder) {
    for (const auto& w : shop.weapons)
      if (w && w->Id == id && !w->IsOwned()) next = w;
    if (next) break;
  }
  if (next && next->softCost <= Coins()) {
    const int before = Coins();
    if (Click(cellOf(next), "weapon") && Click(ObjectOf(shop.BuyButton), "buy") && next->IsOwned())
      Event("purchase", {{"weapon", next->Id}, {"price", before - Coins()}, {"balance", Coins()}});
  }
  // Equip the best weapon owned: the mission starts with it.
  std::shared_ptr<Weapon> best;
  for (const auto& w : shop.weapons)
    if (w && w->IsOwned() && (!best || PreferenceOf(w->Gameindex) < PreferenceOf(best->Gameindex))) best = w;
  if (best && !best->IsEquipped() && Click(cellOf(best), "weapon") && Click(ObjectOf(shop.BuyButton), "equip") &&
      best->IsEquipped())
    Event("equip", {{"weapon", best->Id}});
  return true;
}

// The result screen goes back to the menu instead of on when the coins now buy the next
// weapon of the buying order; the mission HUD's weapon buttons carry the records.
bool AutoplayBot::WorthShopping() const {
  const auto cells = fw::GameObject::FindObjectsOfType<WeaponComponent>(true);
  for (const char* id : kBuyOrder)
    for (const WeaponComponent* c : cells)
      if (c->weapon && c->weapon->Id == id && !c->weapon->IsOwned()) return c->weapon->softCost <= Coins();
  return false;
}

// One upgrade when the coins cover its price; closes the notices it opens.
bool AutoplayBot::Talents() {
  TalentsWidget& talents = *TalentsWidget::Instance;
  if (TalentDetialBox::Instance) {
    for (const auto* close : {&TalentDetialBox::Instance->noticeCloseButton, &TalentDetialBox::Instance->boxCloseButton})
      if (*close && Shown((*close)->gameObject())) {
        Click((*close)->gameObject(), "close");
        return false;
      }
  }
  if (talentDone_) return true;
  const int cost = NumberIn(LabelOf(talents.upgradeCostText));
  if (cost < 0 || cost > Coins()) return true;
  const int before = Coins();
  if (!Click(ObjectOf(talents.UpgradeButton), "upgrade")) return true;
  talentDone_ = true;
  if (Coins() < before) Event("talent", {{"price", before - Coins()}, {"balance", Coins()}});
  return false;  // a notice may have opened; the next tick closes it and goes back
}

bool AutoplayBot::Map() {
  if (levelClicked_ || !GameManager::Instance) return true;
  const GameManager& gm = *GameManager::Instance;
  fw::GameObject* content = MapWidget::Instance->mapScrollContent.Get();
  if (!content) return true;
  // The current level, or after a restart (which makes the first level current again)
  // the first level that is open and not yet won, as a person picks up where they were.
  int episode = gm.currentEpisode.Id, level = gm.currentLevel.Id;
  if (episode == 0 && level == 0)
    for (size_t e = 0; e < gm.episodes.size() && episode == 0 && level == 0; ++e)
      for (size_t l = 0; l < gm.episodes[e].levels.size(); ++l)
        if (gm.episodes[e].isUnlocked && gm.episodes[e].levels[l].isUnlocked && !gm.episodes[e].levels[l].isCompleted) {
          episode = static_cast<int>(e), level = static_cast<int>(l);
          break;
        }
  if (episode < 0 || episode >= content->transform()->childCount()) return true;
  auto* cell = content->transform()->GetChild(episode)->gameObject()->GetComponent<MapCellComponent>();
  if (!cell) return true;
  if (!Shown(cell->levelsRow.Get())) {
    Click(ObjectOf(cell->MapCell), "episode");
    return false;
  }
  if (level < 0 || level >= static_cast<int>(cell->MapLevels.size()) || !cell->MapLevels[level]) return true;
  fw::GameObject* button = ObjectOf(cell->MapLevels[level]->mapLevelButton);
  if (Click(button, "level")) levelClicked_ = true;
  return true;
}

// True when `element` lies within the scroll view around it (or there is none), after
// dragging that view's viewport by a finger toward it as often as needed (a few times
// at most), as a person scrolls the map to an episode further down or the shop's list
// to a weapon at its end.
bool AutoplayBot::ScrollIntoView(fw::GameObject* element) {
  if (!element) return false;
  for (int drag = 0; drag < 8; ++drag)
    if (InView(element)) return true;
  return InView(element);
}

bool AutoplayBot::InView(fw::GameObject* element) {
  fw::GameObject* view = nullptr;
  for (fw::Transform* t = element->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->name() == "Viewport") {
      view = t->gameObject();
      break;
    }
  if (!view) return true;
  const glm::vec2 screen(fw::ui::UiService::ScreenSize());
  const fw::ScreenRect e = fw::ui::UiLayout::Resolve(element, screen).rect;
  const fw::ScreenRect v = fw::ui::UiLayout::Resolve(view, screen).rect;
  const glm::vec2 centre(e.x + e.width * 0.5f, e.y + e.height * 0.5f);
  const bool inside = centre.x > v.x && centre.x < v.x + v.width && centre.y > v.y && centre.y < v.y + v.height;
  if (inside) return true;
  const glm::vec2 to(v.x + v.width * 0.5f - centre.x, v.y + v.height * 0.5f - centre.y);
  const glm::vec2 delta(std::clamp(to.x, -0.4f * v.width, 0.4f * v.width),
                        std::clamp(to.y, -0.4f * v.height, 0.4f * v.height));
  fw::ui::UiService::Drag(view, delta, 12);
  return false;
}

// Mission ---------------------------------------------------------------------------------

void AutoplayBot::Mission() {
  WatchDeath();
  if (PlayerWonHandler::Instance && Shown(PlayerWonHandler::Instance->PlayerWonWidgit.Get())) {
    LetGo();
    Result();
    return;
  }
  if (TargetHandler::Instance && TargetHandler::Instance->targetAchived != kills_) {
    kills_ = TargetHandler::Instance->targetAchived;
    Event("kill", {{"kills", kills_}, {"target", TargetHandler::Instance->target},
                   {"headshots", TargetHandler::Instance->headshots}});
  }
  // The briefing: play.
  if (auto* briefing = fw::GameObject::FindObjectOfType<LevelTargetHandler>(false);
      briefing && Shown(briefing->PlayerTargetWidgit.Get())) {
    LetGo();
    if (Click(ObjectOf(briefing->playButton), "play")) Event("play");
    return;
  }
  // The gift panel: take the first weapon offered; while the panel stays open after a
  // choice, the next button (the last one closes it).
  if (UIManager::Instance && Shown(UIManager::Instance->weaponGiftPanel.Get())) {
    LetGo();
    std::vector<fw::GameObject*> buttons;
    for (fw::ui::Button* b : UIManager::Instance->weaponGiftPanel->GetComponentsInChildren<fw::ui::Button>(false))
      if (Shown(b->gameObject())) buttons.push_back(b->gameObject());
    if (buttons.empty()) return;
    // The weapon the bot shoots best; while the panel stays open, the next button.
    fw::GameObject* choice = nullptr;
    if (giftTries_ == 0) {
      int best = std::numeric_limits<int>::max();
      for (fw::GameObject* b : buttons)
        if (auto* gift = b->GetComponent<WeaponBoxGift>(); gift && PreferenceOf(gift->weaponIndex) < best)
          best = PreferenceOf(gift->weaponIndex), choice = b;
    }
    if (!choice) choice = buttons[std::min<size_t>(giftTries_, buttons.size() - 1)];
    ++giftTries_;
    if (Click(choice, "gift")) Event("gift", {{"choice", choice->name()}});
    return;
  }
  giftTries_ = 0;
  if (fw::Time::timeScale() <= 0.0f) {
    LetGo();
    return;
  }
  Fight();
}

void AutoplayBot::Result() {
  PlayerWonHandler& result = *PlayerWonHandler::Instance;
  if (!resultSeen_) {
    resultSeen_ = true;
    const int paid = Coins() - coinsAtStart_;
    const bool won = GameManager::Instance && TargetHandler::Instance &&
                     TargetHandler::Instance->targetAchived >= TargetHandler::Instance->target &&
                     TargetHandler::Instance->target > 0 && LabelOf(result.NextButtonText) != "Retry";
    ++missionsPlayed_;
    // How it ended: the target reached, killed, or the clock ran out.
    const char* end = won ? "target" : diedSeen_ ? "died" : "time";
    int spawned = 0;
    for (const fw::NPCSpawner* spawner : fw::GameObject::FindObjectsOfType<fw::NPCSpawner>(false))
      spawned += spawner->spawnedNPCs();
    Event("result", {{"won", won},
                     {"end", end},
                     {"target", TargetHandler::Instance ? TargetHandler::Instance->target : 0},
                     {"spawned", spawned},
                     {"alive", EnemiesNear(glm::vec3(0.0f), std::numeric_limits<float>::infinity())},
                     {"seconds", {{"fight", std::round(spent_.fight)},
                                  {"approach", std::round(spent_.approach)},
                                  {"heal", std::round(spent_.heal)},
                                  {"idle", std::round(spent_.idle)},
                                  {"unstick", std::round(spent_.unstick)},
                                  {"cover", std::round(spent_.cover)},
                                  {"coins", std::round(spent_.coins)}}},
                     {"covers", spent_.covers},
                     {"coinWalks", spent_.coinWalks},
                     {"coinsPickedUp", CustomCharacterController::instance ? CustomCharacterController::instance->totalCoinsPickedUp : 0},
                     {"stuckWalks", spent_.stuckWalks},
                     {"lowestHealth", spent_.lowestHealth > 1e8f ? 0.0f : spent_.lowestHealth},
                     {"title", LabelOf(result.PopupTitle)},
                     {"kills", TargetHandler::Instance ? TargetHandler::Instance->targetAchived : 0},
                     {"headshots", TargetHandler::Instance ? TargetHandler::Instance->headshots : 0},
                     {"shown", NumberIn(LabelOf(result.PlayerTotalRewardText))},
                     {"paid", paid},
                     {"balance", Coins()},
                     {"totalKills", fw::Prefs::GetInt("TotalKills", 0)},
                     {"headshotKills", fw::Prefs::GetInt("HeadshotKills", 0)},
                     {"residentKiB", ResidentKiB()}});
    const std::string gstate = fw::Prefs::GetString("GState");
    if (gstate != gstateAtStart_) {
      // What was saved, read back as a player's next start would: levels completed.
      // Levels are named by position, "1-1" for the first of the first episode.
      const auto parsed = nlohmann::json::parse(gstate, nullptr, false);
      int completed = 0, total = 0;
      nlohmann::json names = nlohmann::json::array();
      if (parsed.is_array())
        for (size_t e = 0; e < parsed.size(); ++e)
          if (parsed[e].is_object() && parsed[e].contains("levels") && parsed[e]["levels"].is_array())
            for (size_t l = 0; l < parsed[e]["levels"].size(); ++l) {
              const auto& level = parsed[e]["levels"][l];
              ++total;
              if (level.is_object() && level.value("isCompleted", false)) {
                ++completed;
                names.push_back(std::to_string(e + 1) + "-" + std::to_string(l + 1));
              }
            }
      Event("saved", {{"key", "GState"}, {"bytes", gstate.size()}, {"parses", !parsed.is_discarded()},
                      {"completed", completed}, {"total", total}, {"levels", names}});
      campaignWon_ = total > 0 && completed == total;
    }
    if (missionsPlayed_ >= missions_ || (untilCampaignWon_ && campaignWon_)) {
      Event("done", {{"missions", missionsPlayed_}, {"campaignWon", campaignWon_}});
      fw::Engine::Current().Quit(0);
      return;
    }
  }
  if (!resultClicked_) {
    // On to the next level (or the retry), or first to the menu when the coins now buy
    // the next weapon.
    const bool shop = WorthShopping();
    const std::string label = LabelOf(shop ? result.BackButtonText : result.NextButtonText);
    if (Click(ObjectOf(shop ? result.BackButton : result.NextButton), label)) {
      resultClicked_ = true;
      Event("press", {{"button", label}});
    }
  }
}

fw::NPCBrain* AutoplayBot::NearestEnemy(const glm::vec3& from) const {
  fw::NPCRegistry* registry = fw::NPCRegistry::Find();
  if (!registry) return nullptr;
  fw::NPCBrain* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (fw::NPCBrain* npc : registry->Npcs) {
    if (!npc || npc->IsDead() || npc->faction == fw::NPCBrain::kPlayerFaction || !Shown(npc->gameObject())) continue;
    const float d = glm::distance(from, npc->transform()->position());
    if (d < bestDistance) bestDistance = d, best = npc;
  }
  return best;
}

// Turns the view toward `point` through the look axes; the errors in degrees.
void AutoplayBot::Aim(const glm::vec3& point, float* yawError, float* pitchError) {
  fw::Camera* camera = fw::Camera::main();
  if (!camera) return;
  const fw::Transform* view = camera->transform();
  const glm::vec3 to = point - view->position();
  const glm::vec3 f = view->forward();
  const float yaw = WrapDegrees(glm::degrees(std::atan2(to.x, to.z)) - glm::degrees(std::atan2(f.x, f.z)));
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  const float pitch = glm::degrees(std::atan2(to.y, flat)) - glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
  float sensitivity = 4.0f;
  fw::GameObject* player = FPSPlayer::Instance ? FPSPlayer::Instance->gameObject() : fw::GameObject::Find("Player");
  if (player)
    if (auto* look = player->GetComponentInChildren<fw::MouseLookState>())
      sensitivity = std::max(0.1f, look->sensitivityAmt);
  // A share of the error per frame that depends on the frame's real length (a quarter at
  // 60 frames a second), so the turn takes the same time at any frame rate; the look
  // turns by axis × sensitivity × time scale per frame. The look's own smoothing adds
  // the rest.
  constexpr float kTurnRate = 17.0f, kMaxLook = 30.0f;
  const float frame = std::clamp(fw::Time::unscaledDeltaTime(), 1e-4f, 0.25f);
  const float share = 1.0f - std::exp(-kTurnRate * frame);
  const float perFrame = sensitivity * std::max(fw::Time::timeScale(), 0.05f);
  fingers_.SetAxis("Mouse X", std::clamp(yaw * share / perFrame, -kMaxLook, kMaxLook));
  fingers_.SetAxis("Mouse Y", std::clamp(pitch * share / perFrame, -kMaxLook, kMaxLook));
  if (yawError) *yawError = yaw;
  if (pitchError) *pitchError = pitch;
}

int AutoplayBot::EnemiesNear(const glm::vec3& point, float radius) const {
  fw::NPCRegistry* registry = fw::NPCRegistry::Find();
  if (!registry) return 0;
  int n = 0;
  for (fw::NPCBrain* npc : registry->Npcs)
    if (npc && !npc->IsDead() && npc->faction != fw::NPCBrain::kPlayerFaction && Shown(npc->gameObject()) &&
        glm::distance(point, npc->transform()->position()) < radius)
      ++n;
  return n;
}

template <class Pickup>
fw::GameObject* AutoplayBot::NearestPickup(const glm::vec3& from) const {
  fw::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Pickup* pickup : fw::GameObject::FindObjectsOfType<Pickup>(false)) {
    if (!pickup || !Shown(pickup->gameObject()) || pickup->taken() || pickup->removing()) continue;
    if constexpr (std::is_same_v<Pickup, fw::WeaponPickup>)
      if (pickup->weaponTaken || pickup->weaponNumber != CustomCharacterController::kPickupWeaponNumber) continue;
    const float d = glm::distance(from, pickup->transform()->position());
    if (d < bestDistance) bestDistance = d, best = pickup->gameObject();
  }
  return best;
}

// The nearest coin not yet taken within `reach` of `from`, or null.
fw::GameObject* AutoplayBot::NearestCoin(const glm::vec3& from, float reach) const {
  fw::GameObject* best = nullptr;
  float bestDistance = reach;
  for (CoinPickup* coin : fw::GameObject::FindObjectsOfType<CoinPickup>(false)) {
    if (!coin || !Shown(coin->gameObject()) || coin->collected() || coin->gameObject()->IsPendingDestroy()) continue;
    const float d = glm::distance(from, coin->transform()->position());
    if (d < bestDistance) bestDistance = d, best = coin->gameObject();
  }
  return best;
}

// Holds Forward along a grid path toward `goal` (recomputed twice a second) and turns
// the view onto the next waypoint.
void AutoplayBot::WalkTo(const glm::vec3& at, const glm::vec3& goal, double now) {
  auto& grid = fw::Engine::Current().Service<fw::NavService>().grid();
  if (now >= nextPath_ || path_.empty()) {
    nextPath_ = now + 0.5;
    path_.clear();
    grid.FindPath(at, goal, path_);
  }
  while (path_.size() > 1 && glm::distance(glm::vec3(at.x, 0, at.z), glm::vec3(path_.front().x, 0, path_.front().z)) < 1.0f)
    path_.erase(path_.begin());
  fingers_.Hold("Forward");
}

void AutoplayBot::Fight() {
  fw::GameObject* player = FPSPlayer::Instance ? FPSPlayer::Instance->gameObject() : fw::GameObject::Find("Player");
  if (!player) return;
  const double now = fw::Time::timeAsDouble();
  const glm::vec3 at = player->transform()->position();
  FPSPlayer* me = FPSPlayer::Instance.Get();
  if (me) spent_.lowestHealth = std::min(spent_.lowestHealth, me->hitPoints);

  // The target assist, through its HUD button, once per mission.
  if (me && !me->turnTargetAssist && !assistTried_) {
    assistTried_ = true;
    if (Click(ObjectOf(me->targetAssistBtn), "target assist")) Event("target-assist", {{"on", me->turnTargetAssist}});
    return;
  }

  // Health: inject a kit when low.
  if (me && me->hitPoints < kLowHealth && me->hitPoints >= 1.0f && me->HealthKitCount() > 0 && now >= nextKit_) {
    nextKit_ = now + 3.0;
    fingers_.Hold("Health Injection");
    Event("health-kit", {{"health", me->hitPoints}});
    Spend(&spent_.fight, now);
    return;
  }
  fingers_.Release("Health Injection");
  fingers_.Release("Throw Grenade");

  // Reload an empty magazine.
  fw::WeaponInventory* inventory = fw::GameObject::FindObjectOfType<fw::WeaponInventory>(false);
  fw::WeaponBehavior* weapon = inventory ? inventory->Current() : nullptr;
  const bool empty = weapon && weapon->bulletsPerClip > 0 && weapon->bulletsLeft <= 0 && !weapon->reloading;
  if (empty && now >= nextReload_) {
    nextReload_ = now + 1.0;
    fingers_.Release("Fire");
    fingers_.Hold("Reload");
    Spend(&spent_.fight, now);
    return;
  }
  fingers_.Release("Reload");
  PressPickups(me, weapon);
  if (SwitchWeapon(inventory, weapon, now)) return;

  fw::NPCBrain* enemy = NearestEnemy(at);
  if (!enemy) {
    fingers_.Release("Fire");
    fingers_.Release("Forward");
    fingers_.Release("Left");
    fingers_.Release("Right");
    fingers_.SetAxis("Mouse X", 0.0f);
    fingers_.SetAxis("Mouse Y", 0.0f);
    Spend(&spent_.idle, now);
    return;
  }
  const glm::vec3 enemyAt = enemy->transform()->position();
  // Its velocity, smoothed over tenths of a second. The shots are rays that arrive at
  // once, so the lead only covers the look's own lag.
  if (enemy != tracked_) {
    tracked_ = enemy;
    trackedAt_ = enemyAt;
    trackedVelocity_ = glm::vec3(0.0f);
    trackedTime_ = now;
  } else if (now - trackedTime_ >= 0.1) {
    const glm::vec3 v = (enemyAt - trackedAt_) / static_cast<float>(now - trackedTime_);
    trackedVelocity_ = 0.5f * trackedVelocity_ + 0.5f * glm::vec3(v.x, 0.0f, v.z);
    trackedAt_ = enemyAt;
    trackedTime_ = now;
  }
  constexpr float kLookLag = 0.12f;
  const glm::vec3 chest = enemyAt + glm::vec3(0.0f, kChestHeight, 0.0f) + trackedVelocity_ * kLookLag;
  fw::Camera* camera = fw::Camera::main();
  const glm::vec3 eye = camera ? camera->transform()->position() : at + glm::vec3(0, 1.6f, 0);
  const float distance = glm::distance(at, enemyAt);

  // In sight: nothing of the world between the eye and the enemy's chest.
  fw::RaycastHit hit;
  const glm::vec3 toChest = chest - eye;
  const bool blocked = fw::Physics::Raycast(eye, glm::normalize(toChest), &hit, glm::length(toChest) - 0.6f,
                                            fw::LayerMask::Of(0));
  const bool inSight = !blocked && distance < 35.0f;

  // Hurt with no kit left: a health pickup on the grid comes first.
  fw::GameObject* healing = nullptr;
  if (me && me->hitPoints < kSeekHealth && me->HealthKitCount() <= 0) healing = NearestPickup<fw::HealthPickup>(at);
  // Nearly out of rounds: a dropped or placed gun gives a magazine more.
  if (!healing && SpareRounds(inventory, weapon) + RoundsOf(weapon) < kLowRounds &&
      !(inSight && distance < 10.0f))
    healing = NearestPickup<fw::WeaponPickup>(at);

  // Crowded: fall back to a spot near by that fewer of them can see, and fight from
  // there, so they come round the corner one or two at a time.
  const int seenBy = SeenBy(eye);
  const bool hurt = me && me->hitPoints < 80.0f;
  if (!healing && (seenBy >= kCrowd || (hurt && seenBy >= 2))) {
    if (now >= nextCover_) {
      nextCover_ = now + 0.6;
      glm::vec3 spot;
      const bool found = FindCover(at, eye.y - at.y, seenBy, &spot);
      if (found && (!covering_ || glm::distance(spot, cover_) > 1.5f)) {
        transcript_.Write("cover", {{"from", {std::round(at.x), std::round(at.z)}},
                                    {"to", {std::round(spot.x), std::round(spot.z)}},
                                    {"seenBy", seenBy}});
        ++spent_.covers;
      }
      covering_ = found;
      if (found) cover_ = spot;
    }
  } else if (seenBy <= 1) {
    covering_ = false;
  }
  // Bullet time while crowded (the control toggles it): the soldiers slow down, the bot
  // does not. Let go again once at most one sees it.
  fingers_.Release("Bullet Time");
  if (me && me->allowBulletTime && now >= nextBulletTime_) {
    const bool want = seenBy >= kCrowd || (hurt && seenBy >= 2) || (me->bulletTimeActive && seenBy > 1);
    if (want != me->bulletTimeActive) {
      nextBulletTime_ = now + 1.0;
      fingers_.Hold("Bullet Time");
      transcript_.Write("bullet-time", {{"on", want}, {"seenBy", seenBy}});
    }
  }

  // No enemy in sight and not falling back: a coin lying near by is worth the short walk
  // (the fallen drop them), as a person would pick it up on the way to the next fight.
  bool forCoin = false;
  if (!healing && !covering_ && !inSight) {
    healing = NearestCoin(at, kCoinReach);
    forCoin = healing != nullptr;
    if (forCoin && healing != coin_) {
      ++spent_.coinWalks;
      transcript_.Write("coin-walk", {{"distance", std::round(glm::distance(at, healing->transform()->position()))}});
    }
  }
  if (forCoin) coin_ = healing;

  glm::vec3 goal = chest;
  if (covering_ && !healing) {
    // Walk there by the movement buttons while the view stays on the enemy.
    path_.clear();
    fingers_.Release("Forward");
    fingers_.Release("Back");
    fingers_.Release("Left");
    fingers_.Release("Right");
    if (glm::distance(glm::vec3(at.x, 0, at.z), glm::vec3(cover_.x, 0, cover_.z)) > 0.7f)
      MoveToward(at, cover_, !inSight);
    if (!inSight) goal = enemyAt + glm::vec3(0.0f, kChestHeight, 0.0f);
  } else if (healing) {
    WalkTo(at, healing->transform()->position(), now);
    if (!path_.empty()) goal = path_.front() + glm::vec3(0.0f, eye.y - at.y, 0.0f);
  } else if (!inSight || distance > 14.0f) {
    // Walk the grid toward it; aim along the path while it is out of sight.
    WalkTo(at, enemyAt, now);
    if (!inSight && !path_.empty()) goal = path_.front() + glm::vec3(0.0f, eye.y - at.y, 0.0f);
  } else {
    fingers_.Release("Forward");
  }
  float yawError = 180.0f, pitchError = 90.0f;
  Aim(goal, &yawError, &pitchError);
  // On target: the crosshair within the torso (about 0.32 m wide, 0.56 m tall) at this
  // distance, so the rounds are not spent beside it.
  const float reach = std::max(distance, 1.0f);
  const float yawTolerance = std::clamp(glm::degrees(std::atan(0.16f / reach)), 0.5f, 8.0f);
  const float pitchTolerance = std::clamp(glm::degrees(std::atan(0.28f / reach)), 0.8f, 12.0f);
  const bool onTarget = inSight && std::abs(yawError) < yawTolerance && std::abs(pitchError) < pitchTolerance;
  const bool automatic = weapon && weapon->fireMode == fw::FireMode::Auto;
  fireToggle_ = !fireToggle_;
  Hold("Fire", onTarget && !(weapon && weapon->reloading) && (automatic || fireToggle_));
  // Through the sights while an enemy is in sight (a second more after it is lost).
  if (inSight && !healing) zoomUntil_ = now + 1.0;
  Hold("Zoom", weapon && weapon->canZoom && !weapon->reloading && now < zoomUntil_);

  // A grenade at a group in sight, not too close to land at the bot's own feet.
  if (me && me->grenadesKit > 0 && onTarget && distance > 7.0f && distance < 20.0f && now >= nextGrenade_ &&
      EnemiesNear(enemyAt, 5.0f) >= 2) {
    nextGrenade_ = now + 4.0;
    fingers_.Release("Fire");
    fingers_.Hold("Throw Grenade");
    Event("grenade", {{"distance", distance}});
  }

  // Stuck against something while walking: step aside and jump for a moment.
  if (glm::distance(at, lastPosition_) > 0.5f || !fingers_.IsHeld("Forward")) {
    lastPosition_ = at;
    stuckSince_ = now;
  } else if (now - stuckSince_ > 1.5) {
    unstickUntil_ = now + 0.6;
    stuckSince_ = now;
    ++spent_.stuckWalks;
    const glm::vec3 toward = healing ? healing->transform()->position() : enemyAt;
    transcript_.Write("stuck-walk", {{"at", {std::round(at.x), std::round(at.z)}},
                                     {"goal", {std::round(toward.x), std::round(toward.z)}},
                                     {"distance", std::round(glm::distance(at, toward))},
                                     {"waypoints", path_.size()}});
    path_.clear();
  }
  const bool unstick = now < unstickUntil_;
  // In a fight, strafe from side to side so the soldiers' aim has to follow.
  const bool strafing = inSight && !healing && !covering_ && !fingers_.IsHeld("Forward");
  if (now >= strafeFlip_) {
    strafeFlip_ = now + 0.9;
    strafeRight_ = !strafeRight_;
  }
  if (!covering_ || unstick) {
    Hold("Right", unstick || (strafing && strafeRight_));
    Hold("Left", !unstick && strafing && !strafeRight_);
    fingers_.Release("Back");
  }
  Hold("Jump", unstick);
  if (now >= nextStatus_) {
    // A look at the fight every 20 s, for reading a lost mission afterwards.
    nextStatus_ = now + 20.0;
    transcript_.Write("status", {{"health", me ? me->hitPoints : 0.0f},
                                 {"kills", kills_},
                                 {"weapon", weapon ? weapon->weaponNumber : -1},
                                 {"magazine", weapon ? weapon->bulletsLeft : 0},
                                 {"ammo", weapon ? weapon->ammo : 0},
                                 {"shots", weapon ? weapon->shotsFired : 0},
                                 {"alive", EnemiesNear(at, std::numeric_limits<float>::infinity())},
                                 {"nearest", std::round(distance)},
                                 {"inSight", inSight},
                                 {"onTarget", onTarget},
                                 {"at", {std::round(at.x), std::round(at.z)}},
                                 {"enemyAt", {std::round(enemyAt.x), std::round(enemyAt.z)}}});
  }
  Spend(unstick ? &spent_.unstick
                : covering_ ? &spent_.cover
                : forCoin ? &spent_.coins
                : healing ? &spent_.heal
                          : fingers_.IsHeld("Forward") ? &spent_.approach : &spent_.fight,
        now);
}

void AutoplayBot::Spend(double* bucket, double now) {
  // Gaps (menus, the briefing, a click's own frames) are not counted.
  if (lastFight_ >= 0.0 && now - lastFight_ < 0.5) *bucket += now - lastFight_;
  lastFight_ = now;
}

// The moment the player's health drops below 1: what it faced.
void AutoplayBot::WatchDeath() {
  FPSPlayer* me = FPSPlayer::Instance.Get();
  if (diedSeen_ || !me || me->hitPoints >= 1.0f) return;
  diedSeen_ = true;
  const glm::vec3 at = me->transform()->position();
  fw::NPCBrain* nearest = NearestEnemy(at);
  Event("died", {{"health", me->hitPoints},
                             {"alive", EnemiesNear(at, std::numeric_limits<float>::infinity())},
                             {"within20m", EnemiesNear(at, 20.0f)},
                             {"nearest", nearest ? std::round(glm::distance(at, nearest->transform()->position())) : -1.0f},
                             {"kills", kills_}});
}

// The mission's pickup buttons, shown while the player stands at a pickup: a health
// pickup when the health has room for it, a grenade always, a gun when rounds run low
// (it gives a magazine more and switches to that gun).
void AutoplayBot::PressPickups(FPSPlayer* me, const fw::WeaponBehavior* weapon) {
  CustomCharacterController* hub = CustomCharacterController::instance.Get();
  if (!hub) return;
  auto shown = [](const fw::Ref<fw::ui::Button>& b) { return b && Shown(b->gameObject()) && b->IsInteractable(); };
  if (shown(hub->pickupHealthBtn) && me && me->hitPoints < me->maximumHitPoints - 50.0f) {
    const float before = me->hitPoints;
    if (Click(ObjectOf(hub->pickupHealthBtn), "health pickup"))
      Event("pickup", {{"kind", "health"}, {"health", before}, {"after", me->hitPoints}});
  } else if (shown(hub->pickupGrenadeBtn)) {
    if (Click(ObjectOf(hub->pickupGrenadeBtn), "grenade pickup")) Event("pickup", {{"kind", "grenade"}});
  } else if (shown(hub->pickupBtn) && !hub->isPickUpGun &&
             (RoundsOf(weapon) < kLowRounds || (weapon && weapon->weaponNumber == CustomCharacterController::kPickupWeaponNumber))) {
    if (Click(ObjectOf(hub->pickupBtn), "gun pickup")) Event("pickup", {{"kind", "gun"}, {"rounds", RoundsOf(weapon)}});
  }
}

// Rounds in the other weapons the HUD's weapon buttons can switch to.
int AutoplayBot::SpareRounds(fw::WeaponInventory* inventory, const fw::WeaponBehavior* current) const {
  if (!inventory) return 0;
  int rounds = 0;
  for (const WeaponComponent* c : fw::GameObject::FindObjectsOfType<WeaponComponent>(false))
    if (c->weapon && c->weapon->IsOwned())
      if (const fw::WeaponBehavior* w = inventory->At(c->weapon->Gameindex); w && w != current) rounds += RoundsOf(w);
  return rounds;
}

// With the weapon in hand empty (magazine and reserve), the HUD's button of the best
// owned weapon that still has rounds; true when it pressed one.
bool AutoplayBot::SwitchWeapon(fw::WeaponInventory* inventory, const fw::WeaponBehavior* current, double now) {
  if (!inventory || !current || RoundsOf(current) > 0 || current->reloading || now < nextSwitch_) return false;
  nextSwitch_ = now + 1.0;
  const WeaponComponent* best = nullptr;
  for (const WeaponComponent* c : fw::GameObject::FindObjectsOfType<WeaponComponent>(false)) {
    if (!c->weapon || !c->weapon->IsOwned() || !c->weaponButton || !Shown(c->weaponButton->gameObject())) continue;
    const fw::WeaponBehavior* w = inventory->At(c->weapon->Gameindex);
    if (!w || w == current || RoundsOf(w) <= 0) continue;
    if (!best || PreferenceOf(c->weapon->Gameindex) < PreferenceOf(best->weapon->Gameindex)) best = c;
  }
  if (!best) return false;
  const fw::WeaponBehavior* next = inventory->At(best->weapon->Gameindex);
  if (!Click(ObjectOf(best->weaponButton), "weapon " + best->weapon->Id)) return false;
  Event("switch", {{"weapon", best->weapon->Id}, {"rounds", RoundsOf(next)}});
  return true;
}

// Hostile soldiers within 30 m with a clear line from their chest to `eye`.
int AutoplayBot::SeenBy(const glm::vec3& eye) const {
  fw::NPCRegistry* registry = fw::NPCRegistry::Find();
  if (!registry) return 0;
  int n = 0;
  for (fw::NPCBrain* npc : registry->Npcs) {
    if (!npc || npc->IsDead() || npc->faction == fw::NPCBrain::kPlayerFaction || !Shown(npc->gameObject())) continue;
    const glm::vec3 chest = npc->transform()->position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    const glm::vec3 to = eye - chest;
    const float d = glm::length(to);
    if (d > 30.0f || d < 0.1f) continue;
    fw::RaycastHit hit;
    if (!fw::Physics::Raycast(chest, to / d, &hit, d - 0.3f, fw::LayerMask::Of(0))) ++n;
  }
  return n;
}

// A spot within 10 m, reachable in a straight walk on the grid, that fewer soldiers see
// than the `seenNow` who see the bot where it stands; the nearest of the least seen.
bool AutoplayBot::FindCover(const glm::vec3& at, float eyeHeight, int seenNow, glm::vec3* spot) const {
  const auto& grid = fw::Engine::Current().Service<fw::NavService>().grid();
  if (grid.empty()) return false;
  constexpr int kAngles = 12;
  constexpr float kRadii[] = {2.5f, 5.0f, 7.5f, 10.0f};
  float best = std::numeric_limits<float>::infinity();
  for (float r : kRadii)
    for (int a = 0; a < kAngles; ++a) {
      const float angle = 6.2831853f * static_cast<float>(a) / kAngles;
      glm::vec3 p = at + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * r;
      int x = 0, z = 0;
      if (!grid.CellAt(p, x, z) || !grid.Walkable(x, z) || !grid.LineWalkable(at, p)) continue;
      p.y = at.y;
      const int seen = SeenBy(p + glm::vec3(0.0f, eyeHeight, 0.0f));
      if (seen >= seenNow) continue;
      const float score = static_cast<float>(seen) * 4.0f + r * 0.2f;
      if (score < best) best = score, *spot = p;
    }
  return std::isfinite(best);
}

// Holds the movement buttons (relative to where the view faces) that walk toward `to`.
// Without `allowForward` it side-steps instead of walking ahead: Forward alone sprints, and
// a sprint lowers the weapon.
void AutoplayBot::MoveToward(const glm::vec3& at, const glm::vec3& to, bool allowForward) {
  fw::Camera* camera = fw::Camera::main();
  if (!camera) return;
  const glm::vec3 f3 = camera->transform()->forward();
  glm::vec2 forward(f3.x, f3.z);
  if (glm::length(forward) < 1e-3f) return;
  forward = glm::normalize(forward);
  const glm::vec2 right(forward.y, -forward.x);
  glm::vec2 dir(to.x - at.x, to.z - at.z);
  if (glm::length(dir) < 1e-3f) return;
  dir = glm::normalize(dir);
  const float ahead = glm::dot(dir, forward), side = glm::dot(dir, right);
  constexpr float kPart = 0.38f;  // about 22 degrees off an axis moves on both
  const bool wantsAhead = ahead > kPart;
  Hold("Forward", wantsAhead && allowForward);
  Hold("Back", ahead < -kPart);
  Hold("Right", side > kPart || (wantsAhead && !allowForward && side >= 0.0f));
  Hold("Left", side < -kPart || (wantsAhead && !allowForward && side < 0.0f));
}
