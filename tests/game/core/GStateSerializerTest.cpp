/*
 * Pins down the path that campaign progress takes: Write turns episodes into JSON text, Read turns
 * such text back into episodes, and Merge lays what was read over the built-in campaign. Read
 * reports bad input through its return value and an error string, and then leaves the output list
 * as it was. Merge keeps the designer values of the built-in list and takes unlock flags,
 * completion and the current level from the stored one. One literal serves both as the expected
 * output of Write and as input for Read, so a layout change shows up on both sides.
 */
#include "game/core/GStateSerializer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

namespace {

// The two adjacent bools are unlocked first, then completed; swapping them at a call still
// compiles.
Level MakeLevel(int id, int target, int scene, bool unlocked, bool completed, int64_t time) {
  Level l;
  l.Id = id;
  l.levelTarget = target;
  l.levelSceneIndex = scene;
  l.isUnlocked = unlocked;
  l.isCompleted = completed;
  l.time = time;
  return l;
}

Episode MakeEpisode(int id, int unlockEpisode, int unlockLevel, bool unlocked, int currentLevel,
                    std::vector<Level> levels) {
  Episode e;
  e.Id = id;
  e.unlockEpisode = unlockEpisode;
  e.unlockLevel = unlockLevel;
  e.isUnlocked = unlocked;
  e.currentLevel = currentLevel;
  e.levels = std::move(levels);
  return e;
}

// Two episodes: the first with two levels, one of them completed; the second empty.
std::vector<Episode> SmallCampaign() {
  // One of two levels completed gives the first episode a share of 0.5, and the empty second one
  // covers the case without levels. The hint numbers 1 and 5 differ, so swapping them would show
  // in the text.
  return {
      MakeEpisode(0, 0, 0, true, 1, {MakeLevel(0, 10, 2, true, true, 120), MakeLevel(1, 15, 3, true, false, 180)}),
      MakeEpisode(1, 1, 5, false, 0, {}),
  };
}

// The adjacent literals join into one string without whitespace between tokens, and the comparison
// is exact, so key order matters. UnLockInfoString and PercentageCompleted are derived from the
// episode, not stored in it, and follow its fields; level objects have no such extra keys.
const char* const kSmallCampaignText =
    R"([{"Id":0,"unlockEpisode":0,"unlockLevel":0,"isUnlocked":true,"currentLevel":1,"levels":[)"
    R"({"Id":0,"levelTarget":10,"levelSceneIndex":2,"isUnlocked":true,"isCompleted":true,"time":120},)"
    R"({"Id":1,"levelTarget":15,"levelSceneIndex":3,"isUnlocked":true,"isCompleted":false,"time":180}],)"
    R"("UnLockInfoString":"Complete Episode 0 Level 0","PercentageCompleted":0.5},)"
    R"({"Id":1,"unlockEpisode":1,"unlockLevel":5,"isUnlocked":false,"currentLevel":0,"levels":[],)"
    R"("UnLockInfoString":"Complete Episode 1 Level 5","PercentageCompleted":0.0}])";

// Writing ----------------------------------------------------------------------------

TEST(GStateWriteTest, WritesTheWholeLayout) {
  EXPECT_EQ(GStateSerializer::Write(SmallCampaign()), kSmallCampaignText);
}

TEST(GStateWriteTest, EmptyCampaignIsAnEmptyArray) { EXPECT_EQ(GStateSerializer::Write({}), "[]"); }

// Returns the number as written, not as parsed, so that "1.0" and "1" can be told apart.
std::string WrittenPercentage(int total, int completed) {
  Episode e;
  for (int i = 0; i < total; ++i) e.levels.push_back(MakeLevel(i, 1, 2, true, i < completed, 60));
  const std::string text = GStateSerializer::Write({e});
  const std::string key = "\"PercentageCompleted\":";
  const size_t at = text.find(key);
  // Without this return, adding the key length to npos would wrap round to a small index and cut
  // out unrelated text.
  if (at == std::string::npos) return "<missing>";
  const size_t begin = at + key.size();
  // This relies on the percentage being the last key of the only episode. If the text has 100
  // characters and the number begins at 95, the length is 100 - 2 - 95 = 3, enough for "0.3".
  return text.substr(begin, text.size() - 2 - begin);  // up to the closing "}]"
}

// A whole value still gets a decimal point (4 of 4 is "1.0"), and 1 of 3 gets just the digits a
// float needs to read back exactly, "0.33333334", not the longer expansion of a double.
TEST(GStateWriteTest, PercentageCompletedIsAShortestFloatWithADecimalPoint) {
  struct Case {
    int total, completed;
    const char* text;
  } cases[] = {{10, 3, "0.3"}, {2, 1, "0.5"}, {4, 4, "1.0"}, {4, 0, "0.0"}, {0, 0, "0.0"}, {3, 1, "0.33333334"},
               {40, 1, "0.025"}};
  for (const Case& c : cases) {
    const std::string text = WrittenPercentage(c.total, c.completed);
    EXPECT_EQ(text, c.text) << c.completed << " of " << c.total;
    // from_chars leaves its target alone when it fails, so a failed parse keeps -1, which no case
    // expects.
    float back = -1.0f;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // The comparison is exact, not approximate, since the text must restore the very same float.
    // An empty episode divides by 1 here to give the expected 0.
    EXPECT_EQ(back, static_cast<float>(c.completed) / static_cast<float>(c.total == 0 ? 1 : c.total));
  }
}

// The 64-bit times must not pass through a double on the way: INT64_MAX would round to 2^63, which
// no longer fits. The current level of -1 must also come back unchanged, because fitting it into
// the episode is left to Merge.
TEST(GStateWriteTest, ExtremeValuesSurviveARoundTrip) {
  std::vector<Episode> campaign = {MakeEpisode(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                               true, -1, {MakeLevel(0, -5, 7, false, true, INT64_MAX),
                                                          MakeLevel(1, 0, 0, false, false, INT64_MIN)})};
  std::vector<Episode> back;
  std::string error;
  ASSERT_TRUE(GStateSerializer::Read(GStateSerializer::Write(campaign), back, error)) << error;
  EXPECT_EQ(back, campaign);
}

// Reading ----------------------------------------------------------------------------

TEST(GStateReadTest, ReadsTheWrittenLayoutBack) {
  std::vector<Episode> episodes;
  std::string error;
  ASSERT_TRUE(GStateSerializer::Read(kSmallCampaignText, episodes, error)) << error;
  EXPECT_EQ(episodes, SmallCampaign());
  EXPECT_EQ(GStateSerializer::Write(episodes), kSmallCampaignText);
}

// The derived keys are skipped even when their type is wrong, as with the number 7 and the string
// "most" here. An unknown key may hold nested values and does not disturb the known keys after it.
TEST(GStateReadTest, PropertyKeysAndUnknownKeysAreIgnored) {
  const char* text =
      R"([{"Id":0,"extra":{"nested":[1,2,{"x":null}]},"isUnlocked":true,"levels":[)"
      R"({"Id":0,"levelTarget":4,"stars":3,"isCompleted":true}],)"
      R"("UnLockInfoString":7,"PercentageCompleted":"most"},)"
      R"({"Id":1,"UnLockInfoString":"Complete Episode 9 Level 9","PercentageCompleted":1.0,"unlockLevel":5}])";
  std::vector<Episode> episodes;
  std::string error;
  ASSERT_TRUE(GStateSerializer::Read(text, episodes, error)) << error;
  Level level = MakeLevel(0, 4, 0, false, true, 0);
  EXPECT_EQ(episodes, (std::vector<Episode>{MakeEpisode(0, 0, 0, true, 0, {level}), MakeEpisode(1, 0, 5, false, 0, {})}));
  // The hint is rebuilt from the fields: unlockEpisode was absent and stays 0, unlockLevel was
  // read as 5, and the "Episode 9 Level 9" in the text has no effect.
  EXPECT_EQ(episodes[1].UnLockInfoString(), "Complete Episode 0 Level 5");
  EXPECT_EQ(episodes[1].PercentageCompleted(), 0.0f);
}

TEST(GStateReadTest, MissingKeysLeaveTheDefaults) {
  std::vector<Episode> episodes;
  std::string error;
  // An empty object is a valid episode or level, so absent keys are not an error at either depth.
  ASSERT_TRUE(GStateSerializer::Read(R"([{},{"currentLevel":2,"levels":[{},{"time":90}]}])", episodes, error))
      << error;
  Level timed;
  timed.time = 90;
  Episode second;
  second.currentLevel = 2;
  second.levels = {Level{}, timed};
  EXPECT_EQ(episodes, (std::vector<Episode>{Episode{}, second}));
}

TEST(GStateReadTest, AcceptsWhitespaceAndAnEmptyArray) {
  // The list starts with two episodes, so an empty result proves that a successful Read replaces
  // the old content and does not append to it.
  std::vector<Episode> episodes = SmallCampaign();
  std::string error;
  ASSERT_TRUE(GStateSerializer::Read(" [ ]\n", episodes, error)) << error;
  EXPECT_TRUE(episodes.empty());
  ASSERT_TRUE(GStateSerializer::Read("[ { \"Id\" : 3 ,\n \"levels\" : [ ] } ]", episodes, error)) << error;
  ASSERT_EQ(episodes.size(), 1u);
  EXPECT_EQ(episodes[0].Id, 3);
}

// The reasons fall into three groups: text that does not parse, a value of the wrong type, and an
// integer too large for its field. The last two carry a path with zero-based indexes, so
// "[1].levels[1]" is the second level of the second episode. The written form of a number counts:
// 1e3 equals 1000 but is refused as an integer. 18446744073709551615 is 2^64 - 1, which fits an
// unsigned 64-bit value but not the signed time.
TEST(GStateReadTest, BadInputFailsAsAWholeWithAReason) {
  struct Case {
    std::string text;
    const char* reason;  // a part of the error text
  } cases[] = {
      {"", "not valid JSON"},
      {"not json", "not valid JSON"},
      {R"([{"Id":0})", "not valid JSON"},
      {R"([{"Id":0}] trailing)", "not valid JSON"},
      {R"([{"Id":0},])", "not valid JSON"},
      {"[\"\xff\"]", "not valid JSON"},
      {R"({"Id":0})", "expected an array of episodes, got object"},
      {"null", "expected an array of episodes, got null"},
      {"5", "expected an array of episodes, got number"},
      {R"("GState")", "expected an array of episodes, got string"},
      {"[1]", "[0]: expected an episode object, got number"},
      {R"([{},null])", "[1]: expected an episode object, got null"},
      {R"([[]])", "[0]: expected an episode object, got array"},
      {R"([{"Id":"x"}])", "[0].Id: expected an integer, got string"},
      {R"([{"Id":1.5}])", "[0].Id: expected an integer, got number"},
      {R"([{"Id":null}])", "[0].Id: expected an integer, got null"},
      {R"([{"Id":3000000000}])", "[0].Id: integer out of range"},
      {R"([{"unlockLevel":-3000000000}])", "[0].unlockLevel: integer out of range"},
      {R"([{"currentLevel":true}])", "[0].currentLevel: expected an integer, got boolean"},
      {R"([{"isUnlocked":1}])", "[0].isUnlocked: expected true or false, got number"},
      {R"([{"isUnlocked":"true"}])", "[0].isUnlocked: expected true or false, got string"},
      {R"([{"levels":5}])", "[0].levels: expected an array of levels, got number"},
      {R"([{"levels":{}}])", "[0].levels: expected an array of levels, got object"},
      {R"([{"levels":null}])", "[0].levels: expected an array of levels, got null"},
      {R"([{},{"levels":[{},3]}])", "[1].levels[1]: expected a level object, got number"},
      {R"([{"levels":[{"time":"60"}]}])", "[0].levels[0].time: expected an integer, got string"},
      {R"([{"levels":[{"time":18446744073709551615}]}])", "[0].levels[0].time: integer out of range"},
      {R"([{"levels":[{"time":1e3}]}])", "[0].levels[0].time: expected an integer, got number"},
      {R"([{"levels":[{"isCompleted":0}]}])", "[0].levels[0].isCompleted: expected true or false"},
      {R"([{"levels":[{"levelTarget":[]}]}])", "[0].levels[0].levelTarget: expected an integer, got array"},
      {R"([{"levels":[{"levelSceneIndex":{}}]}])", "[0].levels[0].levelSceneIndex: expected an integer"},
      {R"([{"unlockEpisode":false}])", "[0].unlockEpisode: expected an integer, got boolean"},
  };
  for (const Case& c : cases) {
    // A fresh, non-empty list for each case makes a partial write visible, for instance when the
    // first episode is good and the second is not.
    std::vector<Episode> episodes = SmallCampaign();
    std::string error;
    // Starting at true means that an exception, which skips the assignment, also fails the
    // EXPECT_FALSE below.
    bool ok = true;
    EXPECT_NO_THROW(ok = GStateSerializer::Read(c.text, episodes, error)) << c.text;
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  error: " << error;
    EXPECT_EQ(episodes, SmallCampaign()) << "output changed for " << c.text;
  }
}

// The brackets balance, so both texts are well-formed, and a reader that recursed once per bracket
// could run out of stack. The first is refused only for its shape, as element 0 is an array. The
// second hides the nesting under an unknown key and must succeed with one default episode.
TEST(GStateReadTest, DeeplyNestedInputDoesNotCrash) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  std::vector<Episode> episodes = SmallCampaign();
  std::string error;
  EXPECT_FALSE(GStateSerializer::Read(deep, episodes, error));
  EXPECT_EQ(error, "[0]: expected an episode object, got array");

