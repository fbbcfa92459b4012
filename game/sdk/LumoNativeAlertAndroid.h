#pragma once
// LumoNativeAlertAndroid: the bridge to the maker's pop-up plug-in. Each call makes a
// new plug-in object, keeps it in `lumoPopup` and asks it to show the message in the
// current application context (the running engine): a modal message box with an OK
// button drawn over the game (fw::MessageBoxPlugin). Without an engine the message is
// only recorded. Main thread only.
#include <memory>
#include <string>

namespace fw {
class MessageBoxPlugin;
}

class LumoNativeAlertAndroid {
 public:
  LumoNativeAlertAndroid() = delete;

  // The plug-in class the bridge stands for.
  static constexpr const char* PLUGIN_CLASS = "com.lumo.tovel.lumonativepopup.LumoNativePopup";

  // The plug-in object of the most recent pop-up; null before the first.
  static std::shared_ptr<fw::MessageBoxPlugin> lumoPopup;

  static void showAlertBox(const std::string& msg);
};
