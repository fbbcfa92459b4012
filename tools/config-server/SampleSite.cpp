/*
 * Fills a folder with sample configuration for one package, in the layout FolderServer answers
 * from: JSON documents, controller answers as text files, and drawn pictures for the promoted
 * apps. Write does the texts first, then three pictures for each app, and stops at the first
 * failure, leaving in place what is already written. Without overwrite an existing file counts as
 * success, so a repeated run adds what is absent and keeps edits made by hand.
 */
#include "SampleSite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 1; Draw scales them to bytes.
struct Colour {
  float r, g, b;
};

// Each promoted app's colour, by position.
Colour AppColour(size_t i) {
  static const Colour kColours[] = {{0.86f, 0.36f, 0.22f}, {0.20f, 0.56f, 0.82f}, {0.30f, 0.70f, 0.38f}};
  // The 3 must match the number of colours above; a fourth app (i = 3) gets the first colour
  // again.
  return kColours[i % 3];
}

// A gradient from the colour to a darker shade, diagonal stripes and a disc.
std::vector<std::uint8_t> Draw(int w, int h, Colour c) {
  // Three bytes a pixel, rows from the top without padding: 110592 bytes for a 192x192 icon. The
  // cast comes first so that the product is not computed in int.
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 3);
  const float cx = w * 0.5f, cy = h * 0.5f, radius = std::min(w, h) * 0.32f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Runs from 0 in the top row to 1 in the bottom one, taking the shade from 1.0 down to 0.45;
      // the max avoids dividing by zero in a picture one row high.
      const float t = static_cast<float>(y) / std::max(1, h - 1);
      float shade = 1.0f - 0.55f * t;
      // x + y is constant along a diagonal, so every second band of it is darkened. Bands measure
      // 32 at height 192 and 15 at height 90; the floor of 4 keeps the divisor from reaching zero.
      if (((x + y) / std::max(4, h / 6)) % 2 == 0) shade *= 0.88f;
      const float dx = x - cx, dy = y - cy;
      const bool disc = dx * dx + dy * dy < radius * radius;
      const float k = disc ? 1.0f : shade;
      const float base[3] = {c.r, c.g, c.b};
      for (int ch = 0; ch < 3; ++ch) {
        // The disc ignores the gradient and inverts the colour weakly: a channel of 0.86 becomes
        // 0.94 - 0.215 = 0.725, stored as 184.
        float v = disc ? 0.94f - 0.25f * base[ch] : base[ch] * k;
        px[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
      }
    }
  return px;
}

bool WriteText(const fs::path& path, const std::string& text, bool overwrite, std::string* error) {
  std::error_code ec;
  if (!overwrite && fs::exists(path, ec)) return true;
  // The error code is not looked at: if the folder could not be made, the stream fails to open and
  // the test below reports it.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool WritePicture(const fs::path& path, int w, int h, Colour c, bool overwrite, std::string* error) {
  std::error_code ec;
  if (!overwrite && fs::exists(path, ec)) return true;
  fs::create_directories(path.parent_path(), ec);
  const std::vector<std::uint8_t> px = Draw(w, h, c);
  const bool png = path.extension() == ".png";
  // The last arguments differ in meaning: bytes per row for PNG, quality up to 100 for JPEG. Any
  // extension other than ".png" is written as JPEG.
  const int ok = png ? stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3)
                     : stbi_write_jpg(path.c_str(), w, h, 3, px.data(), 90);
  if (!ok && error) *error = "cannot write " + path.string();
  return ok != 0;
}

