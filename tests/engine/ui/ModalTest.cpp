// Modal layers (drawn and hit above every canvas, the last shown on top) and the back
// key (the topmost target, inside the topmost layer).
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModalLayer.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

// Drives presses and keys through real input events and engine frames. The buttons append their
// names to `clicks`, which is how a test learns who got the event.
class ModalTest : public UiFixture {
 public:
  // A screen button on the base canvas, a high canvas with its own button at the same
  // place, and two pop-ups on the base canvas, each a full-screen backdrop with a
  // button in the middle. The pop-ups start hidden.
  void SetUp() override {
    UiFixture::SetUp();
    screenButton = MakeButton("ScreenButton", nullptr);
    GameObject* highObject = GameObject::Create("High");
    // Above the base canvas, so with no pop-up shown this canvas's button wins at the shared
    // place.
    highObject->AddComponent<Canvas>()->sortOrder = 50;
    highButton = MakeButton("HighButton", highObject);
    first = MakePopup("First");
    second = MakePopup("Second");
  }
  GameObject* MakeButton(const std::string& name, GameObject* parent, glm::vec2 offset = {0, 0}) {
    GameObject* g = Panel(name, parent, {0.5f, 0.5f}, offset, {200, 100});
    // The name is captured by value because the listener runs long after this call has returned.
    g->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
    return g;
  }
  // The backdrop gets a ModalLayer but no Image. Its button is called name + "Button", the string
  // that ButtonIn and the expected results rely on.
  GameObject* MakePopup(const std::string& name) {
    GameObject* backdrop = GameObject::Create(name, canvasObject->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<ModalLayer>();
    MakeButton(name + "Button", backdrop);
    // Hidden at first, so that a later SetActive(true) decides the order in which the layers are
    // shown.
    backdrop->SetActive(false);
    return backdrop;
  }
  // Presses and releases in separate frames, as a click needs both. Returns the name of the one
  // button clicked, an empty string for none, or "several" if the event reached more than one.
  std::string ClickAt(glm::vec2 p) {
    clicks.clear();
    Input::Feed(Input::MakeMouseButton(kMouseLeft, true, p));
    engine.Step(kFrame);
    Input::Feed(Input::MakeMouseButton(kMouseLeft, false, p));
    engine.Step(kFrame);
    return clicks.size() == 1 ? clicks[0] : clicks.empty() ? "" : "several";
  }
  // Null when the parent has no such child or the child has no Button.
  static Button* ButtonIn(GameObject* parent, const std::string& name) {
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  // Like ClickAt for a key or pad button, but the outcome is left in `clicks` for the caller to
  // read.
  void Key(const PlatformEvent& down, const PlatformEvent& up) {
    clicks.clear();
    Input::Feed(down);
    engine.Step(kFrame);
    Input::Feed(up);
    engine.Step(kFrame);
  }

  GameObject* screenButton = nullptr;
  GameObject* highButton = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  std::vector<std::string> clicks;
  // The centre of the 1280 × 720 screen, inside the buttons' area of x 540..740 and y 310..410.
  const glm::vec2 middle{640, 360};
  const glm::vec2 corner{20, 20};  // only the pop-ups' backdrops are there
};

TEST_F(ModalTest, TheLastShownLayerIsDrawnAndHitAboveEverything) {
  const struct {
    const char* what;
    std::vector<GameObject*> shown;  // in this order
    const char* atMiddle;
  } cases[] = {
      {"no pop-up: the higher canvas", {}, "HighButton"},
      {"a pop-up of the base canvas is above the higher canvas", {first}, "FirstButton"},
      {"shown last is on top", {first, second}, "SecondButton"},
      {"the other order", {second, first}, "FirstButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are hidden first, so the order comes from this case's list alone and not from the case
    // before.
    first->SetActive(false);
    second->SetActive(false);
    for (GameObject* g : c.shown) g->SetActive(true);
    EXPECT_EQ(ClickAt(middle), c.atMiddle);
    EXPECT_EQ(ClickAt(corner), "") << "the backdrop takes the press, nothing below gets it";
    UiService::BuildMeshNow();
    const std::vector<UiNode>& nodes = UiService::Get().Tree().Nodes();
    if (!c.shown.empty()) {
      // Nodes are in drawing order. The top layer starts at the backdrop shown last, and its
      // button, being a child, comes after it at the very end.
      EXPECT_EQ(nodes[UiService::Get().Tree().TopLayerStart()].object, c.shown.back());
      EXPECT_EQ(nodes.back().object->name(), std::string(c.shown.back()->name()) + "Button") << "drawn last";
    }
  }
}

TEST_F(ModalTest, ALayerInsideALayerStaysAboveIt) {
  first->SetActive(true);
  GameObject* inner = GameObject::Create("Inner", first->transform());
  inner->AddComponent<RectTransform>()->Stretch();
  MakeButton("InnerButton", inner, {0, 0});
  inner->SetActive(false);
  // Added while the object is hidden, so the layer first becomes active with the next line, after
  // First is already showing.
  inner->AddComponent<ModalLayer>();
  inner->SetActive(true);
  EXPECT_EQ(ClickAt(middle), "InnerButton");
  // A separate pop-up shown later goes above both First and the layer nested in it.
  second->SetActive(true);
  EXPECT_EQ(ClickAt(middle), "SecondButton");
  first->SetActive(false);
  first->SetActive(true);  // shown again last: the inner layer comes with it, above it
  EXPECT_EQ(ClickAt(middle), "InnerButton");
}

TEST_F(ModalTest, BackKeyGoesToTheTopmostTarget) {
  auto target = [this](GameObject* on, const char* button) {
    // Takes the object's own button if it has one, as the screen button does; for a pop-up it
    // looks up the child by name.
    Button* b = on->GetComponent<Button>() ? on->GetComponent<Button>() : ButtonIn(on, button);
    on->AddComponent<BackKeyTarget>()->buttons = {Ref<Button>(b)};
  };
  target(screenButton, "ScreenButton");
  target(first, "FirstButton");
  GameObject* pause = MakePopup("Pause");
  auto* pauseTarget = pause->AddComponent<BackKeyTarget>();
  pauseTarget->buttons = {Ref<Button>(ButtonIn(pause, "PauseButton"))};
  // Escape alone is turned off for this target; the Android key and the pad button still press
  // PauseButton.
  pauseTarget->escapeKey = false;
  const PlatformEvent escape[2] = {Input::MakeKey("escape", true), Input::MakeKey("escape", false)};
  const PlatformEvent android[2] = {Input::MakeKey("ac back", true), Input::MakeKey("ac back", false)};
  const PlatformEvent pad[2] = {Input::MakeGamepadButton(0, "b", true), Input::MakeGamepadButton(0, "b", false)};
  Input::Feed(Input::MakeGamepadButton(0, "a", false));  // attaches the pad
  engine.Step(kFrame);

  // The topmost layer ends the search even when it can't use the key. With First and Second shown,
  // Second has no target, so First's button is not pressed either; with Pause shown, Escape
  // doesn't fall through to the screen's target.
  const struct {
    const char* what;
    std::vector<GameObject*> shown;
    const PlatformEvent* key;
    const char* pressed;
  } cases[] = {
      {"no pop-up: the screen's target", {}, escape, "ScreenButton"},
      {"Android back", {}, android, "ScreenButton"},
      {"pad B", {}, pad, "ScreenButton"},
      {"the pop-up's target, not the screen's", {first}, escape, "FirstButton"},
      {"a layer without a target swallows the key", {first, second}, escape, ""},
      {"Escape left to the pause control stops there", {pause}, escape, ""},
      {"Android back still reaches it", {pause}, android, "PauseButton"},
      {"pad B too", {pause}, pad, "PauseButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case showed, then shows this case's pop-ups in list order, the last
    // on top.
    for (GameObject* g : {first, second, pause}) g->SetActive(false);
    for (GameObject* g : c.shown) g->SetActive(true);
    Key(c.key[0], c.key[1]);
    EXPECT_EQ(clicks.size() == 1 ? clicks[0] : clicks.empty() ? "" : "several", c.pressed);
  }
  // A target whose buttons are all hidden or not interactable does nothing.
  first->SetActive(true);
  // First was shown last and so is the topmost layer. Its only button can't be pressed, and the
  // empty list also proves that the key didn't move on to Pause or the screen button.
  ButtonIn(first, "FirstButton")->interactable = false;
  Key(escape[0], escape[1]);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace fw::ui::test
