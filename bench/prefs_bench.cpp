// Settings store costs on a database in a fresh temp folder.
//   BM_CachedReadInt / BM_CachedReadString: a read served from the cache (goal ≤ 100 ns).
//   BM_AcknowledgedWrite*: one committed write of a changed value (goal ≤ 50 µs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SettingsStore.h"

namespace {

// Times reads and writes on one real settings store that all four benchmarks share. The store is
// built by the first benchmark that asks for it and seeded with 202 keys, so opening and filling
// it stay outside the timed loops. The integer write changes the same key that the integer read
// fetches, so the value read depends on what ran before it.
struct BenchStore {
  BenchStore() {
    fw::Log::SetTerminal(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "fw-prefs-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : ".";
    store = fw::SettingsStore::Open(dir + "/settings.db");
    for (int i = 0; i < 200; ++i) store->SetInt("filler" + std::to_string(i), i);
    store->SetInt("Coins", 1234);
    store->SetString("CurrentWeapon", "AK47");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<fw::SettingsStore> store;
};

BenchStore& Bench() {
  static BenchStore b;
  return b;
}

void BM_CachedReadInt(benchmark::State& state) {
  fw::SettingsStore& store = *Bench().store;
  const std::string key = "Coins";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 0));
}
BENCHMARK(BM_CachedReadInt);

void BM_CachedReadString(benchmark::State& state) {
  fw::SettingsStore& store = *Bench().store;
  const std::string key = "CurrentWeapon", fallback = "AK47";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString(key, fallback));
}
BENCHMARK(BM_CachedReadString);

void BM_AcknowledgedWriteInt(benchmark::State& state) {
  fw::SettingsStore& store = *Bench().store;
  const std::string key = "Coins";
  int value = 0;
  for (auto _ : state) store.SetInt(key, ++value);
}
// Wall time is reported because a write may wait on the disk, and CPU time would leave that wait
// out.
BENCHMARK(BM_AcknowledgedWriteInt)->UseRealTime();

void BM_AcknowledgedWriteString(benchmark::State& state) {
  fw::SettingsStore& store = *Bench().store;
  const std::string key = "GState";
  std::string value(2000, 'g');
  int n = 0;
  for (auto _ : state) {
    // Flips one character per write, 'g' to 'f' on the first lap over the 2000 characters and back
    // on the second, so consecutive writes in a run never carry the same text.
    value[n++ % value.size()] ^= 1;
    store.SetString(key, value);
  }
}
BENCHMARK(BM_AcknowledgedWriteString)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
