// The UI's pictures across scene loads: once the new scene has run its first frame,
// the pictures no Image or RawImage of the running scenes (or of a loaded prefab)
// names are destroyed on the device; those still named keep their handles.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/UiService.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::ui::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void WritePicture(const fw::test::SceneFiles& files, const std::string& relative) {
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(fw::Image::Filled(4, 4, {200, 100, 50, 255}));
  std::ofstream(files.Root() + "/" + relative, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// An object with an Image of `sprite` (shown or not) or a RawImage of `texture`.
std::string Picture(const char* name, const char* type, const char* field, const char* path, bool active = true) {
  return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform"}, {"type": ")" + type + R"(", "fields": {")" + field +
         R"(": ")" + path + R"("}}]})";
}

std::string CanvasWith(const std::vector<std::string>& children) {
  std::string list;
  for (const auto& c : children) list += (list.empty() ? "" : ", ") + c;
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + list + "]}]}";
}

TEST(UiPicturesAcrossScenesTest, PicturesNoLiveElementNamesGoAfterTheNextScenesFirstFrame) {
  Log::SetTerminal(false);
  Engine engine;
  fw::test::SceneFiles files;
  for (const char* p : {"pics/splash.png", "pics/frame.png", "pics/hidden.png", "pics/marker.png", "pics/raw.png"}) {
    files.Write(p, "");  // makes the folder
    WritePicture(files, p);
  }
  files.Write("prefabs/marker.json",
              R"({"object": {"name": "Marker", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "pics/marker.png"}}]}})");
  files.Write("scenes/splash.json", CanvasWith({Picture("Back", "Image", "sprite", "pics/splash.png"),
                                                Picture("Frame", "Image", "sprite", "pics/frame.png"),
                                                Picture("Raw", "RawImage", "texture", "pics/raw.png")}));
  files.Write("scenes/menu.json", CanvasWith({Picture("Frame", "Image", "sprite", "pics/frame.png"),
                                              Picture("Popup", "Image", "sprite", "pics/hidden.png", false),
                                              Picture("Raw", "RawImage", "texture", "pics/raw.png", false)}));
  files.Build({"scenes/splash.json", "scenes/menu.json"});

  NullRenderDevice device;
  UiService& ui = UiService::Get();
  ui.SetOverlayDevice(&device);
  UiResources& pictures = ui.Resources();
  engine.LoadSceneNow(0);
  engine.Step(kFrame);
  engine.Service<PrefabStore>().Get("prefabs/marker.json");
  struct Loaded {
    const char* path;
    bool kept;  // after the menu's first frame
    TextureHandle handle;
  };
  std::vector<Loaded> loaded = {
      {"pics/splash.png", false, {}},  // only the splash screen named it
      {"pics/frame.png", true, {}},    // both scenes name it
      {"pics/hidden.png", true, {}},   // named by the menu's hidden pop-up (loaded early here)
      {"pics/marker.png", true, {}},   // a loaded prefab names it
      {"pics/raw.png", true, {}},      // a RawImage of the menu names it
  };
  for (Loaded& l : loaded) {
    l.handle = pictures.Texture(l.path);
    ASSERT_TRUE(l.handle) << l.path;
    ASSERT_EQ(device.TextureSize(l.handle), glm::ivec2(4, 4)) << l.path;
  }

  SceneManager::LoadScene(1);
  engine.Step(kFrame);  // the load
  EXPECT_EQ(device.TextureSize(loaded[0].handle), glm::ivec2(4, 4)) << "gone before the menu ran";
  engine.Step(kFrame);  // the menu's first frame
  for (const Loaded& l : loaded) {
    SCOPED_TRACE(l.path);
    EXPECT_EQ(device.TextureSize(l.handle) == glm::ivec2(4, 4), l.kept);
    if (l.kept) {
      EXPECT_EQ(pictures.Texture(l.path), l.handle) << "loaded again instead of kept";
    }
  }
  EXPECT_EQ(pictures.TextureCount(), 4u);
  // A dropped picture loads again when something asks for it.
  const TextureHandle again = pictures.Texture("pics/splash.png");
  EXPECT_EQ(device.TextureSize(again), glm::ivec2(4, 4));
  ui.SetOverlayDevice(nullptr);
}

}  // namespace
}  // namespace fw::ui::test
