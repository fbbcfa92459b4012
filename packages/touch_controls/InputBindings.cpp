/*
 * Builds the table of control bindings from code or from JSON, and writes it back as JSON. On
 * loading, the document passes a depth check, is visited into plain structs and then has its names
 * and numbers checked; the first bad value throws a DataError with its path. FromJson and Add both
 * keep control names unique, in the order they came. Find hands out pointers into the list, so
 * they must not be kept across a change to it.
 */
#include "packages/touch_controls/InputBindings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonDepth.h"
#include "engine/log/Log.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/PlatformEvent.h"

namespace fw {
namespace {

// The size must match the number of names: a larger one would leave empty views at the end, and an
// empty name would then pass as valid.
constexpr std::array<std::string_view, 21> kPadButtons = {
    "a",      "b",        "x",         "y",          "back",         "guide",         "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
    "dpright", "misc1",   "paddle1",   "paddle2",    "paddle3",      "paddle4",       "touchpad"};
constexpr std::array<std::string_view, 6> kPadAxes = {"leftx",  "lefty",       "rightx",
                                                      "righty", "lefttrigger", "righttrigger"};
// TouchControls::Evaluate compares against these same strings; a name added here alone would load
// but read as 0.
constexpr std::array<std::string_view, 4> kMouseAxes = {"x", "y", "wheel", "wheel x"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct BindingsFile {
  std::vector<ControlBinding> controls;
  template <class A>
  void Visit(A& a) {
    a("controls", controls);
  }
};

using Check = bool (*)(std::string_view);

// Stops at the first bad name. The second key of the fourth control gives the path
// /controls/3/keys/1, since both indices start at 0.
void CheckNames(const std::vector<std::string>& names, Check ok, const std::string& file, const std::string& path,
                const char* expected) {
  for (size_t i = 0; i < names.size(); ++i)
    if (!ok(names[i])) throw DataError(file, path + "/" + std::to_string(i), expected);
}

// A NaN or infinite scale is refused because it would carry over into the axis value it
// multiplies.
void CheckAxes(const std::vector<AxisInput>& axes, Check ok, const std::string& file, const std::string& path,
               const char* expected) {
  for (size_t i = 0; i < axes.size(); ++i) {
    const std::string at = path + "/" + std::to_string(i);
    if (!ok(axes[i].axis)) throw DataError(file, at + "/axis", expected);
    if (!std::isfinite(axes[i].scale)) throw DataError(file, at + "/scale", "a finite number");
  }
}

void CheckBinding(const ControlBinding& b, const std::string& file, const std::string& at) {
  if (b.name.empty()) throw DataError(file, at + "/name", "a control name that is not empty");
  // The lambdas capture nothing, so they convert to the plain function pointer Check. A result of
  // 0 from FromName counts as an unknown key.
  const Check key = [](std::string_view n) { return KeyNames::FromName(n) != 0; };
  const char* keyText = "a key name (\"a\", \"1\", \"space\", \"left shift\", \"f1\", ...)";
  CheckNames(b.keys, key, file, at + "/keys", keyText);
  CheckNames(b.negativeKeys, key, file, at + "/negativeKeys", keyText);
  CheckNames(
      b.mouseButtons, [](std::string_view n) { return InputBindings::MouseButtonFromName(n) >= 0; }, file,
      at + "/mouseButtons", "a mouse button: \"left\", \"right\", \"middle\", \"back\" or \"forward\"");
  const Check pad = [](std::string_view n) { return OneOf(kPadButtons, n); };
  const char* padText = "a controller button name (\"a\", \"b\", \"x\", \"y\", \"start\", \"dpup\", ...)";
  CheckNames(b.padButtons, pad, file, at + "/padButtons", padText);
  CheckNames(b.negativePadButtons, pad, file, at + "/negativePadButtons", padText);
  CheckAxes(
      b.padAxes, [](std::string_view n) { return OneOf(kPadAxes, n); }, file, at + "/padAxes",
      "a controller axis: \"leftx\", \"lefty\", \"rightx\", \"righty\", \"lefttrigger\" or \"righttrigger\"");
  CheckAxes(
      b.mouseAxes, [](std::string_view n) { return OneOf(kMouseAxes, n); }, file, at + "/mouseAxes",
      "a mouse axis: \"x\", \"y\", \"wheel\" or \"wheel x\"");
  // The negated comparison also catches NaN, for which >= is false; isfinite then stops infinity.
  // 0 passes and means a return to 0 at once.
  if (!(b.gravity >= 0.0f) || !std::isfinite(b.gravity)) throw DataError(file, at + "/gravity", "a number of 0 or more");
  if (!(b.sensitivity >= 0.0f) || !std::isfinite(b.sensitivity))
    throw DataError(file, at + "/sensitivity", "a number of 0 or more");
}

// Builders for the built-in table.
using Names = std::vector<std::string>;

// Gravity and sensitivity stay 0, so the axis of such a control jumps between 0 and 1 without
// smoothing.
ControlBinding Button(std::string name, Names keys, Names mouse = {}, Names pad = {}) {
  ControlBinding b;
  b.name = std::move(name);
  b.keys = std::move(keys);
  b.mouseButtons = std::move(mouse);
  b.padButtons = std::move(pad);
  return b;
}

// A scale of -1 turns a vertical stick to +up: pushed fully up it reports -1, and -1 × -1 = 1.
ControlBinding PadAxis(std::string name, std::string axis, float scale) {
  ControlBinding b;
  b.name = std::move(name);
  b.padAxes.push_back({std::move(axis), scale});
  return b;
}

ControlBinding MouseAxis(std::string name, std::string axis, float scale) {
  ControlBinding b;
  b.name = std::move(name);
  b.mouseAxes.push_back({std::move(axis), scale});
  return b;
}

// A legacy keyboard axis: keys both ways, the left stick, smoothed.
ControlBinding KeyAxis(std::string name, Names negative, Names positive, std::string stickAxis, float stickScale) {
  ControlBinding b;
  b.name = std::move(name);
  b.negativeKeys = std::move(negative);
  b.keys = std::move(positive);
  b.padAxes.push_back({std::move(stickAxis), stickScale});
  // At 3 units per second the way from 0 to 1 takes a third of a second, or 20 steps of 0.05 at 60
  // frames per second.
  b.gravity = 3.0f;
  b.sensitivity = 3.0f;
  b.snap = true;
  return b;
}

// Gives -1, 0 or 1: both buttons together cancel out to 0 in TouchControls::Evaluate.
ControlBinding PadButtonAxis(std::string name, std::string negative, std::string positive) {
  ControlBinding b;
  b.name = std::move(name);
  b.negativePadButtons = {std::move(negative)};
  b.padButtons = {std::move(positive)};
  return b;
}

}  // namespace

InputBindings InputBindings::Defaults() {
  // Mouse: 0.1 look units per pixel (the camera turns by look units × its sensitivity
  // in degrees), y turned to +up; 0.1 per wheel step.
  InputBindings b;
  // The temporary vector lives until the loop ends, so its elements can be moved out. One input
  // may serve several controls: "a" feeds "Left" and the negative side of "Horizontal".
  for (ControlBinding& c : std::vector<ControlBinding>{
           Button("Left", {"a", "left"}),
           Button("Right", {"d", "right"}),
           Button("Forward", {"w", "up"}),
           Button("Back", {"s", "down"}),
           KeyAxis("Horizontal", {"a", "left"}, {"d", "right"}, "leftx", 1.0f),
           KeyAxis("Vertical", {"s", "down"}, {"w", "up"}, "lefty", -1.0f),
           PadAxis("Joystick Move X", "leftx", 1.0f),
           PadAxis("Joystick Move Y", "lefty", -1.0f),
           PadAxis("Joystick Look X", "rightx", 1.0f),
           PadAxis("Joystick Look Y", "righty", -1.0f),
           MouseAxis("Mouse X", "x", 0.1f),
           MouseAxis("Mouse Y", "y", -0.1f),
           MouseAxis("Mouse Scroll Wheel", "wheel", 0.1f),
           PadAxis("Xbox R Trigger", "righttrigger", 1.0f),
           PadAxis("Xbox L Trigger", "lefttrigger", 1.0f),
           PadButtonAxis("Xbox Dpad X", "dpleft", "dpright"),
           PadButtonAxis("Xbox Dpad Y", "dpdown", "dpup"),
           Button("Fire", {}, {"left"}),
           Button("Zoom", {}, {"right"}),
           Button("Reload", {"r"}, {}, {"x"}),
           Button("Fire Mode", {"x"}),
           Button("Jump", {"space"}, {}, {"a"}),
           Button("Crouch", {"c"}, {}, {"b"}),
           Button("Prone", {"z"}, {}, {"leftstick"}),
           Button("Lean Left", {"q"}),
           Button("Lean Right", {"e"}),
           Button("Use", {"f"}, {}, {"y"}),
           Button("Toggle Camera", {"v"}, {}, {"rightstick"}),
           Button("Throw Grenade", {"g"}, {}, {"leftshoulder"}),
           Button("Melee Attack", {"t"}, {"middle"}, {"rightshoulder"}),
           Button("Toggle Flashlight", {"l"}),
           Button("Holster Weapon", {"j"}),
           Button("Drop Weapon", {"backspace"}),
           Button("Bullet Time", {"b"}, {}, {"back"}),
           Button("Toggle Deadzone Aiming", {"n"}),
           Button("Help", {"f1"}),
           Button("Main Menu", {"tab"}),
           Button("Pause", {"escape", "p"}, {}, {"start"}),
           Button("Select Next Weapon", {"]"}, {"forward"}, {"dpright"}),
           Button("Select Previous Weapon", {"["}, {"back"}, {"dpleft"}),
           Button("Select Next Grenade", {"o"}, {}, {"dpdown"}),
           Button("Health Injection", {"h"}, {}, {"dpup"}),
       })
    b.Add(std::move(c));
  // i % 10 turns 10 into 0, so the names and keys run from 1 to 9 and then 0, as on the keyboard
  // row.
  for (int i = 1; i <= 10; ++i) {
    const std::string digit = std::to_string(i % 10);
    b.Add(Button("Select Weapon " + digit, {digit}));
  }
  return b;
}

InputBindings InputBindings::FromJson(const nlohmann::json& document, const std::string& file) {
  // Before anything walks the document recursively (the copy below, the visit).
  JsonDepth::Check(document, file);
  BindingsFile parsed;
  Json copy = document;
  Archive root(Archive::Mode::Load, copy, nullptr, file, "");
  // Tested before contains, which is false for a non-object too and would report a missing array
  // instead.
  if (!copy.is_object()) root.Fail("an object with a \"controls\" array");
  if (!copy.contains("controls")) throw DataError(file, "/controls", "an array of controls");
  parsed.Visit(root);
  // Has to follow the visit, which uses up the known keys; a misspelt key then becomes an error
  // instead of being ignored.
  root.CheckAllKeysUsed("the bindings file");
  InputBindings out;
  std::unordered_set<std::string> names;  // one look-up per control, not a scan
  names.reserve(parsed.controls.size());
  for (size_t i = 0; i < parsed.controls.size(); ++i) {
    const std::string at = "/controls/" + std::to_string(i);
    CheckBinding(parsed.controls[i], file, at);
    // The later of two equal names is reported: with repeats at 0 and 2 the path is
    // /controls/2/name. The set keeps its own copy, so the move below does not disturb it.
    if (!names.insert(parsed.controls[i].name).second)
      throw DataError(file, at + "/name", "a name no earlier control has (\"" + parsed.controls[i].name + "\" repeats)");
    // Not through Add, which would scan the list for each control and quietly replace an earlier
    // one.
    out.controls_.push_back(std::move(parsed.controls[i]));
  }
  return out;
}

InputBindings InputBindings::Load(const std::string& assetPath) {
  return FromJson(Assets::ReadJson(assetPath), assetPath);
}

InputBindings InputBindings::LoadOrDefaults(const std::string& assetPath) {
  try {
    // Only a DataError leads to the defaults; other exceptions pass through to the caller.
    return Load(assetPath);
  } catch (const DataError& e) {
    Log::Error(std::string("Input bindings not used, built-in bindings instead: ") + e.what());
    return Defaults();
  }
}

nlohmann::json InputBindings::ToJson() const {
  // Fields equal to those of a default binding are left out, so changing a default in the struct
  // changes what already saved files mean.
  const ControlBinding plain;
  Json controls = Json::array();
  for (const ControlBinding& c : controls_) {
    Json j = Json::object();
    j["name"] = c.name;
    auto names = [&j](const char* key, const std::vector<std::string>& v) {
      if (!v.empty()) j[key] = v;
    };
    auto axes = [&j](const char* key, const std::vector<AxisInput>& v) {
      if (v.empty()) return;
      Json list = Json::array();
      for (const AxisInput& a : v) {
        Json item = {{"axis", a.axis}};
        // nlohmann stores the float as a double: 0.1f is written as 0.10000000149011612, which
        // reads back as the same float.
        if (a.scale != 1.0f) item["scale"] = a.scale;
        list.push_back(item);
      }
      j[key] = list;
    };
    names("keys", c.keys);
    names("negativeKeys", c.negativeKeys);
    names("mouseButtons", c.mouseButtons);
    names("padButtons", c.padButtons);
    names("negativePadButtons", c.negativePadButtons);
    axes("padAxes", c.padAxes);
    axes("mouseAxes", c.mouseAxes);
    if (c.gravity != plain.gravity) j["gravity"] = c.gravity;
    if (c.sensitivity != plain.sensitivity) j["sensitivity"] = c.sensitivity;
    if (c.snap != plain.snap) j["snap"] = c.snap;
    controls.push_back(std::move(j));
  }
  return Json{{"controls", controls}};
}

int InputBindings::MouseButtonFromName(std::string_view name) {
  if (name == "left") return kMouseLeft;
  if (name == "right") return kMouseRight;
  if (name == "middle") return kMouseMiddle;
  if (name == "back") return kMouseBack;
  if (name == "forward") return kMouseForward;
  return -1;
}

// Compares one by one and returns an address inside controls_, which a later Add may move or
// overwrite.
const ControlBinding* InputBindings::Find(std::string_view name) const {
  for (const ControlBinding& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

// A known name has its whole binding replaced in place, with no merging of keys, so it keeps its
// position and names stay unique.
void InputBindings::Add(ControlBinding binding) {
  for (ControlBinding& c : controls_)
    if (c.name == binding.name) {
      c = std::move(binding);
      return;
    }
  controls_.push_back(std::move(binding));
}

}  // namespace fw
