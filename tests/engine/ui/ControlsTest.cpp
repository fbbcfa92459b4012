/*
 * Exercises buttons, sliders and toggles, including their listeners, their interactable state and
 * what they draw. Input comes either from the UiService helpers or from raw input events, which
 * take effect when the engine steps a frame. Listeners capture local counters or lists, so a test
 * reads its results from those, and tints are read from the vertices of the UI mesh. The slider
 * fixture builds on the general one and adds a slider whose changes are collected.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

class ControlsTest : public UiFixture {
 protected:
  Button* MakeButton(const std::string& name = "Button") {
    return Panel(name, nullptr, {0.5f, 0.5f}, {0, 0}, {200, 80})->AddComponent<Button>();
  }
  // The colour of the first vertex of the mesh (the button's image).
  glm::u8vec4 FirstColour() {
    // The mesh is rebuilt so that the colour shows state changed just before the call. Vertex 0
    // belongs to the button only while nothing else is drawn before it, so keep one button at a
    // time in tests that use this.
    UiService::BuildMeshNow();
    return UiService::Mesh().Vertices().at(0).color;
  }
};

TEST_F(ControlsTest, ListenersAfterRepeatedAddAndRemoveAreCalledOncePerClick) {
  Button* b = MakeButton();
  std::map<std::string, int> calls;
  // The owners are empty because only their addresses matter: they identify whose listeners to
  // remove.
  struct Owner {} screenA, screenB;
  // The screen pattern: remove earlier handlers, then add, several enables in a row.
  for (int enable = 0; enable < 4; ++enable) {
    // On the first round there is nothing to remove, which has to be harmless. Without this line A
    // would be registered four times and the count below would be 6 instead of 3.
    b->onClick.RemoveListener(&screenA);
    b->onClick.AddListener(&screenA, [&] { ++calls["A"]; });
  }
  UiListenerId idB = b->onClick.AddListener(&screenB, [&] { ++calls["B"]; });
  UiListenerId idC = b->onClick.AddListener([&] { ++calls["C"]; });
  EXPECT_EQ(b->onClick.GetListenerCount(), 3);
  ASSERT_TRUE(UiService::Click(b->gameObject()));
  EXPECT_EQ(calls, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}}));

  // The counts in the map are totals since the start, so a removed listener shows as a number that
  // stops rising: C stays at 1 while A and B go on to 2.
  EXPECT_TRUE(b->onClick.RemoveListener(idC));
  EXPECT_FALSE(b->onClick.RemoveListener(idC)) << "already gone";
  // A default id matches no listener, even while A and B are still registered.
  EXPECT_FALSE(b->onClick.RemoveListener(UiListenerId{}));
  UiService::Click(b->gameObject());
  EXPECT_EQ(calls, (std::map<std::string, int>{{"A", 2}, {"B", 2}, {"C", 1}}));

  EXPECT_TRUE(b->onClick.RemoveListener(idB));
  UiService::Click(b->gameObject());
  EXPECT_EQ(calls, (std::map<std::string, int>{{"A", 3}, {"B", 2}, {"C", 1}}));

  // D is added and removed again before any click, so it must not appear in the map at all. A goes
  // with it, although A has an owner and D has none.
  b->onClick.AddListener([&] { ++calls["D"]; });
  b->onClick.RemoveAllListeners();
  EXPECT_EQ(b->onClick.GetListenerCount(), 0);
  UiService::Click(b->gameObject());
  EXPECT_EQ(calls, (std::map<std::string, int>{{"A", 3}, {"B", 2}, {"C", 1}}));

  // Replacing, as a screen does on every enable, leaves exactly one handler.
  b->onClick.AddListener([&] { ++calls["E"]; });
  // E was added without an owner and is still dropped when b replaces the listeners. Three rounds
  // leave one F, so the click below counts F once.
  for (int enable = 0; enable < 3; ++enable) b->onClick.ReplaceListeners(b, [&] { ++calls["F"]; });
  EXPECT_EQ(b->onClick.GetListenerCount(), 1);
  UiService::Click(b->gameObject());
  EXPECT_EQ(calls, (std::map<std::string, int>{{"A", 3}, {"B", 2}, {"C", 1}, {"F", 1}}));
}

TEST_F(ControlsTest, ListenersMayRemoveThemselvesAndDeadOwnersAreSilent) {
  Button* b = MakeButton();
  int once = 0, after = 0, owned = 0;
  // Declared before the listener so that the lambda can refer to it. The id is filled in when
  // AddListener returns, which is before the first click runs the lambda.
  UiListenerId self;
  self = b->onClick.AddListener([&] {
    ++once;
    // The listener removes itself while it is running and then still uses its captures on the next
    // line, so the event must keep a running callback alive until it returns.
    b->onClick.RemoveListener(self);
    b->onClick.AddListener([&] { ++after; });  // called from the next click on
  });
  GameObject* owner = GameObject::Create("Screen");
  b->onClick.AddListener(owner, [&] { ++owned; });
  UiService::Click(b->gameObject());
  EXPECT_EQ(once, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(owned, 1);
  Object::Destroy(owner);
  // A frame passes between the Destroy and the next click, so the test promises nothing about a
  // click in the same frame as the Destroy.
  engine.Step(kFrame);
  UiService::Click(b->gameObject());
  EXPECT_EQ(once, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(owned, 1) << "the owner is destroyed";
}

TEST_F(ControlsTest, NotInteractableButtonIgnoresClicksAndIsDimmed) {
  Button* b = MakeButton();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(FirstColour(), glm::u8vec4(255, 255, 255, 255));

  b->interactable = false;
  EXPECT_TRUE(UiService::Click(b->gameObject())) << "still hit: presses do not fall through";
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(FirstColour(), glm::u8vec4(199, 199, 199, 128));

  // The button's own flag is back on, so from here the group alone can be what stops the click.
  b->interactable = true;
  // The group sits on the canvas object, not on the button, so the button has to look at its
  // ancestors to find it.
  CanvasGroup* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  UiService::Click(b->gameObject());
  EXPECT_EQ(clicks, 0) << "a canvas group above turns input off";
  EXPECT_FALSE(b->IsInteractable());
  group->interactable = true;
  UiService::Click(b->gameObject());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, EveryCanvasGroupAboveDecidesTheDisabledTint) {
  // The tint the pass gives agrees with IsInteractable for every place a group can be.
  const glm::u8vec4 normal(255, 255, 255, 255), disabled(199, 199, 199, 128);
  struct Case {
    const char* where;
    std::function<CanvasGroup*(Button&)> addGroup;
  };
  const std::vector<Case> cases = {
      {"on the button", [](Button& b) { return b.gameObject()->AddComponent<CanvasGroup>(); }},
      {"second on the canvas", [this](Button&) {
         canvasObject->AddComponent<CanvasGroup>();  // interactable: has no say
         return canvasObject->AddComponent<CanvasGroup>();
       }},
      {"above the canvas", [this](Button&) {
         GameObject* outside = GameObject::Create("Outside");
         // The canvas itself moves below a plain object, so the search for groups may not stop at
         // the canvas. It stays there for the rest of the test, which is harmless while this case
         // is the last.
         canvasObject->transform()->SetParent(outside->transform());
         return outside->AddComponent<CanvasGroup>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Button* b = MakeButton();
    CanvasGroup* group = c.addGroup(*b);
    group->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(FirstColour(), disabled);
    // The group still says not interactable, but a disabled component has no say, so both the
    // query and the tint go back to normal.
    group->set_enabled(false);
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_EQ(FirstColour(), normal);
    // Only the returned group is removed. The extra one of the second case stays on the canvas and
    // does no harm, as it is interactable. The button must go too, or the next one would not own
    // the first vertex.
    Object::DestroyImmediate(group);
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(ControlsTest, PressedButtonShowsThePressedTint) {
  Button* b = MakeButton();
  b->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  // Press without a release holds the button down. The mesh is read directly below, without
  // FirstColour, so Press and Release must leave it up to date. Half of 255 is 127.5, which rounds
  // to 128.
  UiService::Press(b->gameObject());
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(UiService::Mesh().Vertices().at(0).color, glm::u8vec4(128, 128, 128, 255));
  UiService::Release();
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(UiService::Mesh().Vertices().at(0).color, glm::u8vec4(255, 255, 255, 255));
}

class SliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // 400 × 40 slider centred on the screen: x 440..840.
    GameObject* g = Panel("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
    slider = g->AddComponent<Slider>();
    // The fill starts with no size of its own; the slider gives it its width, as the drag test
    // checks.
    GameObject* fill = Panel("Fill", g, {0, 0}, {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->pivot = {0, 0};
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndOnlyChangesNotify) {
  slider->minValue = 0;
  slider->maxValue = 10;
  // The cases run in order on one slider, so each starts from the value the one before left. From
  // the second on, 2.5 again, 11 after 12 (both clamp to 10) and 4.2 after 3.6 (both round to 4)
  // change nothing and must stay silent.
  const struct {
    bool whole;
    float set;
    float value;
  } cases[] = {
      {false, 2.5f, 2.5f}, {false, 2.5f, 2.5f}, {false, 12.0f, 10.0f}, {false, 11.0f, 10.0f},
      {false, -3.0f, 0.0f}, {true, 3.4f, 3.0f},  {true, 3.6f, 4.0f},   {true, 4.2f, 4.0f},
  };
  std::vector<float> expected;
  // The starting value is read, not assumed, so the expected calls hold whatever a new slider
  // begins with.
  float last = slider->value();
  for (const auto& c : cases) {
    slider->wholeNumbers = c.whole;
    slider->set_value(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value) << "set " << c.set;
    if (c.value != last) expected.push_back(c.value);
    last = c.value;
  }
  EXPECT_EQ(changes, expected) << "setting the value it has calls nothing";
  // The value moves to 7, which is 0.7 of the range 0..10, yet the list of changes does not grow.
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(changes.size(), expected.size());
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
}

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveTheFill) {
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  // The slider starts at x 440 and is 400 wide, so 540 gives (540 - 440) / 400 = 0.25, or 25 on
  // the 0..100 range.
  Input::Feed(Input::MakeMouseButton(kMouseLeft, true, {540, 360}));  // a quarter along
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(slider->value(), 25.0f);
  // The fill covers the same quarter: 100 of the 400 units, starting at the left edge.
  ScreenRect fill = RectOf(slider->fillRect->gameObject());
  EXPECT_NEAR(fill.x, 440, 0.01f);
  EXPECT_NEAR(fill.width, 100, 0.01f);
  // Drag past the right end: clamped to the maximum.
  Input::Feed(Input::MakeMouseMotion({700, 365}, {160, 5}));
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(slider->value(), 65.0f);
  Input::Feed(Input::MakeMouseMotion({2000, 365}, {1300, 0}));
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, {2000, 365}));
  engine.Step(kFrame);
  // The release adds no fourth entry, since it leaves the value at 100.
  EXPECT_EQ(changes, (std::vector<float>{25, 65, 100}));
  EXPECT_NEAR(RectOf(slider->fillRect->gameObject()).width, 400, 0.01f);

  slider->interactable = false;
  UiService::Click(slider->gameObject());
  EXPECT_FLOAT_EQ(slider->value(), 100.0f) << "not interactable";
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
  GameObject* g = Panel("Sound", nullptr, {0.5f, 0.5f}, {0, 0}, {60, 60});
  GameObject* mark = Panel("Checkmark", g, {0.5f, 0.5f}, {0, 0}, {40, 40});
  Toggle* t = g->AddComponent<Toggle>();
  t->checkmark = mark;
  std::vector<bool> values;
  t->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  // Nothing has set the value yet: a new toggle is on, so the first click turns it off.
  EXPECT_TRUE(t->isOn());
  UiService::Click(g);
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(mark->activeSelf());
  UiService::Click(g);
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(mark->activeSelf());
  t->set_isOn(true);  // no change, no call
  // The checkmark follows even without a notification, so the list below holds just the two
  // clicks.
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  t->interactable = false;
  UiService::Click(g);
  EXPECT_FALSE(t->isOn());
}

}  // namespace
}  // namespace fw::ui::test
