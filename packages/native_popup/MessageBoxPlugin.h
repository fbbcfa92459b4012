#pragma once
// MessageBoxPlugin: the desktop pop-up plug-in. showAlertBox puts a modal message box
// over everything in the context's engine: a dimmed full-screen layer that takes
// every pointer press (nothing below can be clicked), a centred panel with the text
// and an "OK" button that closes the box.
//
//   auto plugin = std::make_shared<fw::MessageBoxPlugin>();
//   plugin->showAlertBox(fw::PopupContext::Current(), "Rewarded video not available, Try again later.");
//
// The box is a root object named kBoxName with a canvas of sort order kSortOrder,
// kept across scene loads; a later box lies on top of an earlier one. Every call is
// recorded (Shown()), with or without an engine; without one nothing is drawn. Main
// thread only.
#include <string>
#include <vector>

#include "packages/native_popup/PopupContext.h"

namespace fw {

class GameObject;

class MessageBoxPlugin {
 public:
  static constexpr const char* kBoxName = "NativeMessageBox";
  static constexpr int kSortOrder = 30000;

  MessageBoxPlugin() = default;

  // Shows `message`; returns the box object (null without an engine).
  GameObject* showAlertBox(const PopupContext& context, const std::string& message);

  // Every message shown since the last ClearShown, oldest first.
  static const std::vector<std::string>& Shown();
  static void ClearShown();
};

}  // namespace fw
