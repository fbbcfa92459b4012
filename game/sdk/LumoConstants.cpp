/*
 * Keeps the process-wide override address and request timeout in one record, made on first use so
 * that even static initialisers can call these functions.
 */
#include "game/sdk/LumoConstants.h"

#include <cmath>
#include <cstdlib>

namespace {

struct ServerSettings {
  bool overrideRead = false;
  std::string override;
  double timeoutSeconds = LumoConstants::CONFIG_REQUEST_TIMEOUT_SECONDS;
};

ServerSettings& Settings() {
  static ServerSettings settings;
  return settings;
}

std::string WithSlash(std::string url) {
  // Empty stays empty because it means no override; a lone slash would pass for an address.
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

}  // namespace

void LumoConstants::SetServicesUrlOverride(const std::string& url) {
  Settings().override = WithSlash(url);
  Settings().overrideRead = true;
}

const std::string& LumoConstants::ServicesUrlOverride() {
  ServerSettings& s = Settings();
  if (!s.overrideRead) {
    s.overrideRead = true;
    // An unset or empty variable leaves the override empty.
    if (const char* env = std::getenv("FERROWIND_SERVICES_URL"); env && *env) s.override = WithSlash(env);
  }
  return s.override;
}

double LumoConstants::RequestTimeoutSeconds() { return Settings().timeoutSeconds; }

void LumoConstants::SetRequestTimeoutSeconds(double seconds) {
  // Infinity also restores the default, while 2.5 is kept.
  Settings().timeoutSeconds = (std::isfinite(seconds) && seconds > 0) ? seconds : CONFIG_REQUEST_TIMEOUT_SECONDS;
}
