/*
 * Keeps the program's identifier, frame rate target, URL opener and recorded addresses in one
 * process-wide state, and forwards quit requests to the current engine. OpenURL either calls the
 * opener or records the address, never both, so an address the opener rejects is not recorded.
 */
#include "engine/system/Application.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/system/Version.h"

namespace fw {

Event<bool> Application::OnApplicationPause;

namespace {
struct State {
  std::string identifier = "com.lumo.ferrowind";
  int targetFrameRate = -1;
  Application::UrlOpenerFn opener;
  std::vector<std::string> recorded;
};
// Built on first use, so static initialisers in other source files can already call in here.
State& S() {
  static State s;
  return s;
}
}  // namespace

void Application::Quit(int exitCode) {
  if (!Engine::HasCurrent()) {
    Log::Warning("Application.Quit: no engine is running");
    return;
  }
  Engine::Current().Quit(exitCode);
}

// The reference is to the live string: a later SetIdentifier changes what its holder reads.
const std::string& Application::identifier() { return S().identifier; }

void Application::SetIdentifier(std::string identifier) {
  if (identifier.empty()) {
    Log::Warning("Application.SetIdentifier: empty identifier refused; keeping \"" + S().identifier + "\"");
    return;
  }
  S().identifier = std::move(identifier);
}

const char* Application::version() { return kVersion; }

const char* Application::platform() {
#if defined(__ANDROID__)
  return "Android";
#else
  return "LinuxPlayer";
#endif
}

bool Application::isMobilePlatform() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

int Application::targetFrameRate() { return S().targetFrameRate; }

void Application::set_targetFrameRate(int framesPerSecond) {
  S().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::OpenURL(const std::string& url) {
  if (url.empty()) {
    Log::Warning("Application.OpenURL: empty address refused");
    return false;
  }
  if (S().opener) {
    // Calling the stored function directly would let a SetUrlOpener made inside it destroy the
    // callable while it runs.
    UrlOpenerFn opener = S().opener;  // the opener may replace itself
    return opener(url);
  }
  // Repeated addresses are kept, and the list grows until ClearRecordedUrls.
  S().recorded.push_back(url);
  Log::Info("Application.OpenURL: no opener installed; recorded " + url);
  return false;
}

void Application::SetUrlOpener(UrlOpenerFn opener) { S().opener = std::move(opener); }

bool Application::HasUrlOpener() { return static_cast<bool>(S().opener); }

const std::vector<std::string>& Application::RecordedUrls() { return S().recorded; }

void Application::ClearRecordedUrls() { S().recorded.clear(); }

}  // namespace fw
