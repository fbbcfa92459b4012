#pragma once
// PopupContext: what a pop-up is shown in: the engine that runs the game's window
// (or the headless run). Obtained from the running program, like an activity's
// application context on a phone.
namespace fw {

class Engine;

struct PopupContext {
  Engine* engine = nullptr;  // null: no engine is running; nothing can be drawn

  // The current engine, or none.
  static PopupContext Current();
};

}  // namespace fw
