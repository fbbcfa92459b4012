/*
 * Builds one episode cell and handles its taps. UpdateMapCell copies the episode into the cell,
 * then shows and wires either the unlocked or the locked controls. Level taps pass through
 * OnLevelClicked to MapWidget; the video button goes through ShowAd to OnRewardedVideoResult,
 * which changes the campaign record in GameManager and calls UpdateMapCell again. Because the cell
 * holds a copy, a change to the campaign shows up here only after another UpdateMapCell call.
 */
#include "game/ui/MapCellComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/NumberText.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/PlaceholderName.h"
#include "game/ui/LockedShake.h"
#include "game/ui/MapWidget.h"

FW_COMPONENT(MapCellComponent);

namespace {
// Game pictures named by resource path ("Episodes/0") live under this folder of the
// asset folder.
constexpr const char* kPictureFolder = "textures/";

void PlayButtonClick() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
}
}  // namespace

void MapCellComponent::Visit(fw::Archive& a) {
  a("MapCell", MapCell);
  a("EpisodeNameText", EpisodeNameText);
  a("EpisodeUnlockInfoText", EpisodeUnlockInfoText);
  a("ProgressValueText", ProgressValueText);
  a("levelsRow", levelsRow);
  a("progressDisplay", progressDisplay);
  a("unlockInfoDisplay", unlockInfoDisplay);
  a("watchVideoButton", watchVideoButton);
  a("LevelsScrollContent", LevelsScrollContent);
  a("progressFillImage", progressFillImage);
  a("episodeImage", episodeImage);
  a("episode", episode);
  a("MapLevels", MapLevels);
  a("mapLevelTemplate", mapLevelTemplate);
  a("levelSpacing", levelSpacing);
}

std::string MapCellComponent::ProgressLabel(float fraction) {
  std::string label = "Completed\n";  // appended: g++ 12 warns falsely on "text" + string at -O3
  label += NumberText::General(fraction * 100.0f, 7);
  label += '%';
  return label;
}

std::string MapCellComponent::EpisodePicturePath(int episodeId) {
  return std::string(kPictureFolder) + "Episodes/" + std::to_string(episodeId);
}

