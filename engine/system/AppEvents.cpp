/*
 * Routes each platform event to the engine, the render service or the pause logic, and then to the
 * input layer. The paused flag lives in the audio device, and Pause and Resume test it so that
 * repeated events act once.
 */
#include "engine/system/AppEvents.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderService.h"
#include "engine/system/Application.h"

namespace fw {

bool AppEvents::Paused() { return AudioService::Device().ApplicationPaused(); }

void AppEvents::Pause() {
  if (Paused()) return;
  Log::Info("Application paused: settings saved, sound paused");
  // Settings are saved before listeners run, so changes a listener makes are not part of this
  // save.
  Prefs::Save();
  // Set before the event is raised, so listeners calling Paused already see true.
  AudioService::Device().SetApplicationPaused(true);
  Application::OnApplicationPause.Invoke(true);
}

void AppEvents::Resume() {
  if (!Paused()) return;
  Log::Info("Application resumed");
  AudioService::Device().SetApplicationPaused(false);
  Application::OnApplicationPause.Invoke(false);
}

void AppEvents::Dispatch(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::Quit:
      Log::Info("Window closed");
      Engine::Current().Quit(0);
      break;
    case PlatformEventType::WindowResized:
      RenderService::Get().SetScreenSize(e.width, e.height);
      break;
    case PlatformEventType::FocusLost:
    case PlatformEventType::AppWillEnterBackground:
      Pause();
      break;
    case PlatformEventType::FocusGained:
    case PlatformEventType::AppDidEnterForeground:
      Resume();
      break;
    default:
      break;
  }
  Input::Feed(e);
}

}  // namespace fw
