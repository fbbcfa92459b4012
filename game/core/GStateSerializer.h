#pragma once
// The stored campaign, settings key "GState": writing, reading and merging with the
// built-in campaign list.
//
// Layout (one line, no whitespace): a JSON array with one object per episode, keys
// in this order:
//   "Id","unlockEpisode","unlockLevel","isUnlocked","currentLevel","levels",
//   "UnLockInfoString","PercentageCompleted"
// and in each level object of "levels":
//   "Id","levelTarget","levelSceneIndex","isUnlocked","isCompleted","time".
// "PercentageCompleted" is written as the shortest text that reads back as the same
// float, always with a decimal point: 0.0, 0.5, 1.0, 0.3.
//
// Typical restore, when the campaign owner starts:
//   std::vector<Episode> stored;
//   std::string error;
//   if (fw::Prefs::HasKey("GState")) {
//     if (GStateSerializer::Read(fw::Prefs::GetString("GState"), stored, error))
//       episodes = GStateSerializer::Merge(builtIn, stored);
//     else
//       fw::Log::Warning("GState: " + error);   // keep the built-in list
//   }
// All functions are pure (no settings-store access) and main-thread agnostic.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Episode.h"

class GStateSerializer {
 public:
  GStateSerializer() = delete;

  // The whole list as "GState" text. Cost: about 60 bytes per level.
  static std::string Write(const std::vector<Episode>& episodes);

  // Rebuilds a list of new records from "GState" text. The keys
  // "UnLockInfoString" and "PercentageCompleted" and any unknown key are ignored
  // whatever their value; a missing key leaves the record's default (0, false, no
  // levels). Integers must be JSON integers in the field's range, flags JSON true or
  // false, "levels" an array of objects.
  // On text that does not parse, is not an array of objects, or holds a value of
  // the wrong type: returns false, leaves `out` untouched and sets `error` to what
  // was wrong and where (e.g. "[1].levels[0].time: expected an integer, got
  // string"). Never throws.
  static bool Read(std::string_view text, std::vector<Episode>& out, std::string& error);

  // The restore rule: the stored list decides which episodes and levels exist and
  // keeps their progress (`isUnlocked`, `currentLevel` of an episode; `isUnlocked`,
  // `isCompleted` of a level); `Id`, `unlockEpisode`, `unlockLevel`, and each
  // level's `Id`, `levelTarget`, `levelSceneIndex` and `time` come from the
  // built-in record at the same position.
  // Stored episodes or levels beyond the built-in list have no built-in values and
  // are dropped; built-in ones beyond the stored list do not appear. Each episode's
  // `currentLevel` is clamped to [0, levels - 1], or 0 when it has no levels.
  static std::vector<Episode> Merge(const std::vector<Episode>& builtIn, const std::vector<Episode>& stored);
};
