/*
 * Fills the campaign map with cells and moves the player between the map, the home screen, the
 * shop and the game. CreateMap rebuilds the whole list from the episodes it is given; each cell
 * sends its level taps back to StartGameButtonClicked, which hides the home screen and the map and
 * hands over to GameManager. The screens reach one another through static instances that are
 * checked before use, so an absent screen is skipped.
 */
#include "game/ui/MapWidget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TopBarWidget.h"

FW_COMPONENT(MapWidget);

fw::Ref<MapWidget> MapWidget::Instance;

namespace {
void PlaySound(SoundType type) {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(type);
}
}  // namespace

void MapWidget::Visit(fw::Archive& a) {
  a("mapWidget", mapWidget);
  a("backButton", backButton);
  a("startGameButton", startGameButton);
  a("mapScrollContent", mapScrollContent);
  a("mapCellTemplate", mapCellTemplate);
  a("cellSpacing", cellSpacing);
}

void MapWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &MapWidget::Show);
  m.Add("Hide", &MapWidget::Hide);
  m.Add("WatchVideoToUnlockEpisode", &MapWidget::WatchVideoToUnlockEpisode);
}

void MapWidget::Awake() {
  // The first live instance keeps its place; a later copy neither replaces it nor destroys itself.
  if (!Instance) Instance = this;
}

void MapWidget::OnEnable() {
  if (!backButton) return;
  backButton->onClick.ReplaceListeners(this, [this] { BackButtonClicked(); });
}

void MapWidget::OnDisable() {
  // Clears every listener of the back button, not just this widget's; OnEnable puts back only
  // BackButtonClicked.
  if (backButton) backButton->onClick.RemoveAllListeners();
}

void MapWidget::Start() {
  if (!GameManager::Instance) return;
  // The cells are built even if the map stays hidden, so a later Show only has to activate the
  // root.
  CreateMap(GameManager::Instance->episodes);
  if (GameManager::Instance->type == HomeWidget::kShopReturnType) {
    if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
    Show();
  }
}

void MapWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (mapWidget) mapWidget->SetActive(true);
}

void MapWidget::Hide() {
  if (mapWidget) mapWidget->SetActive(false);
}

void MapWidget::BackButtonClicked() {
  if (HomeWidget::Instance) HomeWidget::Instance->Show();
  Hide();
  if (ShopWidget::Instance) ShopWidget::Instance->Hide();
  PlaySound(SoundType::BackBtn);
}

void MapWidget::CreateMap(const std::vector<Episode>& episodes) {
  if (!mapScrollContent) return;
  fw::Transform* content = mapScrollContent->transform();
  for (fw::Transform* child : std::vector<fw::Transform*>(content->children())) {
    // Destroyed cells live until the end of the frame; without hiding them they would overlap the
    // new ones until then.
    child->gameObject()->SetActive(false);
    fw::Object::Destroy(child->gameObject());
  }
  // Without a template the map ends up empty, since the old cells are already on their way out.
  if (!mapCellTemplate) return;
  // Copy first: a cell may change the campaign list while it is set up.
  const std::vector<Episode> list = episodes;
  for (size_t i = 0; i < list.size(); ++i) {
    fw::GameObject* copy = fw::GameObject::Instantiate(mapCellTemplate->gameObject(), content);
    copy->SetActive(true);
    // Cells stack downwards by list index, not by Id: with the default spacing of 270 the third
    // cell sits at y = 540.
    if (auto* rt = copy->GetComponent<fw::ui::RectTransform>()) rt->anchoredPosition.y = static_cast<float>(i) * cellSpacing;
    copy->GetComponent<MapCellComponent>()->UpdateMapCell(list[i]);
  }
  // Sizes the content to the cells, so three of them at 270 give 810. The lower bound of 0 matters
  // only for a negative spacing.
  if (auto* rt = mapScrollContent->GetComponent<fw::ui::RectTransform>())
    rt->sizeDelta.y = std::max(0.0f, static_cast<float>(list.size()) * cellSpacing);
}

// Episode and level arrive as copies, so starting the game does not depend on the tapped cell; the
// episode copy is then moved on to PlayGame.
void MapWidget::StartGameButtonClicked(Episode episode, ::Level level) {
  if (HomeWidget::Instance) HomeWidget::Instance->Hide();
  Hide();
  PlaySound(SoundType::ButtonClick);
  if (GameManager::Instance) GameManager::Instance->PlayGame(std::move(episode), level);
}

void MapWidget::WatchVideoToUnlockEpisode(int episodeNo) {
  if (!GameManager::Instance) return;
  std::vector<Episode>& episodes = GameManager::Instance->episodes;
  if (episodeNo < 0 || static_cast<size_t>(episodeNo) >= episodes.size()) return;
  episodes[static_cast<size_t>(episodeNo)].isUnlocked = true;
  // Cells keep copies of their episodes, so the unlock becomes visible only by rebuilding them.
  CreateMap(episodes);
  if (HomeWidget::Instance) HomeWidget::Instance->Refresh();
  PlaySound(SoundType::ButtonClick);
}
