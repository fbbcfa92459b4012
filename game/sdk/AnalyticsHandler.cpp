/*
 * Starts the analytics service from a single component that outlives scene loads, and forwards
 * event names to it.
 */
#include "game/sdk/AnalyticsHandler.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "packages/analytics_service/AnalyticsBuilder.h"
#include "packages/analytics_service/AnalyticsService.h"

FW_COMPONENT(AnalyticsHandler);

fw::Ref<AnalyticsHandler> AnalyticsHandler::Instance;

void AnalyticsHandler::Visit(fw::Archive& a) { a("FLURRY_API_KEY", FLURRY_API_KEY); }

void AnalyticsHandler::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
    // Leaving here keeps the duplicate from being marked to survive scene loads; Instance still
    // points to the first handler.
    return;
  }
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

void AnalyticsHandler::Start() {
  fw::AnalyticsBuilder()
      .withCrashReporting(true)
      .withLogEnabled(true)
      .withLogLevel(fw::AnalyticsOptions::LogLevel::Verbose)
      .build(FLURRY_API_KEY);
}

void AnalyticsHandler::LogEvent(const std::string& eventId) {
  // Logged before sending, so the engine log shows the id whatever the service does with it.
  fw::Log::Info(eventId);
  fw::AnalyticsService::LogEvent(eventId);
}
