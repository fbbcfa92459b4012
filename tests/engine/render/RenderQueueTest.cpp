/*
 * Checks what gets drawn and in which order, using counters and queue contents instead of pixels.
 * A FrameData carries cameras, meshes, particles, lights and the UI; the null device renders it
 * without a GPU and reports the result in its stats. Other tests drive RenderQueue directly,
 * calling BeginFrame before Build and passing mesh records indexed by mesh id. The UI tests follow
 * how quads merge into batches and how a quad over the whole screen hides the cameras and the UI
 * below it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderQueue.h"

namespace fw {
namespace {

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

CameraView CameraAt(glm::vec3 p) {
  CameraView c;
  c.view = CameraMath::ViewMatrix(p, glm::quat(1, 0, 0, 0));  // looking along +z
  return c;
}

// googletest makes a new fixture for each test, so the device's handles and the frame start fresh
// every time.
class NullDeviceTest : public ::testing::Test {
 protected:
  NullRenderDevice device_{1280, 720};
  FrameData frame_;
  MeshDraw Box(glm::vec3 p) {
    MeshDraw d;
    d.mesh = device_.BuiltinMesh(PrimitiveMesh::Box);
    d.model = At(p);
    return d;
  }
};

TEST_F(NullDeviceTest, CountsWhatEachCameraSees) {
  frame_.cameras.push_back(CameraAt({0, 0, -10}));
  frame_.meshes.push_back(Box({0, 0, 0}));      // seen
  frame_.meshes.push_back(Box({0, 0, -20}));    // behind the camera
  frame_.meshes.push_back(Box({500, 0, 0}));    // far to the side
  MeshDraw hidden = Box({1, 0, 0});
  hidden.layer = 5;
  frame_.meshes.push_back(hidden);              // layer outside the mask
  frame_.cameras[0].cullingMask = ~(1u << 5);
  MeshDraw destroyed = Box({0, 1, 0});
  // A handle the device never gave out. Such a mesh is left out of both counts: the three culled
  // meshes are the one behind, the one to the side and the one on the hidden layer.
  destroyed.mesh = MeshHandle{999};
  frame_.meshes.push_back(destroyed);           // unknown mesh: skipped silently

  ParticleBatch sparks;
  sparks.particles.resize(10);
  frame_.particles.push_back(sparks);
  frame_.particles.push_back(ParticleBatch{});  // empty: no draw

  device_.Render(frame_);
  const RenderStats& s = device_.Stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_EQ(s.meshDraws, 1);
  EXPECT_EQ(s.culledMeshes, 3);
  EXPECT_EQ(s.particleDraws, 1);
  EXPECT_EQ(s.particles, 10);
  EXPECT_EQ(s.drawCalls, 2);
  // A box has 12 triangles and each of the 10 particles is drawn as 2.
  EXPECT_EQ(s.triangles, 12 + 20);

  // A second camera (into a render target) that sees everything doubles the work.
  CameraView minimap = CameraAt({0, 50, 0});
  // Turning +z by 90 degrees about x gives -y, so this camera looks straight down from a height of
  // 50.
  minimap.view = CameraMath::ViewMatrix({0, 50, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  minimap.projection = ProjectionMode::Orthographic;
  // As half the view height, on a square target, 600 takes in the box at x = 500. The far clip of
  // 200 reaches well below the boxes.
  minimap.orthographicSize = 600.0f;
  minimap.farClip = 200.0f;
  minimap.target = device_.CreateRenderTarget(256, 256);
  frame_.cameras.push_back(minimap);
  device_.Render(frame_);
  // The count is 2 and not 3 because the stats start again with every Render.
  EXPECT_EQ(device_.Stats().cameras, 2);
  // The first camera still draws one box. The second has no mask set, so it also draws the box on
  // layer 5, which makes four; the unknown mesh is skipped again.
  EXPECT_EQ(device_.Stats().meshDraws, 1 + 4);
}

TEST_F(NullDeviceTest, UiBatchesMergeWhileTextureAndClipStay) {
  const TextureHandle icon = device_.CreateTexture(Image::Filled(4, 4, Color32(255)));
  UiMesh& ui = frame_.ui;
  ui.AddQuad({0, 0, 10, 10}, {255, 0, 0, 255});
  ui.AddQuad({20, 0, 10, 10}, {0, 255, 0, 255});  // same (white) texture: same batch
  ui.AddQuad({40, 0, 10, 10}, {255, 255, 255, 255}, icon);
  ui.SetClip({0, 0, 100, 100});
  ui.AddQuad({60, 0, 10, 10}, {255, 255, 255, 255}, icon);  // clip changed
  ui.AddQuad({70, 0, 10, 10}, {255, 255, 255, 255}, icon);
  ui.ClearClip();
  ui.AddQuad({80, 0, 0, 10}, {255, 255, 255, 255});  // zero width: nothing
  ui.AddQuad({90, 0, 10, 10}, {255, 255, 255, 255}, icon);  // clip changed back
  ui.AddQuad({100, 0, 10, 10}, {0, 0, 255, 255});           // untextured joins the icon batch
  // The batches are two plain quads, one icon quad, two clipped icon quads, and one icon quad with
  // a plain one. The zero-width quad adds no vertices and so does not split anything.
  ASSERT_EQ(ui.Batches().size(), 4u);
  // Each quad is 6 vertices, two triangles without an index buffer, so two quads make 12.
  EXPECT_EQ(ui.Batches()[0].count, 12u);
  EXPECT_EQ(ui.Batches()[2].count, 12u);
  EXPECT_TRUE(ui.Batches()[2].clipped);
  EXPECT_EQ(ui.Batches()[3].count, 12u);
  EXPECT_EQ(ui.Batches()[3].texture, icon);
  // A special u value marks the vertices of a plain quad, which is how it can share a batch with a
  // texture it must not show.
  EXPECT_EQ(ui.Vertices().back().uv.x, kUiUntexturedU) << "the plain quad ignores the icon";
  EXPECT_EQ(ui.Vertices()[ui.Batches()[3].first].uv, glm::vec2(0, 0)) << "the icon keeps its uvs";
  device_.Render(frame_);
  EXPECT_EQ(device_.Stats().uiDraws, 4);
  EXPECT_EQ(device_.Stats().drawCalls, 4) << "no camera: UI only";
}

// What covers the whole screen: only a plain opaque unclipped quad over all of it, and
// the last one counts.
TEST(UiMeshCover, OnlyAPlainOpaqueQuadOverTheWholeScreenCovers) {
  const TextureHandle picture{1};
  struct Case {
    const char* what;
    ScreenRect rect;
    glm::u8vec4 color;
    TextureHandle texture;
    bool clipped;
    bool covers;
  };
  // Each row differs from a covering quad in one respect. An alpha of 254 is already too low, and
  // a texture rules a quad out even with an opaque white colour.
  const Case cases[] = {
      {"plain opaque, exactly the screen", {0, 0, 1280, 720}, {20, 20, 30, 255}, {}, false, true},
      {"larger than the screen", {-10, -10, 1300, 740}, {20, 20, 30, 255}, {}, false, true},
      {"translucent", {0, 0, 1280, 720}, {0, 0, 0, 254}, {}, false, false},
      {"a picture (may be see-through)", {0, 0, 1280, 720}, {255, 255, 255, 255}, picture, false, false},
      {"one pixel short", {0, 0, 1279, 720}, {20, 20, 30, 255}, {}, false, false},
      {"moved down", {0, 1, 1280, 720}, {20, 20, 30, 255}, {}, false, false},
      {"clipped", {0, 0, 1280, 720}, {20, 20, 30, 255}, {}, true, false},
  };
  for (const Case& c : cases) {
    UiMesh mesh;
    mesh.SetScreen({1280, 720});
    // This quad puts 6 vertices in front of the candidate, so a cover starts at vertex 6. That
    // keeps it apart from 0, which means that nothing covers.
    mesh.AddQuad({10, 10, 50, 50}, {255, 0, 0, 255});
    if (c.clipped) mesh.SetClip({0, 0, 640, 720});
    mesh.AddQuad(c.rect, c.color, c.texture);
    mesh.ClearClip();
    mesh.AddQuad({100, 100, 50, 50}, {0, 255, 0, 255});
    EXPECT_EQ(mesh.CoversScreen({1280, 720}), c.covers) << c.what;
    EXPECT_EQ(mesh.CoverStart({1280, 720}), c.covers ? 6u : 0u) << c.what;
  }

  UiMesh mesh;
  // Added before the screen size is known, so it is not taken as a cover. Its 6 vertices still
  // count in the positions below.
  mesh.AddQuad({0, 0, 1280, 720}, {0, 0, 0, 255});
  EXPECT_FALSE(mesh.CoversScreen({1280, 720})) << "without the screen size nothing covers";
  mesh.SetScreen({1280, 720});
  mesh.AddQuad({0, 0, 1280, 720}, {0, 0, 0, 255});
  mesh.AddQuad({0, 0, 1280, 720}, {9, 9, 9, 255});
  // The three quads start at vertices 0, 6 and 12. Both later ones cover, and drawing can begin at
  // the last.
  EXPECT_EQ(mesh.CoverStart({1280, 720}), 12u) << "the last covering quad hides the one before";
  EXPECT_FALSE(mesh.CoversScreen({1920, 1080})) << "a bigger device screen is not covered";
  EXPECT_EQ(mesh.CoverStart({1920, 1080}), 0u) << "so the UI below the quad is drawn there";
  ASSERT_EQ(mesh.Batches().size(), 1u);
  // The cover depends on the size asked about: at 1920 x 1080 the whole batch of 18 vertices is
  // drawn, at 1280 x 720 only the last 18 - 12 = 6.
  EXPECT_EQ(mesh.Visible(mesh.Batches()[0], {1920, 1080}).count, 18u);
  EXPECT_EQ(mesh.Visible(mesh.Batches()[0], {1280, 720}).count, 6u);
  mesh.Clear();
  EXPECT_FALSE(mesh.CoversScreen({1280, 720}));
  EXPECT_EQ(mesh.CoverStart({1280, 720}), 0u);
}

// Under a covering quad the devices draw neither the screen cameras nor the UI before
// it; cameras drawing into pictures still run, since a picture may be shown above.
TEST_F(NullDeviceTest, ACoveredScreenSkipsItsCamerasAndTheUiBelow) {
  frame_.cameras.push_back(CameraAt({0, 0, -10}));
  frame_.meshes.push_back(Box({0, 0, 0}));
  CameraView preview = CameraAt({0, 0, -10});
  preview.target = device_.CreateRenderTarget(64, 64);
  frame_.cameras.push_back(preview);
  const TextureHandle icon = device_.CreateTexture(Image::Filled(4, 4, Color32(255)));
  UiMesh& ui = frame_.ui;
  ui.SetScreen({1280, 720});
  ui.AddQuad({0, 0, 100, 100}, {255, 255, 255, 255}, icon);  // below: hidden
  ui.AddQuad({0, 0, 50, 50}, {255, 0, 0, 255});              // below, in the icon's batch
  // Plain quads join the icon's batch, so the cover starts in the middle of it. The batch has to
  // be cut at that vertex and cannot be skipped as a whole.
  ui.AddQuad({0, 0, 1280, 720}, {10, 12, 16, 255});          // the cover, same batch
  ui.AddQuad({20, 20, 40, 40}, {0, 255, 0, 255});
  ui.AddQuad({0, 0, 100, 100}, {255, 255, 255, 255}, device_.RenderTargetTexture(preview.target));
  ASSERT_EQ(ui.Batches().size(), 2u);

  device_.Render(frame_);
  const RenderStats& s = device_.Stats();
  EXPECT_EQ(s.cameras, 1) << "only the picture camera";
  EXPECT_EQ(s.coveredCameras, 1);
  // The first batch is still drawn, from the cover onwards, followed by the batch with the
  // picture.
  EXPECT_EQ(s.uiDraws, 2);
  EXPECT_EQ(s.triangles, 12 + 2 + 2 + 2) << "the picture camera's box, then cover, green quad, picture";

  ui.Clear();
  // Leaves the lowest 20 rows open, so the screen camera has to be drawn again.
  ui.AddQuad({0, 0, 1280, 700}, {10, 12, 16, 255});
  device_.Render(frame_);
  EXPECT_EQ(device_.Stats().cameras, 2);
  EXPECT_EQ(device_.Stats().coveredCameras, 0);
}

TEST(RenderQueue, OpaqueGroupedByStateTransparentFarToNear) {
  NullRenderDevice device;
  FrameData frame;
  const CameraView camera = CameraAt({0, 0, -10});
  const MeshHandle box = device.BuiltinMesh(PrimitiveMesh::Box);
  const MeshHandle sphere = device.BuiltinMesh(PrimitiveMesh::Sphere);
  const TextureHandle wood = device.CreateTexture(Image::Filled(2, 2, Color32(255)));
  // Mixes two meshes with two texture states, so that neighbours in the frame mostly differ. All
  // four combinations occur, and in four unbroken runs they need only 3 changes.
  for (int i = 0; i < 8; ++i) {
    MeshDraw d;
    d.mesh = i % 2 ? box : sphere;
    d.texture = i % 3 ? wood : TextureHandle{};
    d.model = At({static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i)});
    frame.meshes.push_back(d);
  }
  // Given out of order on purpose. From the camera at z = -10 the depths are 12, 19 and 15, and
  // they must come out as 19, 15, 12 so that nearer glass blends over what lies behind it.
  for (float z : {2.0f, 9.0f, 5.0f}) {
    MeshDraw glass;
    glass.mesh = box;
    glass.transparent = true;
    glass.model = At({0, 1, z});
    frame.meshes.push_back(glass);
  }
  // Records are looked up by mesh id, so the vector has to reach the larger of the two ids.
  std::vector<MeshRecord> records(box.id > sphere.id ? box.id + 1 : sphere.id + 1);
  records[box.id] = MeshRecord{true, device.Bounds(box), 36};
  records[sphere.id] = MeshRecord{true, device.Bounds(sphere), 36};
  RenderQueue queue;
  // Prepares the data of the frame once; Build then fills the queues for one camera.
  queue.BeginFrame(frame);
  queue.Build(frame, camera, 16.0f / 9.0f, records);
  ASSERT_EQ(queue.Opaque().size(), 8u);
  ASSERT_EQ(queue.Transparent().size(), 3u);
  // Each (texture, mesh) pair forms one run: the number of state changes is minimal.
  int changes = 0;
  for (std::size_t i = 1; i < queue.Opaque().size(); ++i) {
    const MeshDraw& a = *queue.Opaque()[i - 1].draw;
    const MeshDraw& b = *queue.Opaque()[i].draw;
    if (a.texture != b.texture || a.mesh != b.mesh) ++changes;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_FLOAT_EQ(queue.Transparent()[0].depth, 19.0f);
  EXPECT_FLOAT_EQ(queue.Transparent()[1].depth, 15.0f);
  EXPECT_FLOAT_EQ(queue.Transparent()[2].depth, 12.0f);
}

TEST(RenderQueue, EqualDepthsKeepTheFramesOrder) {
  NullRenderDevice device;
  FrameData frame;
  for (float depth : {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, -2.0f}) {
    CameraView c = CameraAt({0, 0, -10});
    c.depth = depth;
    frame.cameras.push_back(c);
  }
  std::vector<const CameraView*> cameras;
  RenderQueue::SortCameras(frame, cameras);
  // Lowest depth first: camera 5 at -2, then 1 and 3 at 0, then 0, 2 and 4 at 1. Within a depth
  // the order of the frame is kept, so the sort has to be stable.
  const std::vector<int> cameraOrder = {5, 1, 3, 0, 2, 4};
  ASSERT_EQ(cameras.size(), cameraOrder.size());
  // The sorted list holds pointers into frame.cameras, so that vector must not grow while the list
  // is in use.
  for (std::size_t i = 0; i < cameras.size(); ++i) EXPECT_EQ(cameras[i], &frame.cameras[cameraOrder[i]]) << i;

  // Transparent meshes at the same distance draw in the frame's order.
  const MeshHandle box = device.BuiltinMesh(PrimitiveMesh::Box);
  for (float z : {4.0f, 4.0f, 8.0f, 4.0f, 8.0f}) {
    MeshDraw glass;
    glass.mesh = box;
    glass.transparent = true;
    glass.model = At({0, 0, z});
    frame.meshes.push_back(glass);
  }
  std::vector<MeshRecord> records(box.id + 1);
  records[box.id] = MeshRecord{true, device.Bounds(box), 36};
  RenderQueue queue;
  queue.BeginFrame(frame);
  queue.Build(frame, frame.cameras[0], 16.0f / 9.0f, records);
  // The two meshes at z = 8 are farther away and come first, as 2 and 4, followed by 0, 1 and 3 at
  // z = 4. An unstable order could make overlapping glass flicker between frames.
  const std::vector<int> meshOrder = {2, 4, 0, 1, 3};
  ASSERT_EQ(queue.Transparent().size(), meshOrder.size());
  for (std::size_t i = 0; i < meshOrder.size(); ++i) EXPECT_EQ(queue.Transparent()[i].draw, &frame.meshes[meshOrder[i]]) << i;
}

TEST(RenderQueue, EachMeshGetsItsNearestEightLights) {
  NullRenderDevice device;
  FrameData frame;
  const MeshHandle box = device.BuiltinMesh(PrimitiveMesh::Box);
  MeshDraw d;
  d.mesh = box;
  frame.meshes.push_back(d);
  // Twelve lights at x = 1 to 12, all with enough range to reach the box at the origin, so that
  // distance alone decides among them.
  for (int i = 0; i < 12; ++i) {
    PointLightData l;
    l.position = {static_cast<float>(i + 1), 0, 0};
    l.range = 20.0f;
    frame.lighting.pointLights.push_back(l);
  }
  frame.lighting.pointLights[0].enabled = false;  // nearest, but off
  PointLightData faraway;
  faraway.position = {100, 0, 0};
  // At x = 100 a range of 5 does not come near the box.
  faraway.range = 5.0f;
  frame.lighting.pointLights.push_back(faraway);

  std::vector<MeshRecord> records(box.id + 1);
  records[box.id] = MeshRecord{true, device.Bounds(box), 36};
  RenderQueue queue;
  queue.BeginFrame(frame);
  queue.Build(frame, CameraAt({0, 0, -10}), 1.0f, records);
  ASSERT_EQ(queue.Opaque().size(), 1u);
  const QueuedMesh& q = queue.Opaque()[0];
  ASSERT_EQ(q.lightCount, kMaxPointLights);
  for (int i = 0; i < q.lightCount; ++i) {
    // The mesh stores indices into the queue's own list of lights, not into the list in the frame.
    const float x = queue.Lights()[q.lights[i]]->position.x;
    // With the light at x = 1 switched off, the nearest eight are those at x = 2 to 9.
    EXPECT_GE(x, 2.0f);
    EXPECT_LE(x, 9.0f);
  }
}

}  // namespace
}  // namespace fw
