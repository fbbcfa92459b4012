#pragma once
// ControlDriver: a player's fingers for tests and bots. It holds controls by name the
// way the devices would and clicks UI elements by object path the way a pointer
// would, so what it causes takes the same path as a person's input. Call it between
// frames, never from a component.
//
//   ControlDriver fingers;
//   fingers.Hold("Fire");      // held from the next frame on
//   engine.Step(dt);
//   fingers.Release("Fire");
//   fingers.Click("Canvas/Home/CampaignButton");  // runs two frames
//
// A name bound to keys is held by feeding its first key's events (Input::Feed), as the
// window does; any other name (mouse-only and on-screen controls) through a
// TouchControls writer owned by this driver, as the on-screen controls do. The
// destructor lets go of everything it holds. Main thread only; needs a current engine.
#include <map>
#include <string>

namespace fw {

class GameObject;

class ControlDriver {
 public:
  enum class ClickResult {
    Clicked,   // the pointer hit the element (or a child of it)
    Missing,   // no active object at that path
    Blocked,   // shown, but hidden behind another element, or not hit at its centre
  };

  ControlDriver() = default;
  ControlDriver(const ControlDriver&) = delete;
  ControlDriver& operator=(const ControlDriver&) = delete;
  ~ControlDriver();

  // Starts holding `name` (counts from the next frame). False when no binding or
  // writer knows the name; holding a held name again changes nothing.
  bool Hold(const std::string& name);
  // Lets go (counts from the next frame). False when this driver does not hold it.
  bool Release(const std::string& name);
  bool IsHeld(const std::string& name) const { return held_.count(name) != 0; }
  // Sets an axis through this driver's writer from the next frame on (0 lets go). A
  // name nothing knows yet is declared first.
  void SetAxis(const std::string& name, float value);
  // Lets go of every control and axis this driver holds.
  void ReleaseAll();

  // Presses and releases the mouse at the centre of the active object at `path`
  // ("Root/Child" or a name): two frames of `frameSeconds`. When it is Blocked,
  // `covering` (if given) gets the path of what the pointer hits there instead ("" for
  // nothing).
  static ClickResult Click(const std::string& path, std::string* covering = nullptr,
                           float frameSeconds = 1.0f / 60.0f);
  // The same for an element already found.
  static ClickResult Click(GameObject* element, std::string* covering = nullptr, float frameSeconds = 1.0f / 60.0f);

 private:
  std::map<std::string, std::string> held_;  // name -> the key fed for it ("" : writer)
};

}  // namespace fw