// Each branch sets the hint, the progress display and the video button explicitly and replaces the
// cell button's handler, so a locked cell can turn into an unlocked one in place. Missing scene
// references are skipped one by one.
void MapCellComponent::UpdateMapCell(const Episode& shown) {
  episode = shown;
  if (episode.isUnlocked) {
    if (MapCell) {
      MapCell->onClick.ReplaceListeners(this, [this] { ToggleEpisodeLevels(); });
    }
    MapLevels.clear();
    if (LevelsScrollContent) {
      // Walks a copy of the child list, so changes to the hierarchy cannot disturb the loop.
      for (fw::Transform* child : std::vector<fw::Transform*>(LevelsScrollContent->transform()->children())) {
        child->gameObject()->SetActive(false);
        fw::Object::Destroy(child->gameObject());
      }
    }
    if (mapLevelTemplate && LevelsScrollContent) {
      for (size_t n = 0; n < episode.levels.size(); ++n) {
        fw::GameObject* copy =
            fw::GameObject::Instantiate(mapLevelTemplate->gameObject(), LevelsScrollContent->transform());
        copy->SetActive(true);
        auto* level = copy->GetComponent<MapLevelComponent>();
        const Level& record = episode.levels[n];
        const int position = static_cast<int>(n);
        // The button reports its zero-based position, which OnLevelClicked uses as an index into
        // episode.levels. The current marker compares that same position with currentLevel.
        level->UpdateMapLevel([this](int levelNo) { OnLevelClicked(levelNo); }, record.isCompleted,
                              position == episode.currentLevel, record.isUnlocked, episode.Id, position);
        // Has to follow UpdateMapLevel, which resets x to 0. With the default spacing of 88,
        // position 3 lands at x = 264.
        if (auto* rt = copy->GetComponent<fw::ui::RectTransform>()) rt->anchoredPosition.x = position * levelSpacing;
        MapLevels.emplace_back(level);
      }
    }
    if (unlockInfoDisplay) unlockInfoDisplay->SetActive(false);
    if (watchVideoButton) watchVideoButton->gameObject()->SetActive(false);
    if (progressDisplay) progressDisplay->SetActive(true);
    // One fraction feeds both the bar and the label, so the two cannot disagree; 0.25 makes the
    // label read 25%.
    const float fraction = episode.PercentageCompleted();
    if (progressFillImage) progressFillImage->set_fillAmount(fraction);
    if (ProgressValueText) ProgressValueText->set_text(ProgressLabel(fraction));
  } else {
    // A tap on a locked episode shakes its unlock hint: the answer is there.
    if (MapCell) {
      // The shake component is looked up at the tap, not at setup, so a hint without one simply
      // ignores the tap.
      MapCell->onClick.ReplaceListeners(this, [this] {
        if (LockedShake* shake = unlockInfoDisplay ? unlockInfoDisplay->GetComponent<LockedShake>() : nullptr)
          shake->Shake();
      });
    }
    if (unlockInfoDisplay) unlockInfoDisplay->SetActive(true);
    if (progressDisplay) progressDisplay->SetActive(false);
    if (EpisodeUnlockInfoText) EpisodeUnlockInfoText->set_text(episode.UnLockInfoString());
    if (watchVideoButton) {
      watchVideoButton->gameObject()->SetActive(true);
      watchVideoButton->onClick.ReplaceListeners(this, [this] { ShowAd(); });
    }
  }
  // Id counts from 0 and the title from 1: Id 0 reads "Episode 1", while its picture path uses the
  // raw number and ends in "Episodes/0".
  if (EpisodeNameText) EpisodeNameText->set_text("Episode " + std::to_string(episode.Id + 1));
  if (episodeImage) episodeImage->sprite = EpisodePicturePath(episode.Id);
}

void MapCellComponent::ToggleEpisodeLevels() {
  PlayButtonClick();
  if (levelsRow) levelsRow->SetActive(!levelsRow->activeSelf());
}

void MapCellComponent::OnLevelClicked(int levelNo) {
  PlayButtonClick();
  // The click sound has already played when an out-of-range position is dropped here. The negative
  // test must come before the cast, which would turn -1 into a huge index.
  if (levelNo < 0 || static_cast<size_t>(levelNo) >= episode.levels.size()) return;
  if (MapWidget::Instance) MapWidget::Instance->StartGameButtonClicked(episode, episode.levels[static_cast<size_t>(levelNo)]);
}

void MapCellComponent::ShowAd() {
  LumoAdsManager* ads = LumoAdsManager::Instance();
  if (!ads) return;
  // The answer arrives later; it is dropped if this cell is gone by then.
  ads->ShowRewardedVideo(
      PlaceholderName::RewardedLocation1,
      [this](const std::string& adState, const std::string& adTag) { OnRewardedVideoResult(adState, adTag); }, this);
}

void MapCellComponent::OnRewardedVideoResult(const std::string& adState, const std::string& /*adTag*/) {
  if (adState != kRewardComplete) return;
  if (!GameManager::Instance) return;
  std::vector<Episode>& episodes = GameManager::Instance->episodes;
  // Id serves as the index into the campaign list, so this relies on episodes being stored in Id
  // order, counted from 0.
  if (episode.Id < 0 || static_cast<size_t>(episode.Id) >= episodes.size()) return;
  // A reference to the campaign's own record: unlocking only the cell's copy would leave
  // GameManager's list unchanged.
  Episode& unlocked = episodes[static_cast<size_t>(episode.Id)];
  unlocked.isUnlocked = true;
  // Each level button follows its own level's isUnlocked, so without this the opened episode's
  // first level could remain untappable.
  if (!unlocked.levels.empty()) unlocked.levels[0].isUnlocked = true;
  UpdateMapCell(unlocked);
  GameManager::Instance->SaveProgress();
}
