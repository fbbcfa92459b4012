/*
 * Checks the geometry the UI builds: vertex counts, bounds, colours, texture coordinates and
 * batches. MeshTest starts from one white bar and TextTest from one label. A test changes fields,
 * calls UiService::BuildMeshNow() and reads UiService::Mesh(), so it sees the state of the last
 * build; the hierarchy test steps the engine instead, to show that a frame builds the mesh too. A
 * rectangle or a glyph is two triangles, six vertices, which explains counts such as 18 for three
 * images.
 */
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

struct Extent {
  // Starts inside out, so the first vertex replaces both corners. With no vertices min stays
  // greater than max.
  glm::vec2 min{1e9f}, max{-1e9f};
};

Extent ExtentOf(const UiMesh& mesh) {
  Extent e;
  for (const UiVertex& v : mesh.Vertices()) {
    e.min = glm::min(e.min, v.position);
    e.max = glm::max(e.max, v.position);
  }
  return e;
}

class MeshTest : public UiFixture {
 protected:
  void SetUp() override {
    // Has to run first: Element hangs an object without a parent under canvasObject, which the
    // base creates.
    UiFixture::SetUp();
    // A 200 × 100 bar at (100, 100).
    image = Element("Bar", nullptr, {0, 0}, {100, 100}, {200, 100})->AddComponent<Image>();
  }
  Image* image = nullptr;
};

