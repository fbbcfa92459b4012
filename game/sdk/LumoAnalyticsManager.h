#pragma once
// LumoAnalyticsManager: sends the game's named analytics events to the analytics
// service, after the analytics configuration has decided whether analytics run.
//
//   if (auto* analytics = LumoAnalyticsManager::Instance()) analytics->LogEvent("cp_icon_clk_" + package);
//
// Lives on the services object that survives scene loads (the splash scene places it).
//
// Lifecycle:
//   Awake     registers as the instance, keeps its scene object across scene loads and
//             sets isFromAwake (a component whose flag is already set destroys its
//             scene object instead).
//   OnEnable / OnDisable   subscribe / unsubscribe the configuration-ready handler.
//   Start     starts the first-run routine: the analytics configuration download
//             (LumoAnalyticsServerController::DownloadAllJsonData), which waits for the
//             request in a routine checked once per frame and never blocks a frame; once
//             the request is done the configuration is read, the ready event raised
//             (which may start the analytics service) and then the three start-up
//             events are sent: "GameLaunch_" + package name, "VersionNo_" + app version,
//             "DomainName_" + the configured server's member name.
//   OnApplicationQuit   sends "OnApplicationQuit".
// The routine ends with the manager's object, so a manager destroyed mid-download sends
// nothing. Every message goes to the debug log (LumoLogsManager). Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/LumoAdAnalyticsIDS.h"
#include "game/sdk/LumoAnalyticsEvent.h"

namespace fw {
class WebRequest;
}

class LumoAnalyticsManager : public fw::Behaviour {
 public:
  // Set once the component has been created in a scene; event logging requires it.
  bool isFromAwake = false;
  // Master switch: designer-set, then set by the configuration.
  bool _AnalyticsEnabled = false;
  // Echo events to the debug log and turn on the analytics service's own logging.
  bool _DebugMode = false;
  LumoAdAnalyticsIDS _adAnalyticsIDS;

  // The registered manager. While none is registered, looks one up in the loaded
  // scenes (a walk over the loaded objects) and, when one is found while an engine
  // runs, keeps its scene object across scene loads. Null when there is none.
  static LumoAnalyticsManager* Instance();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationQuit() override;
  void Visit(fw::Archive& a) override;

  // Sends `EventName` without parameters, when the gates allow (see the .cpp).
  void LogEvent(const std::string& EventName);
  // The name getStringFromEventType gives for (e, 0).
  void LogEvent(LumoAnalyticsEvent e);
  // The name for (e, |number|).
  void LogEvent(LumoAnalyticsEvent e, int number);
  // Event name of `e`; the numbered names use |number| in decimal. Values that are no
  // member give "unrecognized".
  static std::string getStringFromEventType(LumoAnalyticsEvent e, int number);

  // False, with the log "Analytics are disabled From Server", while _AnalyticsEnabled
  // is off.
  bool ShouldProceedForAnalytics();
  // ShouldProceedForAnalytics() and a non-empty analytics key (else "Flurry Id empty").
  bool ShouldProceedForFlurry();
  // Starts the analytics service with crash reporting on, its logging = _DebugMode,
  // log level verbose and the key _FlurryID; "Flurry Id empty" without a key.
  void IntializeFlurry();
  // The configuration-ready handler: IntializeFlurry() when analytics are on.
  void LumoAnalyticsServerController_onPopulateLumoAdsParmsCallback();

  // Download steps used by LumoAnalyticsServerController ---------------------------
  // Starts a GET of `url` with the configuration timeout (LumoConstants) and returns
  // it at once; it never waits. The caller awaits WaitForRequest on it.
  std::shared_ptr<fw::WebRequest> GetAdsJson(const std::string& url);
  // Waits, checking once per frame, until `request` is done. Must be awaited inside a
  // routine of this manager.
  fw::Routine WaitForRequest(std::shared_ptr<fw::WebRequest> request);
  // The built-in configuration text "AnalyticsData", handed to
  // LumoAnalyticsServerController::populateLumoAnalyticsParamsFromFile.
  void ReadJsonAdsDataFromFile();

  // True once the first-run routine has sent the start-up events.
  bool StartupFinished() const { return startupFinished_; }

 private:
  fw::Routine FirstRun();
  bool startupFinished_ = false;
};
