/*
 * Loads UI from scene files and checks the live components that result. A test writes JSON through
 * SceneFiles, passes the scene list to Build and loads entry 0 with LoadSceneNow, in an engine of
 * its own. Good files must give the right field values, resolved object references and working
 * clicks; bad ones must throw a DataError whose text names the field at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiService.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::ui::test {
namespace {

// Scene files name a component by its type string, so a type the registry can't find by that name
// couldn't be used in them.
TEST(SceneUiTest, EveryUiComponentIsRegisteredByName) {
  for (const char* name : {"Canvas", "CanvasGroup", "RectTransform", "RectMask", "Image", "RawImage", "Text", "Button",
                           "Slider", "Toggle", "ScrollRect"}) {
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  }
}

TEST(SceneUiTest, MenuFromASceneFile) {
  Engine engine;
  fw::test::SceneFiles files;
  // Holds a button with a label, a filled image, a slider and a toggle. The slider and the toggle
  // name their child objects by full path, and those children come later in the file than the
  // fields that name them.
  files.Write("scenes/menu.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}],
     "children": [
       {"name": "Home", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [
          {"name": "Play", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100], "sizeDelta": [240, 80]}},
             {"type": "Image", "fields": {"color": [0.2, 0.6, 1, 1]}},
             {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1]}}],
           "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "Text", "fields": {"text": "PLAY", "fontSize": 32, "alignment": 4, "bold": true}}]}]},
          {"name": "Progress", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [400, 20]}},
             {"type": "Image", "fields": {"fillMethod": 1, "fillAmount": 0.125}}]},
          {"name": "Sensitivity", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [400, 30]}},
             {"type": "Image"},
             {"type": "Slider", "fields": {"minValue": 1, "maxValue": 10, "value": 40, "wholeNumbers": true,
                                           "fillRect": "Canvas/Home/Sensitivity/Fill"}}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
          {"name": "Music", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [300, 200], "sizeDelta": [60, 60]}},
             {"type": "Image"},
             {"type": "Toggle", "fields": {"isOn": false, "checkmark": "Canvas/Home/Music/Check"}}],
           "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
        ]}
     ]}]})");
  // The position in this list is the scene's index, so the menu is scene 0.
  files.Build({"scenes/menu.json"});
  engine.LoadSceneNow(0);

  GameObject* play = GameObject::Find("Canvas/Home/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetComponent<Button>()->pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  auto* label = GameObject::Find("Canvas/Home/Play/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text(), "PLAY");
  // The file gives the alignment as a number, and 4 is read as MiddleCenter.
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(label->bold);
  EXPECT_FLOAT_EQ(GameObject::Find("Canvas/Home/Progress")->GetComponent<Image>()->fillAmount(), 0.125f);

  auto* slider = GameObject::Find("Canvas/Home/Sensitivity")->GetComponent<Slider>();
  // The file asks for 40 in a range of 1 to 10, so the slider ends at its maximum.
  EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped when it wakes";
  // The path string has become a reference to the RectTransform of the slider's child.
  ASSERT_TRUE(slider->fillRect);
  EXPECT_EQ(slider->fillRect->gameObject()->name(), "Fill");
  auto* music = GameObject::Find("Canvas/Home/Music")->GetComponent<Toggle>();
  EXPECT_FALSE(music->isOn());
  // The file doesn't mark Check as inactive. It is hidden because the toggle starts off and
  // applies that state to its checkmark.
  EXPECT_FALSE(GameObject::Find("Canvas/Home/Music")->transform()->Find("Check")->gameObject()->activeSelf());

  int plays = 0;
  play->GetComponent<Button>()->onClick.AddListener([&] { ++plays; });
  // Click acts on the given object directly, with no pointer position, input event or frame step.
  // It returns true for the button and for the toggle.
  EXPECT_TRUE(UiService::Click(play));
  EXPECT_TRUE(UiService::Click(GameObject::Find("Canvas/Home/Music")));
  // Still one after two clicks: the second went to the toggle and turned it on.
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(music->isOn());
}

// The Text component gets the number 12 where its `text` field needs a string.
TEST(SceneUiTest, WrongFieldTypesAreReportedWithThePath) {
  Engine engine;
  fw::test::SceneFiles files;
  files.Write("scenes/bad.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "Text", "fields": {"text": 12}}]}]}]})");
  files.Build({"scenes/bad.json"});
  try {
    engine.LoadSceneNow(0);
    // Reached only if the load didn't throw. FAIL() returns from the test and is not caught below.
    FAIL() << "a number where text belongs must not load";
  } catch (const DataError& e) {
    // The message has to name both the field and the kind of value it expects, so that the author
    // of a scene can find the mistake.
    EXPECT_NE(std::string(e.what()).find("text"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("a string"), std::string::npos) << e.what();
  }
}

TEST(SceneUiTest, ACameraShowsItsPictureOnTheRawImageItNamesAndNothingElse) {
  // The camera names its target by object path, but the field needs a RawImage on that object, not
  // just an object that exists.
  const std::string camera =
      R"({"name": "MapCam", "components": [{"type": "Camera", "fields": {"targetWidth": 64, "targetHeight": 64,
          "targetRawImage": "Canvas/Map"}}]})";
  struct Case {
    const char* mapComponent;
    bool loads;
  };
  // The same scene is loaded twice and differs in one word, the type of Map's second component.
  // With an Image there the path still leads to an object, yet the load must fail.
  for (const Case& c : {Case{"RawImage", true}, Case{"Image", false}}) {
    SCOPED_TRACE(c.mapComponent);
    // Declared inside the loop, so the second case starts with a fresh engine and fresh files.
    Engine engine;
    fw::test::SceneFiles files;
    files.Write("scenes/map.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Map", "components": [{"type": "RectTransform"}, {"type": ")" + std::string(c.mapComponent) +
                                           R"("}]}]}, )" + camera + "]}");
    files.Build({"scenes/map.json"});
    try {
      engine.LoadSceneNow(0);
      // One frame is needed before the checks, because the camera hands over its picture when it
      // draws.
      engine.Step(1.0f / 60.0f);
      // Fails if the Image case gets this far, since that load should already have thrown.
      EXPECT_TRUE(c.loads);
      auto* map = GameObject::Find("MapCam")->GetComponent<Camera>();
      auto* raw = GameObject::Find("Canvas/Map")->GetComponent<RawImage>();
      ASSERT_NE(raw, nullptr);
      EXPECT_EQ(map->targetRawImage.component(), raw);
      EXPECT_TRUE(raw->renderTarget) << "the camera's picture, given in the frame it was drawn";
      // The element shows the camera's own target, not a copy of it.
      EXPECT_EQ(raw->renderTarget, map->targetTexture());
      // No frame is stepped after this, so disabling the camera must itself clear the element's
      // handle.
      map->set_enabled(false);
      EXPECT_FALSE(raw->renderTarget) << "taken back when the camera stops";
    } catch (const DataError& e) {
      // Catches the error in both cases: it is expected for the Image and a failure for the
      // RawImage.
      EXPECT_FALSE(c.loads) << e.what();
      EXPECT_NE(std::string(e.what()).find("targetRawImage"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fw::ui::test