TEST_F(MeshTest, FillAmountShapesTheGeometry) {
  using M = Image::FillMethod;
  // Each case sets method, origin and amount, so no value carries over from the case before. The
  // extent follows from the bar's x 100..300 and y 100..200: a horizontal amount of 0.25 covers
  // 0.25 × 200 = 50 units, x 100..150 from origin 0 and x 250..300 from origin 1. Radial fills are
  // fans around the centre (200, 150), so a quarter takes two triangles and a half takes three.
  const struct {
    M method;
    int origin;
    float amount;
    size_t vertices;
    Extent extent;
  } cases[] = {
      {M::None, 0, 0.3f, 6, {{100, 100}, {300, 200}}},
      {M::Horizontal, 0, 0.25f, 6, {{100, 100}, {150, 200}}},
      {M::Horizontal, 1, 0.25f, 6, {{250, 100}, {300, 200}}},
      {M::Vertical, 0, 0.5f, 6, {{100, 150}, {300, 200}}},   // from the bottom
      {M::Vertical, 1, 0.5f, 6, {{100, 100}, {300, 150}}},   // from the top
      {M::Horizontal, 0, 0.0f, 0, {}},
      {M::Horizontal, 0, 1.7f, 6, {{100, 100}, {300, 200}}},  // clamped to 1
      {M::Radial360, 2, 1.0f, 6, {{100, 100}, {300, 200}}},
      // A quarter from the top, clockwise: the centre, the top middle, the top-right
      // corner and the right middle.
      {M::Radial360, 2, 0.25f, 6, {{200, 100}, {300, 150}}},
      // Half from the bottom, clockwise: the left half.
      {M::Radial360, 0, 0.5f, 9, {{100, 100}, {200, 200}}},
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->set_fillAmount(c.amount);
    UiService::BuildMeshNow();
    const UiMesh& mesh = UiService::Mesh();
    SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                 " amount " + std::to_string(c.amount));
    EXPECT_EQ(mesh.Vertices().size(), c.vertices);
    // An amount of 0 leaves no geometry, so there are no bounds to compare.
    if (c.vertices == 0) continue;
    const Extent e = ExtentOf(mesh);
    EXPECT_NEAR(e.min.x, c.extent.min.x, 0.01f);
    EXPECT_NEAR(e.min.y, c.extent.min.y, 0.01f);
    EXPECT_NEAR(e.max.x, c.extent.max.x, 0.01f);
    EXPECT_NEAR(e.max.y, c.extent.max.y, 0.01f);
  }
  // The last case left 0.5. The setter clamps what it stores, so a negative amount reads back as
  // 0.
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  image->set_fillAmount(-1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(MeshTest, ColourTimesGroupAlphaAndInvisibleGraphicsAddNothing) {
  image->color = {1.0f, 0.5f, 0.0f, 1.0f};
  // The group sits on the canvas, the bar's parent, so its alpha reaches the bar by inheritance.
  CanvasGroup* group = canvasObject->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  UiService::BuildMeshNow();
  ASSERT_EQ(UiService::Mesh().Vertices().size(), 6u);
  // Channels are rounded to bytes: 0.5 × 255 = 127.5 becomes 128. Alpha is the image's 1.0 times
  // the group's 0.5, and the group leaves red, green and blue alone.
  EXPECT_EQ(UiService::Mesh().Vertices()[0].color, glm::u8vec4(255, 128, 0, 128));
  group->alpha = 0.0f;
  UiService::BuildMeshNow();
  EXPECT_TRUE(UiService::Mesh().Empty());
  // Back to full alpha, so that the disabled image is the sole reason for the empty mesh below.
  group->alpha = 1.0f;
  image->set_enabled(false);
  UiService::BuildMeshNow();
  EXPECT_TRUE(UiService::Mesh().Empty());
}

TEST_F(MeshTest, DrawingFollowsTheHierarchyAndTheFrameLoopBuildsIt) {
  GameObject* child = Element("Child", image->gameObject(), {0, 0}, {0, 0}, {10, 10});
  child->AddComponent<Image>()->color = {0, 0, 0, 1};
  GameObject* sibling = Element("Sibling", nullptr, {0, 0}, {0, 0}, {20, 20});
  sibling->AddComponent<Image>()->color = {1, 0, 0, 1};
  int built = 0;
  // Counts the builds made by the engine step; the test makes no build of its own, so one frame
  // must give exactly one.
  UiService::SetMeshListener([&](const UiMesh&) { ++built; });
  engine.Step(kFrame);
  EXPECT_EQ(built, 1);
  const auto& v = UiService::Mesh().Vertices();
  // Three images of six vertices each. Indices 0, 6 and 12 are therefore the first vertices of the
  // bar, its child and the sibling, in drawing order.
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(v[0].color, glm::u8vec4(255, 255, 255, 255)) << "the parent first";
  EXPECT_EQ(v[6].color, glm::u8vec4(0, 0, 0, 255)) << "then its child";
  EXPECT_EQ(v[12].color, glm::u8vec4(255, 0, 0, 255)) << "then the later sibling, on top";
}

TEST_F(MeshTest, TexturesComeFromTheRenderDevice) {
  NullRenderDevice device;
  RenderService::Get().SetDevice(&device);  // handed on to the UI
  RenderTargetHandle minimap = device.CreateRenderTarget(256, 256);
  RawImage* raw = Element("Minimap", nullptr, {1, 1}, {0, 0}, {128, 128})->AddComponent<RawImage>();
  raw->renderTarget = minimap;
  raw->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
  {
    // The capture spans two builds with the same missing sprite, so a second lookup that reported
    // again would make the count 2.
    LogCapture log;
    image->sprite = "icons/missing";
    UiService::BuildMeshNow();
    UiService::BuildMeshNow();
    EXPECT_EQ(log.Count("UI picture not found: icons/missing"), 1) << "reported once, then cached";
  }
  const UiMesh& mesh = UiService::Mesh();
  // The bar and the minimap use different textures, so they can't share a batch. The bar was
  // created first and is drawn first.
  ASSERT_EQ(mesh.Batches().size(), 2u);
  EXPECT_TRUE(mesh.Batches()[0].texture) << "the placeholder picture";
  EXPECT_EQ(mesh.Batches()[1].texture, device.RenderTargetTexture(minimap));
  // A batch's `first` is an index into the shared vertex array. The quad's first vertex carries
  // the x and y of uvRect, its minimum corner.
  const UiVertex& first = mesh.Vertices()[mesh.Batches()[1].first];
  EXPECT_EQ(first.uv, glm::vec2(0.25f, 0.25f));
  // The device is a local that dies with this test, while the service lives on, so the pointer is
  // cleared first.
  RenderService::Get().SetDevice(nullptr);
}

TEST_F(MeshTest, RoundRawImageDrawsTheInscribedEllipse) {
  NullRenderDevice device;
  RenderService::Get().SetDevice(&device);
  RenderTargetHandle picture = device.CreateRenderTarget(64, 64);
  RawImage* raw = Element("Map", nullptr, {0, 0}, {400, 300}, {200, 100})->AddComponent<RawImage>();
  raw->renderTarget = picture;
  raw->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the picture
  const TextureHandle tex = device.RenderTargetTexture(picture);
  // Rebuilds the mesh and copies out the vertices drawn with the picture's texture, which leaves
  // out the bar of SetUp. Being a copy, the result stays valid after later builds.
  auto vertices = [&] {
    UiService::BuildMeshNow();
    std::vector<UiVertex> out;
    const UiMesh& mesh = UiService::Mesh();
    for (const UiBatch& b : mesh.Batches())
      if (b.texture == tex)
        out.insert(out.end(), mesh.Vertices().begin() + b.first, mesh.Vertices().begin() + b.first + b.count);
    return out;
  };
  EXPECT_EQ(vertices().size(), 6u) << "a quad unless round";

  raw->round = true;
  const std::vector<UiVertex> fan = vertices();
  ASSERT_EQ(fan.size(), 3u * RawImage::kRoundSegments);
  const ScreenRect r = raw->GetComponent<RectTransform>()->GetScreenRect();
  const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2), radius(r.width / 2, r.height / 2);
  Extent e;
  float area = 0;
  for (size_t i = 0; i < fan.size(); ++i) {
    const UiVertex& v = fan[i];
    e.min = glm::min(e.min, v.position);
    e.max = glm::max(e.max, v.position);
    // Dividing by the radii (100, 50) turns the ellipse into a unit circle, so a length up to 1
    // means the vertex is inside or on the edge.
    EXPECT_LE(glm::length((v.position - centre) / radius), 1.0f + 1e-4f);
    // Position within the rectangle, 0 to 1 on both axes. The picture must not be distorted by the
    // round shape: the centre, at 0.5, has to show u = 0.5 + 0.5 × 0.5 = 0.75.
    const glm::vec2 along = (v.position - glm::vec2(r.x, r.y)) / glm::vec2(r.width, r.height);
    EXPECT_LT(glm::distance(v.uv, glm::vec2(0.5f + 0.5f * along.x, along.y)), 1e-4f);
    // The fan is a plain triangle list, so each third vertex completes a triangle. Half the
    // absolute cross product is its area, whichever way it winds.
    if (i % 3 == 2) {
      const glm::vec2 a = fan[i - 1].position - fan[i - 2].position, b = v.position - fan[i - 2].position;
      area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
  }
  // The shape must touch all four sides, which takes vertices at the ends of both axes.
  EXPECT_LT(glm::distance(e.min, glm::vec2(r.x, r.y)), 1e-3f);
  EXPECT_LT(glm::distance(e.max, glm::vec2(r.Right(), r.Bottom())), 1e-3f);
  // π × 100 × 50 is about 15708. A polygon inside the ellipse is always a little smaller; with
  // evenly spaced vertices it takes 26 segments to come within 1 %.
  const float ellipse = 3.14159265f * radius.x * radius.y;
  EXPECT_NEAR(area, ellipse, 0.01f * ellipse);
  RenderService::Get().SetDevice(nullptr);
}

class TextTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so without the font no test goes
    // on to measure glyphs.
    ASSERT_TRUE(Font::Default()->Valid()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    label = Element("Coins", nullptr, {0, 0}, {10, 10}, {300, 60})->AddComponent<Text>();
    label->fontSize = 20;
  }
  Text* label = nullptr;
};

