#pragma once
// LumoNativePopup_Example: a scene test component for the native message box.
// showPopup() (a button's action, also by message name)
// shows kTestMessage.
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"

class LumoNativePopup_Example : public fw::Behaviour {
 public:
  static constexpr const char* kTestMessage = "Native pop-up test: this is a native message box.";

  static void RegisterMethods(fw::MethodTable& m);

  void showPopup();
};
