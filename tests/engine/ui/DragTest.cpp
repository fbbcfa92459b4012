/*
 * Covers drag gestures, from the raw order of pointer events to scrolling a list of buttons. A
 * recorder component notes the events it gets and adds up their deltas, so a test can compare them
 * with the movement of the pointer. Some gestures are made by UiService::Drag, others from finger
 * or wheel events that are fed in and handled by the next engine step. In the scroll tests y
 * points down, so a negative drag moves the content up and shows later rows.
 */
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

// Records every pointer event it gets.
class DragRecorder : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    events.push_back("drag");
    // Movement made before the drag began has to be in these deltas too, or the total falls short
    // of what the pointer did.
    sum += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  std::vector<std::string> events;
  glm::vec2 sum{0.0f};
};

class DragTest : public UiFixture {};

TEST_F(DragTest, DragDeltasAddUpToThePointerMovement) {
  UiService::SetDragThreshold(10);
  // With a threshold of 10, the second case moves 3 units a step: 3, 6 and 9 stay below and 12
  // crosses, and the whole 12 must still arrive. The last case ends about 8.5 units from its
  // start, so it remains a click.
  const struct {
    glm::vec2 delta;
    int steps;
    bool drags;
  } cases[] = {
      {{100, 30}, 5, true},
      {{12, 0}, 4, true},   // crosses the threshold only at the last step: nothing is lost
      {{-40, 90}, 1, true},
      {{6, 6}, 3, false},   // below the threshold: a click
  };
  for (const auto& c : cases) {
    GameObject* area = Panel("Area", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 400});
    auto* rec = area->AddComponent<DragRecorder>();
    ASSERT_TRUE(UiService::Drag(area, c.delta, c.steps));
    if (c.drags) {
      EXPECT_NEAR(rec->sum.x, c.delta.x, 1e-3f) << c.delta.x << "," << c.delta.y;
      EXPECT_NEAR(rec->sum.y, c.delta.y, 1e-3f);
      // Stops the test before the indexing below, where a short list would make size() - 3 wrap
      // round.
      ASSERT_GE(rec->events.size(), 5u);
      EXPECT_EQ(rec->events.front(), "down");
      EXPECT_EQ(rec->events[1], "begin");
      EXPECT_EQ(rec->events[rec->events.size() - 3], "up");
      // The recorder handles both the press and the drag, so it still gets a click after dragging.
      // The scroll tests show the other outcome, where a parent takes over the drag and the
      // pressed row gets no click.
      EXPECT_EQ(rec->events[rec->events.size() - 2], "click") << "press and drag on the same element";
      EXPECT_EQ(rec->events.back(), "end");
    } else {
      EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
    }
    // The next area is created at the same place, so the old one has to be gone at once rather
    // than at some later point.
    Object::DestroyImmediate(area);
  }
}

TEST_F(DragTest, TwoFingersDragTwoElementsAtOnce) {
  auto* left = Panel("Left", nullptr, {0, 0.5f}, {0, 0}, {400, 400})->AddComponent<DragRecorder>();
  auto* right = Panel("Right", nullptr, {1, 0.5f}, {0, 0}, {400, 400})->AddComponent<DragRecorder>();
  glm::vec2 a = Centre(left->gameObject()), b = Centre(right->gameObject());
  // Both fingers go down before the step, so one frame has to start two separate presses, told
  // apart by the ids 11 and 12.
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 11, a));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 12, b));
  engine.Step(kFrame);
  // Four steps of 15 give 60 to the right, four of -20 give 80 upwards. Any mixing of the two
  // fingers would show in the other axis, which must stay exactly 0.
  for (int i = 0; i < 4; ++i) {
    a += glm::vec2(15, 0);
    b += glm::vec2(0, -20);
    Input::Feed(Input::MakeFinger(PlatformEventType::FingerMotion, 11, a));
    Input::Feed(Input::MakeFinger(PlatformEventType::FingerMotion, 12, b));
    engine.Step(kFrame);
  }
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 11, a));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 12, b));
  engine.Step(kFrame);
  EXPECT_EQ(left->sum, glm::vec2(60, 0));
  EXPECT_EQ(right->sum, glm::vec2(0, -80));
  EXPECT_EQ(left->events.back(), "end");
  EXPECT_EQ(right->events.back(), "end");
}

