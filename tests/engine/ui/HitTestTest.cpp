/*
 * Decides which element a press lands on when elements overlap, are hidden or sit on different
 * canvases. The fixture keeps two overlapping buttons whose clicks add their names to one list, so
 * a test tells from the names who got the press. Mouse and finger events are fed in and take
 * effect at the next engine step, while the Raycast and Click helpers give their answer directly.
 * Sibling order matters: what is created later under the same parent lies on top.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

class HitTestTest : public UiFixture {
 public:
  // Two overlapping buttons: Back is drawn first, Front (a later sibling) on top.
  void SetUp() override {
    UiFixture::SetUp();
    back = MakeButton("Back", nullptr, {0, 0});
    front = MakeButton("Front", nullptr, {50, 0});
  }
  GameObject* MakeButton(const std::string& name, GameObject* parent, glm::vec2 offset) {
    GameObject* g = Panel(name, parent, {0.5f, 0.5f}, offset, {200, 100});
    auto* b = g->AddComponent<Button>();
    // The name is copied into the listener, as the reference would not outlive this call.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return g;
  }
  std::string ClickAt(glm::vec2 p) {
    clicks.clear();
    // Press and release get a frame each, so the button is really held down for one frame before
    // the click.
    Input::Feed(Input::MakeMouseButton(kMouseLeft, true, p));
    engine.Step(kFrame);
    Input::Feed(Input::MakeMouseButton(kMouseLeft, false, p));
    engine.Step(kFrame);
    // A press delivered to two buttons would otherwise pass as a click on the first, so it is
    // turned into a name no case expects.
    if (clicks.size() > 1) return "several";
    return clicks.empty() ? "" : clicks[0];
  }

  GameObject* back = nullptr;
  GameObject* front = nullptr;
  std::vector<std::string> clicks;
  // Back covers x 540..740 and Front x 590..790, both at y 310..410. So 640 is inside both, while
  // 560 is left of Front.
  const glm::vec2 overlap{640, 360};   // inside both
  const glm::vec2 backOnly{560, 360};  // left part, Back only
};

TEST_F(HitTestTest, TopmostElementGetsThePress) {
  // The changes take the fixture instead of a button, because the pair is created anew for each
  // case and front must be looked up when the change runs.
  const struct {
    const char* what;
    std::function<void(HitTestTest&)> change;
    const char* atOverlap;
  } cases[] = {
      {"later sibling on top", [](HitTestTest&) {}, "Front"},
      {"order swapped", [](HitTestTest& t) { t.front->transform()->SetAsFirstSibling(); }, "Back"},
      {"top one inactive", [](HitTestTest& t) { t.front->SetActive(false); }, "Back"},
      {"top one at zero scale", [](HitTestTest& t) { t.front->transform()->localScale = {0, 0, 1}; }, "Back"},
      {"top one's image is no raycast target, button neither",
       [](HitTestTest& t) {
         // The image and the button each make the object a target on their own, so both have to be
         // switched off. The next case turns off just the image and Front still gets the press.
         t.front->GetComponent<Image>()->raycastTarget = false;
         t.front->GetComponent<Button>()->raycastTarget = false;
       },
       "Back"},
      {"top one's image is no raycast target, the button still is",
       [](HitTestTest& t) { t.front->GetComponent<Image>()->raycastTarget = false; }, "Front"},
      {"top one disabled image and button",
       [](HitTestTest& t) {
         t.front->GetComponent<Image>()->set_enabled(false);
         t.front->GetComponent<Button>()->set_enabled(false);
       },
       "Back"},
      {"top one not interactable still takes the press",
       [](HitTestTest& t) { t.front->GetComponent<Button>()->interactable = false; }, ""},
      {"canvas group lets pointers through",
       [](HitTestTest& t) { t.front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh pair for each case.
    Object::DestroyImmediate(back);
    Object::DestroyImmediate(front);
    back = MakeButton("Back", nullptr, {0, 0});
    front = MakeButton("Front", nullptr, {50, 0});
    c.change(*this);
    // An empty name means that no button was clicked: a button that is not interactable still
    // stops the press from reaching Back.
    EXPECT_EQ(ClickAt(overlap), c.atOverlap);
    // The changes concern Front alone, so Back must go on working where Front does not cover it.
    EXPECT_EQ(ClickAt(backOnly), "Back");
  }
}

TEST_F(HitTestTest, ANonRaycastImageOnTopLetsThePressThrough) {
  // Created last, so it covers both buttons. It has no button of its own or above it, so the press
  // ends there.
  GameObject* veil = Panel("Veil", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  EXPECT_EQ(ClickAt(overlap), "") << "a full-screen image blocks";
  veil->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ClickAt(overlap), "Front");
}

TEST_F(HitTestTest, ChildrenWithoutHandlersPassThePressToTheirButton) {
  // A label (no raycast by default) and an icon (raycast target) inside Front.
  GameObject* label = Element("Label", front, {0.5f, 0.5f}, {0, 0}, {200, 100});
  label->AddComponent<Text>()->set_text("Play");
  GameObject* icon = Panel("Icon", front, {0, 0.5f}, {0, 0}, {40, 40});
  EXPECT_EQ(UiService::Raycast(overlap), front) << "labels take no pointer input";
  // Raycast names the object that was hit, here the icon. Finding the button that handles the
  // press is a later step.
  EXPECT_EQ(UiService::Raycast(Centre(icon)), icon);
  EXPECT_EQ(ClickAt(Centre(icon)), "Front") << "the press bubbles up to the button";
}

TEST_F(HitTestTest, CanvasesStackBySortOrder) {
  GameObject* popupCanvas = GameObject::Create("Popup");
  // Both canvases still have the same order here, so the first check depends on which was enabled
  // later.
  Canvas* popup = popupCanvas->AddComponent<Canvas>();
  GameObject* cover = GameObject::Create("Cover", popupCanvas->transform());
  cover->AddComponent<RectTransform>()->Stretch();
  cover->AddComponent<Button>()->onClick.AddListener([this] { clicks.push_back("Cover"); });
  EXPECT_EQ(ClickAt(overlap), "Cover") << "equal orders: the canvas enabled later is on top";
  popup->sortOrder = -1;
  EXPECT_EQ(ClickAt(overlap), "Front");
  popup->sortOrder = 5;
  // Raising this canvas above 5 puts the buttons back on top, so the two orders are compared with
  // each other and not with a fixed value.
  canvas->sortOrder = 6;
  EXPECT_EQ(ClickAt(overlap), "Front");
  // The popup has the higher order again, 5 against 0, but an inactive canvas takes no part.
  canvas->sortOrder = 0;
  popupCanvas->SetActive(false);
  EXPECT_EQ(ClickAt(overlap), "Front");
}

TEST_F(HitTestTest, TwoFingersPressTwoButtonsAtOnce) {
  // Left covers x 140..340 and Right 940..1140, clear of the pair in the middle.
  GameObject* left = MakeButton("Left", nullptr, {-400, 0});
  GameObject* right = MakeButton("Right", nullptr, {400, 0});
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 1, Centre(left)));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 2, Centre(right)));
  engine.Step(kFrame);
  EXPECT_EQ(UiService::PointerPressTarget(1), left);
  EXPECT_EQ(UiService::PointerPressTarget(2), right);
  EXPECT_TRUE(left->GetComponent<Button>()->IsPressed());
  EXPECT_TRUE(right->GetComponent<Button>()->IsPressed());
  // The second finger goes up first. Its click must not release the button the first finger still
  // holds, so the clicks come in the order of release.
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 2, Centre(right)));
  engine.Step(kFrame);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right"}));
  EXPECT_TRUE(left->GetComponent<Button>()->IsPressed());
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 1, Centre(left)));
  engine.Step(kFrame);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
  // The released finger is forgotten, so the same id can start a new press later.
  EXPECT_EQ(UiService::PointerPressTarget(1), nullptr);
}

TEST_F(HitTestTest, ReleasingOverAnotherButtonClicksNeither) {
  Input::Feed(Input::MakeMouseButton(kMouseLeft, true, backOnly));
  engine.Step(kFrame);
  // Right of Back's edge at 740 and still inside Front, so the press starts on one button and ends
  // on the other.
  const glm::vec2 frontOnly{760, 360};
  Input::Feed(Input::MakeMouseMotion(frontOnly, frontOnly - backOnly));
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, frontOnly));
  // The motion and the release are handled in the same frame. The second step gives a late click
  // the chance to show before the list is checked.
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(back->GetComponent<Button>()->IsPressed());
}

TEST_F(HitTestTest, HelpersRefuseHiddenElements) {
  // Set up before the refused click, so that its message is caught.
  LogCapture log;
  front->SetActive(false);
  EXPECT_FALSE(UiService::Click(front));
  EXPECT_TRUE(log.Contains("Canvas/Front is not shown"));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(UiService::Click(nullptr));
  EXPECT_TRUE(UiService::Click(back));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
  // Covered: the helper reports it, and the cover gets the click as a finger would.
  front->SetActive(true);
  // Moves Back exactly under Front, so there is no point left where Back could be hit.
  back->GetComponent<RectTransform>()->anchoredPosition = {50, 0};
  clicks.clear();
  EXPECT_FALSE(UiService::Click(back));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
}

}  // namespace
}  // namespace fw::ui::test