TEST_F(TextTest, LayoutIsRebuiltOnlyWhenTextSizeOrRectChange) {
  label->set_text("1250");
  UiService::BuildMeshNow();
  EXPECT_EQ(label->LayoutBuildCount(), 1);
  EXPECT_EQ(UiService::Mesh().Vertices().size(), 4u * 6u);
  UiService::BuildMeshNow();
  label->GetComponent<RectTransform>()->anchoredPosition = {400, 300};  // moving keeps it
  UiService::BuildMeshNow();
  EXPECT_EQ(label->LayoutBuildCount(), 1);
  EXPECT_GE(ExtentOf(UiService::Mesh()).min.x, 400.0f);

  // The changes add up, since nothing is reset between them. Each is followed by two builds and
  // must raise the count by exactly one: the first build lays the text out again, the second
  // reuses it.
  const struct {
    const char* what;
    void (*change)(Text*);
  } changes[] = {
      {"text", [](Text* t) { t->set_text("1300"); }},
      {"font size", [](Text* t) { t->fontSize = 24; }},
      {"alignment", [](Text* t) { t->alignment = TextAnchor::MiddleCenter; }},
      {"rect size", [](Text* t) { t->GetComponent<RectTransform>()->sizeDelta = {320, 60}; }},
      {"screen scale", [](Text*) { UiService::SetScreenSize(1920, 1080); }},
  };
  int expected = 1;
  for (const auto& c : changes) {
    c.change(label);
    UiService::BuildMeshNow();
    UiService::BuildMeshNow();
    EXPECT_EQ(label->LayoutBuildCount(), ++expected) << c.what;
  }
  // The font size of 24 is still in force from the second change, and 1920 / 1280 gives the scale
  // of 1.5.
  EXPECT_EQ(label->Layout().PixelSize(), 36) << "24 units at 1.5 pixels per unit";
  EXPECT_EQ(label->PixelSize(), 36);
}

TEST_F(TextTest, NewlinesAndAlignment) {
  label->set_text("MISSION\nFAILED");
  label->alignment = TextAnchor::LowerRight;
  UiService::BuildMeshNow();
  EXPECT_EQ(label->Layout().LineCount(), 2);
  // 7 + 6 letters; the newline starts a line but draws no quad.
  EXPECT_EQ(UiService::Mesh().Vertices().size(), 13u * 6u);
  const Extent e = ExtentOf(UiService::Mesh());
  // The label covers x 10..310 and y 10..70. Half a pixel of slack is allowed at the right and
  // lower edges.
  EXPECT_LE(e.max.x, 310.5f);
  EXPECT_GT(e.max.x, 300.0f) << "right-aligned in x 10..310";
  EXPECT_LE(e.max.y, 70.5f);
  label->set_text("");
  UiService::BuildMeshNow();
  EXPECT_TRUE(UiService::Mesh().Empty());
}

}  // namespace
}  // namespace fw::ui::test
