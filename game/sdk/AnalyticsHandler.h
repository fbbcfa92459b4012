#pragma once
// AnalyticsHandler: a second, simpler starter of the analytics service, with a key of
// its own. Not placed in the game's scenes (LumoAnalyticsManager starts the service
// from the downloaded configuration); kept for scenes that want analytics without
// the configuration download.
//
// Awake: becomes Instance when none is set, destroys its own scene object when
// another instance exists, and keeps its scene object across scene loads.
// Start: starts the analytics service with crash reporting on, logging on, log level
// verbose and FLURRY_API_KEY. The service keeps the first start of the process, so
// when the manager started it earlier this start is refused (a warning).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AnalyticsHandler : public fw::Behaviour {
 public:
  static fw::Ref<AnalyticsHandler> Instance;

  // Placeholder key of the right form (20 upper-case letters and digits); scenes
  // that use the handler set the real one in FLURRY_API_KEY.
  static constexpr const char* kPlaceholderApiKey = "FERROWIND00000000000";

  // The analytics service's API key (scene data).
  std::string FLURRY_API_KEY = kPlaceholderApiKey;

  void Awake() override;
  void Start() override;
  void Visit(fw::Archive& a) override;

  // Writes `eventId` to the engine log and sends it to the analytics service.
  void LogEvent(const std::string& eventId);
};
