// The soaks: the autoplay bot plays long runs in one headless process, and the
// transcript is checked after each mission (SoakRun::CheckBooks: the coins, the
// lifetime kills and headshots, the saved "GState" against the levels won, no error
// logged). Built only with -DFW_SOAK=ON (label soak); make test does not run them.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/soak/SoakRun.h"

namespace {

// 100 missions, and resident memory after mission 100 within 5 % of mission 10.
TEST(AutoplaySoak, HundredMissionsKeepTheBooksAndTheMemory) {
  const SoakRun run("--missions 100 --seed 11");
  ASSERT_EQ(run.status, 0) << run.Tail();
  run.CheckBooks();
  ASSERT_EQ(run.results.size(), 100u);
  EXPECT_FALSE(run.saved.empty());
  const double at10 = run.results[9]["residentKiB"].get<double>(), at100 = run.results[99]["residentKiB"].get<double>();
  EXPECT_LE(at100, at10 * 1.05) << "resident memory grew from " << at10 << " KiB to " << at100 << " KiB";
}

// From a fresh start until every level of the campaign is won, at most 250 missions.
TEST(AutoplaySoak, WinsTheWholeCampaign) {
  const SoakRun run("--campaign --missions 250 --seed 5");
  ASSERT_EQ(run.status, 0) << run.Tail();
  run.CheckBooks();
  ASSERT_FALSE(run.saved.empty());
  const nlohmann::json& last = run.saved.back();
  EXPECT_EQ(last["completed"], last["levels"].size());
  EXPECT_EQ(last["completed"].get<int>(), last["total"].get<int>()) << "levels left unwon: " << last.dump();
  EXPECT_EQ(run.won.size(), static_cast<size_t>(last["total"].get<int>()));
  // The run ended because the campaign was won, not at the cap.
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back()["event"], "done");
  EXPECT_TRUE(run.events.back().value("campaignWon", false));
}

}  // namespace
