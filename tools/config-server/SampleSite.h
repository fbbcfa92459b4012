#pragma once
// SampleSite: writes a folder in the configuration server's layout for local play:
//
//   AdsMediation/<package>.json            ads configuration (every format switched on)
//   LumoAnalytics/<package>.json           analytics configuration
//   CrossPromotion/GroupsController/<package>.txt   the app's promotion group
//   CrossPromotion/EnableController/<package>.txt   "1": promotion on
//   CrossPromotion/MoreApps.json           the group's promoted packages
//   CrossPromotion/Icons/<app>.png         192 × 192 icon of each promoted app
//   CrossPromotion/Interstitials/<app>.jpg 1280 × 720 full-screen picture
//   CrossPromotion/Banner/<app>.jpg        728 × 90 banner picture
//
// Pictures are drawn here (a gradient, stripes and a disc in each app's colour); the
// output is the same on every run. Existing files are left alone unless `overwrite`.
#include <string>
#include <vector>

class SampleSite {
 public:
  // The promoted apps of the sample group (the game's own package is in the group too).
  static const std::vector<std::string>& PromotedApps();

  // Writes the folder for `package`; false, with `error`, when a file cannot be written.
  static bool Write(const std::string& root, const std::string& package, bool overwrite, std::string* error);
};