  const std::string deepUnknown = R"([{"extra":)" + std::string(200000, '[') + std::string(200000, ']') + "}]";
  EXPECT_TRUE(GStateSerializer::Read(deepUnknown, episodes, error)) << error;
  EXPECT_EQ(episodes, std::vector<Episode>{Episode{}});
}

// Restoring --------------------------------------------------------------------------

// Four built-in episodes of `levelCount` levels with recognisable designer values.
std::vector<Episode> BuiltIn(int episodeCount = 4, int levelCount = 3) {
  std::vector<Episode> list;
  for (int i = 0; i < episodeCount; ++i) {
    std::vector<Level> levels;
    // The numbers encode the position: with three levels per episode, level 1 of episode 2 gets
    // target 10 * 2 + 1 + 1 = 22, scene 2 + 2 * 3 + 1 = 9 and time 61. A target or scene taken
    // from the wrong slot therefore shows.
    for (int j = 0; j < levelCount; ++j)
      levels.push_back(MakeLevel(j, 10 * i + j + 1, 2 + i * levelCount + j, i == 0 && j == 0, false, 60 + j));
    list.push_back(MakeEpisode(i, i, 5, i == 0, 0, levels));
  }
  return list;
}

// Stored progress with every designer value wrong and every progress flag set.
std::vector<Episode> Stored(int episodeCount, int levelCount) {
  std::vector<Episode> list;
  for (int i = 0; i < episodeCount; ++i) {
    std::vector<Level> levels;
    // Levels with an even index are completed and odd ones are not, so the tests can see that
    // completion is carried over level by level.
    for (int j = 0; j < levelCount; ++j) levels.push_back(MakeLevel(99, 999, 77, true, j % 2 == 0, 9999));
    // The current level is the last index, 2 for three levels. The check for zero levels avoids
    // storing -1.
    list.push_back(MakeEpisode(42, 42, 42, true, levelCount > 0 ? levelCount - 1 : 0, levels));
  }
  return list;
}

