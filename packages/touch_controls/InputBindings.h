#pragma once
// InputBindings: which keys, mouse buttons and axes and controller controls feed each
// named control. Loaded once at start from assets/input/bindings.json:
//
//   {"controls": [
//     {"name": "Jump", "keys": ["space"], "padButtons": ["a"]},
//     {"name": "Horizontal", "keys": ["d"], "negativeKeys": ["a"],
//      "padAxes": [{"axis": "leftx"}], "gravity": 3, "sensitivity": 3, "snap": true},
//     {"name": "Mouse X", "mouseAxes": [{"axis": "x", "scale": 0.1}]}
//   ]}
//
// Names of inputs:
//   keys, negativeKeys            KeyNames names: "a", "1", "space", "left shift", "f1"
//   mouseButtons                  "left", "right", "middle", "back", "forward"
//   padButtons, negativePadButtons  controller buttons: "a", "b", "x", "y", "back",
//                                 "guide", "start", "leftstick", "rightstick",
//                                 "leftshoulder", "rightshoulder", "dpup", "dpdown",
//                                 "dpleft", "dpright", "misc1", "paddle1".."paddle4",
//                                 "touchpad"
//   padAxes                       "leftx", "lefty", "rightx", "righty" (−1..1, +y down),
//                                 "lefttrigger", "righttrigger" (0..1); value × scale
//   mouseAxes                     "x", "y" (pixels moved this frame, y down), "wheel",
//                                 "wheel x" (steps this frame); value × scale
// Keys and buttons hold the control and push its axis to +1 (negative ones to −1).
// With "sensitivity" above 0 the smoothed axis moves toward the raw one at that many
// units per second, and back to 0 at "gravity" units per second (0: at once); "snap"
// jumps to 0 first when the raw value changes sign. Without it the smoothed axis is
// the raw one.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fw {

struct AxisInput {
  std::string axis;
  float scale = 1.0f;

  template <class A>
  void Visit(A& a) {
    a("axis", axis);
    a("scale", scale);
  }
  bool operator==(const AxisInput&) const = default;
};

struct ControlBinding {
  std::string name;
  std::vector<std::string> keys, negativeKeys;
  std::vector<std::string> mouseButtons;
  std::vector<std::string> padButtons, negativePadButtons;
  std::vector<AxisInput> padAxes, mouseAxes;
  float gravity = 0.0f;      // units per second back to 0; 0: at once
  float sensitivity = 0.0f;  // units per second toward the raw value; 0: no smoothing
  bool snap = false;

  template <class A>
  void Visit(A& a) {
    a("name", name);
    a("keys", keys);
    a("negativeKeys", negativeKeys);
    a("mouseButtons", mouseButtons);
    a("padButtons", padButtons);
    a("negativePadButtons", negativePadButtons);
    a("padAxes", padAxes);
    a("mouseAxes", mouseAxes);
    a("gravity", gravity);
    a("sensitivity", sensitivity);
    a("snap", snap);
  }
  bool operator==(const ControlBinding&) const = default;
};

class InputBindings {
 public:
  // Where the program's bindings live, relative to the asset folder.
  static constexpr const char* kAssetPath = "input/bindings.json";

  // The built-in bindings: the same as the shipped file.
  static InputBindings Defaults();
  // Reads and checks a bindings document. Throws DataError with `file`, the JSON path
  // of the offending value and what was expected there.
  static InputBindings FromJson(const nlohmann::json& document, const std::string& file);
  // Reads an asset file; throws DataError as FromJson does (also for a missing file).
  static InputBindings Load(const std::string& assetPath);
  // Load, or, when the file is missing or broken, one logged error naming the file and
  // the JSON path, and the built-in bindings.
  static InputBindings LoadOrDefaults(const std::string& assetPath);

  // The document FromJson reads; fields at their defaults are left out.
  nlohmann::json ToJson() const;

  // MouseButton number of a mouse button name; −1 when unknown.
  static int MouseButtonFromName(std::string_view name);

  const std::vector<ControlBinding>& controls() const { return controls_; }
  // Null when no control has that name.
  const ControlBinding* Find(std::string_view name) const;
  void Add(ControlBinding binding);

  bool operator==(const InputBindings&) const = default;

 private:
  std::vector<ControlBinding> controls_;
};

}  // namespace fw
