/*
 * Finds the level a mission plays, either in the running GameManager's episodes or, without one,
 * in a campaign parsed from the menu scene's file and kept in static storage. Current chooses
 * between the two; BuiltInCampaign decides when the file must be read again. The returned level
 * pointers refer into those lists, not to copies.
 */
#include "game/mission/MissionLevel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/core/GStateSerializer.h"
#include "game/core/GameManager.h"

namespace {

// The "episodes" field of the first GameManager component in a scene file's objects.
const nlohmann::json* FindEpisodes(const nlohmann::json& objects) {
  // Depth first: an object's own components are searched before its children. The result points
  // into the given JSON, which must outlive it.
  if (!objects.is_array()) return nullptr;
  for (const nlohmann::json& o : objects) {
    if (!o.is_object()) continue;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
      for (const nlohmann::json& c : *cs)
        if (c.is_object() && c.value("type", "") == "GameManager")
          if (auto f = c.find("fields"); f != c.end() && f->is_object())
            if (auto e = f->find("episodes"); e != f->end()) return &*e;
    if (auto ch = o.find("children"); ch != o.end())
      if (const nlohmann::json* e = FindEpisodes(*ch)) return e;
  }
  return nullptr;
}

std::vector<Episode> ReadBuiltInCampaign(const std::string& path) {
  std::vector<Episode> episodes;
  try {
    const nlohmann::json scene = fw::Assets::ReadJson(path);
    // The contains test comes first because indexing a const JSON object with an absent key is
    // undefined.
    const nlohmann::json* list = scene.is_object() && scene.contains("objects") ? FindEpisodes(scene["objects"]) : nullptr;
    std::string error;
    if (!list) {
      fw::Log::Error("Mission: " + path + " holds no GameManager campaign; a mission started directly has no level");
    } else if (!GStateSerializer::Read(list->dump(), episodes, error)) {
      fw::Log::Error("Mission: the campaign in " + path + " cannot be read (" + error + ")");
    }
  } catch (const fw::DataError& e) {
    fw::Log::Error(std::string("Mission: the menu scene cannot be read for its campaign: ") + e.what());
  }
  return episodes;
}

}  // namespace

const std::vector<Episode>& MissionLevel::BuiltInCampaign() {
  // Kept per file: the asset folder or the build settings may change (tests), and a
  // failed read is tried again at the next direct start.
  static std::string readFrom;
  static std::vector<Episode> campaign;
  std::string path;
  try {
    path = fw::SceneManager::ScenePath(GameManager::kMenuScene);
  } catch (const fw::DataError& e) {
    fw::Log::Error(std::string("Mission: no menu scene to read the campaign from: ") + e.what());
    // Emptying the list also makes the next successful path lookup read the file again.
    campaign.clear();
    return campaign;
  }
  const std::string file = fw::Assets::FullPath(path);
  // The full path is compared, so the same relative path under another asset folder counts as a
  // different file.
  if (campaign.empty() || file != readFrom) {
    campaign = ReadBuiltInCampaign(path);
    readFrom = file;
  }
  return campaign;
}

MissionLevel::Lookup MissionLevel::Current() {
  if (GameManager* gm = GameManager::Instance.Get()) {
    const int e = gm->currentEpisode.Id;
    const int l = gm->currentLevel.Id;
    // The episode index is checked before it is used to reach the levels. When a GameManager
    // exists but its positions fit no level, the answer is None, with no fall back to the built-in
    // campaign.
    if (e >= 0 && static_cast<size_t>(e) < gm->episodes.size() && l >= 0 &&
        static_cast<size_t>(l) < gm->episodes[static_cast<size_t>(e)].levels.size())
      return {&gm->episodes[static_cast<size_t>(e)].levels[static_cast<size_t>(l)], Source::Campaign, e, l};
    return {};
  }
  const fw::Scene* scene = fw::SceneManager::GetActiveScene();
  if (!scene || scene->buildIndex() < 0) return {};  // not a scene of the build: no level names it
  const std::vector<Episode>& campaign = BuiltInCampaign();
  for (size_t e = 0; e < campaign.size(); ++e)
    for (size_t l = 0; l < campaign[e].levels.size(); ++l)
      if (campaign[e].levels[l].levelSceneIndex == scene->buildIndex())
        return {&campaign[e].levels[l], Source::Direct, static_cast<int>(e), static_cast<int>(l)};
  return {};
}
