// The stored campaign: writing and reading "GState" for a campaign of 4 episodes of
// 10 levels, and the restore merge. Goal: save and load together within 200 us.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/GStateSerializer.h"

namespace {

// Builds the same campaign on each call, partly played: episode 0 has levels 0 to 5 completed and
// level 6 open, episode 1 has just its first level open, and episodes 2 and 3 are locked. Fixed
// contents keep the text the same length between runs, so timings stay comparable.
std::vector<Episode> Campaign() {
  std::vector<Episode> episodes;
  for (int i = 0; i < 4; ++i) {
    Episode e;
    e.Id = i;
    e.unlockEpisode = i;
    e.unlockLevel = 5;
    e.isUnlocked = i < 2;
    e.currentLevel = i == 0 ? 6 : 0;
    for (int j = 0; j < 10; ++j) {
      Level l;
      l.Id = j;
      l.levelTarget = 5 + 2 * j + i;
      // Ten indices per episode starting at 2, so no two levels share one: episode 0 takes 2 to
      // 11, episode 3 takes 32 to 41.
      l.levelSceneIndex = 2 + i * 10 + j;
      // Splits on the episode first: in episode 0 levels 0 to 6 are open; elsewhere j must be 0
      // and the episode itself unlocked (i < 2).
      l.isUnlocked = i == 0 ? j <= 6 : j == 0 && i < 2;
      l.isCompleted = i == 0 && j < 6;
      l.time = 120 + 15 * j;
      e.levels.push_back(l);
    }
    episodes.push_back(e);
  }
  return episodes;
}

void BM_GStateWrite(benchmark::State& state) {
  const std::vector<Episode> campaign = Campaign();
  for (auto _ : state) benchmark::DoNotOptimize(GStateSerializer::Write(campaign));
  // Writes once more after the timed loop, just to learn the text's length for the throughput
  // figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GStateSerializer::Write(campaign).size()));
}
BENCHMARK(BM_GStateWrite)->Unit(benchmark::kMicrosecond);

void BM_GStateRead(benchmark::State& state) {
  // The text is prepared before the loop, so the cost of writing it stays out of the read timing.
  const std::string text = GStateSerializer::Write(Campaign());
  for (auto _ : state) {
    // A fresh vector each pass makes Read fill an empty list every time; its construction and
    // destruction are part of the measured time.
    std::vector<Episode> episodes;
    std::string error;
    if (!GStateSerializer::Read(text, episodes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(episodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GStateRead)->Unit(benchmark::kMicrosecond);

// One save and one restore: write, read back, merge with the built-in list.
void BM_GStateSaveAndLoad(benchmark::State& state) {
  const std::vector<Episode> builtIn = Campaign();
  std::vector<Episode> episodes = builtIn;
  for (auto _ : state) {
    const std::string text = GStateSerializer::Write(episodes);
    std::vector<Episode> stored;
    std::string error;
    if (!GStateSerializer::Read(text, stored, error)) state.SkipWithError(error.c_str());
    // The merged list becomes the input of the next pass, as in repeated sessions, while builtIn
    // stays unchanged as the base of every merge.
    episodes = GStateSerializer::Merge(builtIn, stored);
    benchmark::DoNotOptimize(episodes);
  }
}
BENCHMARK(BM_GStateSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
