// JSON node reader costs on a ~2 KB ads-configuration-like document.
//   BM_ParseAndReadConfig: parse the text and read every member the configuration
//     reader uses, switches, ids, formats and placements in order (goal ≤ 100 µs).
//   BM_ParseOnly: the parse alone, for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "packages/json_node/JsonNode.h"

namespace {

// Switches appear both as JSON booleans and as strings ("true", "False"), so AsBool is run on both
// kinds. The key spellings, "BanerAd" included, must match those in ReadConfig, and the line
// breaks and indentation count towards the parsed bytes.
const char* kConfig = R"({
  "LumoLogs": "true",
  "AllEnabled": true,
  "TestMode": "False",
  "AdIDs": {
    "AdmobAppID": "ca-app-pub-0000000000000000~0000000000",
    "AdmobBannerID": "ca-app-pub-0000000000000000/0000000000",
    "AdmobInterstitialID": "ca-app-pub-0000000000000000/0000000000",
    "AdmobRewardedID": "ca-app-pub-0000000000000000/0000000000",
    "AdmobNativeRectID": "ca-app-pub-0000000000000000/0000000000",
    "UnityAppID": "4012345",
    "FBBannerID": "banner_placement_000000000000000_000000000000000",
    "FBInterID": "banner_placement_000000000000000_000000000000001",
    "FBRewardedID": "rewarded_video_placement_000000000000000_000000000000002",
    "ISAPPID": "a1b2c3d4e5",
    "AppLovinSDKKey": "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij",
    "MopubBannerID": "b195f8dd8ded45fe847ad89ed1d016da",
    "MopubInterstitialID": "24534e1901884e398f1253216226017e",
    "MopubRewardedID": "920b6145fb1546cf8b5cf2ac34638bb7"
  },
  "AdType": {
    "BanerAd": {"Enabled": "true", "Position": "BottomCentre", "Size": "SmartBanner", "Network": ["Admob", "Unity", "Applovin"]},
    "Interstitial": {
      "placeholder": {
        "MainMenuPlay": {"Network": ["Admob", "Unity"]},
        "LvlSelectNext": {"Network": ["Unity", "Admob"]},
        "ItemSelectNext": {"Network": ["Admob"]},
        "GamePlayComplete": {"Network": ["Admob", "Unity", "LumoAds"]},
        "GamePlayFail": {"Network": ["Unity", "Admob", "LumoAds"]},
        "SettingsBtn": {"Network": ["Admob"]},
        "HomeBtn": {"Network": ["Unity"]},
        "RetryBtn": {"Network": ["Admob", "Unity"]},
        "PauseBtn": {"Network": ["LumoAds"]},
        "Location1": {"Network": ["Admob"]}
      }
    },
    "Rewarded": {
      "placeholder": {
        "MainMenuRewarded": {"Network": ["Admob", "Unity"]},
        "LvlSelectionRewarded": {"Network": ["Unity", "Admob"]},
        "ItemSelectionRewarded": {"Network": ["Admob", "Unity"]},
        "LvlRetryRewarded": {"Network": ["Unity"]},
        "RewardedLocation1": {"Network": ["Admob", "Unity"]}
      }
    },
    "NativeRect": {"Enabled": false, "Position": "TopLeft", "Size": "MediumRectangle", "Network": ["Admob"]}
  }
})";

// The 14 members of "AdIDs", in document order. An id added to the document is not read, and so
// not measured, until its key is listed here too.
const char* kIdKeys[] = {"AdmobAppID", "AdmobBannerID", "AdmobInterstitialID", "AdmobRewardedID", "AdmobNativeRectID",
                         "UnityAppID", "FBBannerID", "FBInterID", "FBRewardedID", "ISAPPID", "AppLovinSDKKey",
                         "MopubBannerID", "MopubInterstitialID", "MopubRewardedID"};

// Reads what the configuration reader reads; returns a checksum so nothing is skipped.
size_t ReadConfig(const fw::JsonNode& root) {
  // The checksum adds 1 for each true switch and the length of each string read; its value has no
  // meaning beyond depending on every read.
  size_t sum = 0;
  sum += root["LumoLogs"].AsBool();
  sum += root["AllEnabled"].AsBool();
  // Looks the member up twice when it is present, once for Has and once for the value, and both
  // lookups are part of the measured cost.
  if (root.Has("TestMode")) sum += root["TestMode"].AsBool();
  const fw::JsonNode ids = root["AdIDs"];
  // A value that yields no string counts as length 0 through value_or, so the sum needs no error
  // path. "UnityAppID", for example, adds 7 for "4012345".
  for (const char* key : kIdKeys) sum += ids[key].AsString().value_or("").size();
  const fw::JsonNode type = root["AdType"];
  // Reads one ad format that carries its own switch, position, size and network list. For
  // "NativeRect" the strings add 7 + 15 + 5 = 27 ("TopLeft", "MediumRectangle", "Admob").
  auto format = [&sum](const fw::JsonNode& f) {
    sum += f["Enabled"].AsBool();
    sum += f["Position"].AsString().value_or("").size();
    sum += f["Size"].AsString().value_or("").size();
    const fw::JsonNode networks = f["Network"];
    // Walks the networks by index, which keeps the order of the JSON array.
    for (size_t i = 0; i < networks.Count(); ++i) sum += networks[i].AsString().value_or("").size();
  };
  // Reads a map of placement name to network list. Names are not known in advance, so it iterates
  // the members instead of looking up keys; "HomeBtn" adds 7 for its name and 5 for "Unity".
  auto placements = [&sum](const fw::JsonNode& p) {
    for (const auto& [name, value] : p.Members()) {
      sum += name.size();
      const fw::JsonNode networks = value["Network"];
      for (size_t i = 0; i < networks.Count(); ++i) sum += networks[i].AsString().value_or("").size();
    }
  };
  // The banner and native formats hold their settings directly, while interstitial and rewarded
  // keep theirs one level down under "placeholder", hence the two helpers. Together the placement
  // calls cover 10 interstitial and 5 rewarded entries.
  format(type["BanerAd"]);
  placements(type["Interstitial"]["placeholder"]);
  placements(type["Rewarded"]["placeholder"]);
  format(type["NativeRect"]);
  return sum;
}

void BM_ParseAndReadConfig(benchmark::State& state) {
  // Copied from the literal once, outside the loop, so building the string is not timed.
  const std::string text = kConfig;
  for (auto _ : state) {
    std::string error;
    // The tree is built and destroyed inside each pass, so releasing it is measured along with
    // parsing and reading.
    const fw::JsonNode root = fw::JsonNode::Parse(text, &error);
    benchmark::DoNotOptimize(ReadConfig(root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // A plain counter holding the size of one document, not a total over the iterations.
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndReadConfig)->Unit(benchmark::kMicrosecond);

// Uses the same text as BM_ParseAndReadConfig, so the difference between the two times is roughly
// the cost of ReadConfig.
void BM_ParseOnly(benchmark::State& state) {
  const std::string text = kConfig;
  for (auto _ : state) {
    const fw::JsonNode root = fw::JsonNode::Parse(text);
    // One cheap query gives the optimizer a result it must keep, without adding member lookups to
    // the parse time.
    benchmark::DoNotOptimize(root.IsObject());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stay outside the anonymous namespace; the BENCHMARK lines above
// register their functions before main runs.
BENCHMARK_MAIN();