class ScrollTest : public UiFixture {
 protected:
  // A 400 × 300 view at (100, 100) whose viewport fills it; a 400 × 1000 content
  // column with ten 100-unit rows (buttons).
  void SetUp() override {
    UiFixture::SetUp();
    view = Panel("View", nullptr, {0, 0}, {100, 100}, {400, 300});
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The viewport and the content are plain elements without an image, so they add nothing to the
    // mesh counts below.
    GameObject* viewport = Element("Viewport", view, {0, 0}, {0, 0}, {0, 0});
    viewport->GetComponent<RectTransform>()->Stretch();
    content = Element("Content", viewport, {0, 0}, {0, 0}, {400, 1000});
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < 10; ++i) {
      GameObject* row = Panel("Row" + std::to_string(i), content, {0, 0}, {0, 100.0f * i}, {400, 100});
      // The index is captured by value, so each row reports its own number after the loop has
      // ended.
      row->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
      rows.push_back(row);
    }
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> rows;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, DragScrollsWithinTheContentLimits) {
  // The gesture starts on a row's button, yet it has to reach the ScrollRect further up and move
  // the content.
  ASSERT_TRUE(UiService::Drag(rows[1], {0, -150}, 3));
  EXPECT_NEAR(RectOf(content).y, 100 - 150, 0.01f);
  EXPECT_TRUE(clicked.empty()) << "a drag that scrolls clicks no row";
  EXPECT_FALSE(rows[1]->GetComponent<Button>()->IsPressed());
  // Far past the end: the content's bottom stays at the viewport's bottom.
  UiService::Drag(rows[3], {30, -5000}, 2);
  EXPECT_NEAR(RectOf(content).y, 400 - 1000, 0.01f);
  EXPECT_NEAR(RectOf(content).x, 100, 0.01f) << "horizontal scrolling is off";
  // And back past the start.
  UiService::Drag(rows[8], {0, 5000}, 2);
  EXPECT_NEAR(RectOf(content).y, 100, 0.01f);
  // A tap still clicks.
  UiService::Click(rows[2]);
  EXPECT_EQ(clicked, (std::vector<int>{2}));
}

TEST_F(ScrollTest, WheelScrolls) {
  // The wheel event carries no position, so the pointer is first moved over the view to give the
  // wheel something to scroll.
  Input::Feed(Input::MakeMouseMotion({300, 250}, {0, 0}));
  Input::Feed(Input::MakeMouseWheel({0, -2}));
  engine.Step(kFrame);
  // This holds while two wheel units stay within the 700 units the content can scroll (1000 -
  // 300).
  EXPECT_NEAR(RectOf(content).y, 100 - 2 * scroll->scrollSensitivity, 0.01f);
}

TEST_F(ScrollTest, OnlyTheViewportShowsAndTakesPointers) {
  UiService::BuildMeshNow();
  // View image + rows 0..2 (row 3 starts at the viewport's bottom edge and is left out).
  const UiMesh& mesh = UiService::Mesh();
  // An image takes 6 vertices here, so four images make 24.
  EXPECT_EQ(mesh.Vertices().size(), 4u * 6u);
  // The clip rectangle splits the batches: the view's own image is drawn unclipped, and the three
  // rows share one clipped batch of 18 vertices.
  ASSERT_EQ(mesh.Batches().size(), 2u);
  EXPECT_FALSE(mesh.Batches()[0].clipped);
  EXPECT_TRUE(mesh.Batches()[1].clipped);
  EXPECT_EQ(mesh.Batches()[1].clip, (ScreenRect{100, 100, 400, 300}));
  EXPECT_EQ(mesh.Batches()[1].count, 18u);

  // Row 4 lies below the viewport: pressing where it is reaches nothing of it.
  EXPECT_EQ(UiService::Raycast(Centre(rows[4])), nullptr);
  EXPECT_FALSE(UiService::Click(rows[4]));
  EXPECT_TRUE(clicked.empty());

  // Scrolled by 250 units: rows 2..5 are (partly) in view, row 4 can be clicked.
  scroll->ScrollBy({0, -250});
  UiService::BuildMeshNow();
  EXPECT_EQ(UiService::Mesh().Vertices().size(), 5u * 6u);
  EXPECT_TRUE(UiService::Click(rows[4]));
  EXPECT_EQ(clicked, (std::vector<int>{4}));
}

}  // namespace
}  // namespace fw::ui::test