// The text is the same for every package; the package name appears only in the name of the file it
// is written to.
std::string AdsJson() {
  return R"({
  "LumoLogs": true,
  "AllEnabled": true,
  "TestMode": true,
  "AdIDs": {
    "AdmobAppID": "pennant-app~local-0001",
    "AdmobBannerID": "pennant/local/banner-0001",
    "AdmobInterstitialID": "pennant/local/interstitial-0001",
    "AdmobRewardedID": "pennant/local/rewarded-0001",
    "AdmobNativeRectID": "pennant/local/native-rect-0001",
    "UnityAppID": "4218637",
    "FBBannerID": "", "FBInterID": "", "FBRewardedID": "", "ISAPPID": "", "AppLovinSDKKey": "",
    "MopubBannerID": "", "MopubInterstitialID": "", "MopubRewardedID": ""
  },
  "AdType": {
    "BanerAd": {"Enabled": true, "Position": "BottomCentre", "Size": "Banner", "Network": ["Admob", "Unity"]},
    "Interstitial": {"placeholder": {
      "MainMenuPlay": {"Network": ["LumoAds", "Admob", "Unity"]},
      "Location1": {"Network": ["Unity", "Admob"]},
      "ItemSelectNext": {"Network": ["Admob", "LumoAds", "Unity"]},
      "GamePlayComplete": {"Network": ["Admob", "Unity"]},
      "GamePlayFail": {"Network": ["Unity", "Admob"]}
    }},
    "Rewarded": {"placeholder": {
      "RewardedLocation1": {"Network": ["Admob", "Unity"]},
      "MainMenuRewarded": {"Network": ["Unity", "Admob"]},
      "ItemSelectionRewarded": {"Network": ["Admob", "Unity"]}
    }},
    "NativeRect": {"Enabled": true, "Position": "TopRight", "Size": "MediumRectangle", "Network": ["Admob"]}
  }
}
)";
}

std::string AnalyticsJson() {
  return R"({
  "AnalyticsEnabled": true,
  "DebugMode": true,
  "AnalyticsIDs": {"FlurryID": "LOCALPLAY00000000000", "OneSignalID": ""}
}
)";
}

}  // namespace

// Order matters: the position picks the colour, so an app inserted in front shifts the colours of
// those after it, and pictures already on disk keep the old ones unless overwritten.
const std::vector<std::string>& SampleSite::PromotedApps() {
  static const std::vector<std::string> apps = {"com.lumo.skyraid", "com.lumo.harborrun", "com.lumo.frostline"};
  return apps;
}

bool SampleSite::Write(const std::string& rootText, const std::string& package, bool overwrite, std::string* error) {
  const fs::path root(rootText);
  const fs::path cross = root / "CrossPromotion";
  // Builds a JSON array with the package first and the promoted apps after it. The name goes in
  // unescaped and also forms file names, so it must hold no quotes, backslashes or slashes.
  std::string group = "[\"" + package + "\"";
  for (const std::string& app : PromotedApps()) group += ", \"" + app + "\"";
  group += "]";
  // The && chain skips the remaining files after a failure, so the error text names the file that
  // failed. "ShooterGroup" in the controller answer must equal the key in MoreApps.json, or the
  // package's group has no list there.
  bool ok = WriteText(root / "AdsMediation" / (package + ".json"), AdsJson(), overwrite, error) &&
            WriteText(root / "LumoAnalytics" / (package + ".json"), AnalyticsJson(), overwrite, error) &&
            WriteText(cross / "GroupsController" / (package + ".txt"), "ShooterGroup", overwrite, error) &&
            WriteText(cross / "EnableController" / (package + ".txt"), "1", overwrite, error) &&
            WriteText(cross / "MoreApps.json", "{\"ShooterGroup\": " + group + ", \"PuzzleGroup\": [\"com.lumo.tilecraft\"]}\n",
                      overwrite, error);
  // Testing ok first means no picture is drawn after a failed text, and a failed picture ends the
  // loop.
  for (size_t i = 0; ok && i < PromotedApps().size(); ++i) {
    const std::string& app = PromotedApps()[i];
    const Colour c = AppColour(i);
    ok = WritePicture(cross / "Icons" / (app + ".png"), 192, 192, c, overwrite, error) &&
         WritePicture(cross / "Interstitials" / (app + ".jpg"), 1280, 720, c, overwrite, error) &&
         WritePicture(cross / "Banner" / (app + ".jpg"), 728, 90, c, overwrite, error);
  }
  return ok;
}