// Stored episodes share the Id 42 and stored levels the Id 99, yet they still find their partners,
// so Merge pairs entries by position and not by Id.
TEST(GStateMergeTest, BuiltInValuesWinAndStoredProgressStays) {
  const std::vector<Episode> builtIn = BuiltIn();
  const std::vector<Episode> merged = GStateSerializer::Merge(builtIn, Stored(4, 3));
  ASSERT_EQ(merged.size(), 4u);
  for (size_t i = 0; i < merged.size(); ++i) {
    const Episode& e = merged[i];
    EXPECT_EQ(e.Id, builtIn[i].Id);
    EXPECT_EQ(e.unlockEpisode, builtIn[i].unlockEpisode);
    EXPECT_EQ(e.unlockLevel, builtIn[i].unlockLevel);
    EXPECT_TRUE(e.isUnlocked);
    EXPECT_EQ(e.currentLevel, 2);
    ASSERT_EQ(e.levels.size(), 3u);
    for (size_t j = 0; j < e.levels.size(); ++j) {
      const Level& l = e.levels[j];
      const Level& base = builtIn[i].levels[j];
      EXPECT_EQ(l.Id, base.Id);
      EXPECT_EQ(l.levelTarget, base.levelTarget);
      EXPECT_EQ(l.levelSceneIndex, base.levelSceneIndex);
      // The level time counts as a designer value: the built-in 60 + j wins over the stored 9999.
      EXPECT_EQ(l.time, base.time);
      EXPECT_TRUE(l.isUnlocked);
      EXPECT_EQ(l.isCompleted, j % 2 == 0);
    }
  }
}

