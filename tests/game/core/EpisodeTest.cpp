/*
 * Checks what an Episode works out from its own fields: the completed share of its levels, the
 * text of its unlock hint, and the field names that Visit passes to a callback. The episodes are
 * built in memory, so no stored state carries over between tests.
 */
#include "game/core/Episode.h"

#include <gtest/gtest.h>

namespace {

// Completed levels come first: WithLevels(10, 3) completes Ids 0 to 2 and leaves 3 to 9 open.
Episode WithLevels(int total, int completed) {
  Episode e;
  for (int i = 0; i < total; ++i) {
    Level l;
    l.Id = i;
    l.isCompleted = i < completed;
    e.levels.push_back(l);
  }
  return e;
}

TEST(EpisodeTest, PercentageCompletedIsAFractionOfCompletedLevels) {
  struct Case {
    int total, completed;
    float expected;
  } cases[] = {{10, 3, 0.3f}, {2, 1, 0.5f}, {4, 4, 1.0f}, {5, 0, 0.0f}, {3, 1, 1.0f / 3.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(WithLevels(c.total, c.completed).PercentageCompleted(), c.expected)
        << c.completed << " of " << c.total;
  }
}

TEST(EpisodeTest, PercentageCompletedCountsCompletedLevelsWhereverTheyAre) {
  Episode e = WithLevels(4, 0);
  // Level 0 stays open, so a count that stopped at the first open level would give 0 instead of 2
  // / 4 = 0.5.
  e.levels[3].isCompleted = true;
  e.levels[1].isCompleted = true;
  EXPECT_FLOAT_EQ(e.PercentageCompleted(), 0.5f);
}

TEST(EpisodeTest, EpisodeWithoutLevelsIsZeroPercentCompleted) {
  // A plain float 0 / 0 gives NaN, which compares unequal to 0.0f and would fail here.
  const float p = Episode{}.PercentageCompleted();
  EXPECT_EQ(p, 0.0f);  // a number, not NaN
}

TEST(EpisodeTest, UnLockInfoStringNamesTheHintNumbers) {
  Episode e;
  e.unlockEpisode = 1;
  e.unlockLevel = 5;
  EXPECT_EQ(e.UnLockInfoString(), "Complete Episode 1 Level 5");
  e.unlockEpisode = 12;
  e.unlockLevel = -3;
  EXPECT_EQ(e.UnLockInfoString(), "Complete Episode 12 Level -3");
}

// Records the names Visit hands to the archive, in order.
struct NameRecorder {
  std::vector<std::string> names;
  // A template, because Visit passes fields of different types, such as int, bool and the level
  // vector.
  template <class T>
  void operator()(const char* name, T&) {
    names.push_back(name);
  }
};

TEST(EpisodeTest, VisitListsEveryFieldInDeclarationOrder) {
  NameRecorder episodeNames;
  Episode e;
  e.Visit(episodeNames);
  EXPECT_EQ(episodeNames.names,
            (std::vector<std::string>{"Id", "unlockEpisode", "unlockLevel", "isUnlocked", "currentLevel", "levels"}));

  NameRecorder levelNames;
  Level l;
  l.Visit(levelNames);
  EXPECT_EQ(levelNames.names, (std::vector<std::string>{"Id", "levelTarget", "levelSceneIndex", "isUnlocked",
                                                        "isCompleted", "time"}));
}

}  // namespace
