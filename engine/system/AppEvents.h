#pragma once
// AppEvents: what the program does with the platform's events. The windowed loop hands
// every event here, and tests feed the same events headless, so both take one path.
//
//   Quit                        the current engine quits (OnApplicationQuit runs)
//   WindowResized               the render device and the UI take the new drawable size
//   FocusLost,
//   AppWillEnterBackground      the application pauses: the settings store is written to
//                               disk, all sound pauses (AudioDevice::SetApplicationPaused)
//                               and Application::OnApplicationPause(true) is raised
//   FocusGained,
//   AppDidEnterForeground       it resumes: the sound goes on, OnApplicationPause(false)
//   every event                 then goes on to the input layer (Input::Feed)
//
// Pausing twice (focus lost, then sent to the background) pauses once; resuming while
// not paused does nothing. The paused state belongs to the current engine's sound
// device. Needs a current engine; main thread only.
#include "engine/platform/PlatformEvent.h"

namespace fw {

class AppEvents {
 public:
  static void Dispatch(const PlatformEvent& event);
  // The current engine's application is paused (left the foreground).
  static bool Paused();

 private:
  static void Pause();
  static void Resume();
};

}  // namespace fw