// The stored flag replaces the built-in one. Combining the two with "or" would leave episode 0 and
// its first level unlocked, because BuiltIn unlocks both.
TEST(GStateMergeTest, StoredLockedFlagsOverrideBuiltInUnlocks) {
  std::vector<Episode> stored = Stored(4, 3);
  stored[0].isUnlocked = false;
  stored[0].levels[0].isUnlocked = false;
  const std::vector<Episode> merged = GStateSerializer::Merge(BuiltIn(), stored);
  EXPECT_FALSE(merged[0].isUnlocked);
  EXPECT_FALSE(merged[0].levels[0].isUnlocked);
}

TEST(GStateMergeTest, TheShorterListDecidesHowManyEpisodesAndLevelsExist) {
  struct Case {
    int storedEpisodes, storedLevels;
    size_t episodes, levels;
  } cases[] = {
      {3, 3, 3, 3},  // fewer stored episodes: the built-in fourth does not exist
      {5, 3, 4, 3},  // more stored episodes: the fifth has no built-in values
      {4, 2, 4, 2},  // fewer stored levels
      {4, 6, 4, 3},  // more stored levels
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Episode> merged = GStateSerializer::Merge(BuiltIn(), Stored(c.storedEpisodes, c.storedLevels));
    ASSERT_EQ(merged.size(), c.episodes) << c.storedEpisodes << " stored episodes";
    for (size_t i = 0; i < merged.size(); ++i) {
      // Ids equal to the index show that the kept entries are the leading ones and still have
      // their built-in Ids.
      EXPECT_EQ(merged[i].Id, static_cast<int>(i));
      ASSERT_EQ(merged[i].levels.size(), c.levels) << c.storedLevels << " stored levels";
      for (size_t j = 0; j < merged[i].levels.size(); ++j) EXPECT_EQ(merged[i].levels[j].Id, static_cast<int>(j));
    }
  }
}

// The upper limit comes from the merged level count, not the stored one: a stored 5 is valid among
// six stored levels, but only three survive, so it becomes 2. Negative values become 0. Without
// levels the last index would be -1, and the result is 0 for positive and negative input alike.
TEST(GStateMergeTest, CurrentLevelIsClampedIntoTheEpisode) {
  struct Case {
    int storedCurrent;
    int storedLevels;
    int expected;
  } cases[] = {{1, 3, 1}, {2, 3, 2}, {3, 3, 2}, {50, 3, 2}, {-1, 3, 0}, {5, 6, 2}, {4, 0, 0}, {-4, 0, 0}};
  for (const Case& c : cases) {
    std::vector<Episode> stored = Stored(1, c.storedLevels);
    stored[0].currentLevel = c.storedCurrent;
    const std::vector<Episode> merged = GStateSerializer::Merge(BuiltIn(1, 3), stored);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].currentLevel, c.expected) << c.storedCurrent << " with " << c.storedLevels << " stored levels";
  }
}

// Runs the whole restore path, from text through Read to Merge, with a built-in list that has
// changed since the text was written.
TEST(GStateMergeTest, RestoresFromStoredText) {
  std::vector<Episode> builtIn = SmallCampaign();
  builtIn[0].levels[0].levelTarget = 12;  // a designer change since the save
  builtIn[0].levels[1].time = 240;
  // The stored text has this level completed, so the true expected below can only come from the
  // stored side.
  builtIn[0].levels[0].isCompleted = false;
  std::vector<Episode> stored;
  std::string error;
  ASSERT_TRUE(GStateSerializer::Read(kSmallCampaignText, stored, error)) << error;
  const std::vector<Episode> merged = GStateSerializer::Merge(builtIn, stored);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].levels[0].levelTarget, 12);
  EXPECT_EQ(merged[0].levels[1].time, 240);
  EXPECT_TRUE(merged[0].levels[0].isCompleted);
  EXPECT_EQ(merged[0].currentLevel, 1);
  EXPECT_TRUE(merged[1].levels.empty());
}

}  // namespace
