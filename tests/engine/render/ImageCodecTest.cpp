#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/NullRenderDevice.h"

namespace fw {
namespace {

std::vector<std::uint8_t> PngOf(int w, int h, Color32 c = Color32(10, 20, 30, 255)) {
  return ImageCodec::EncodePng(Image::Filled(w, h, c));
}

TEST(ImageCodec, DecodesPngPixelsTopRowFirst) {
  Image src = Image::Filled(3, 2, Color32(0, 0, 255, 255));
  src.Set(0, 0, Color32(255, 0, 0, 255));
  src.Set(2, 1, Color32(0, 255, 0, 128));
  Image out;
  std::string error;
  ASSERT_TRUE(ImageCodec::Decode(ImageCodec::EncodePng(src), out, error)) << error;
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.At(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(out.At(2, 1), Color32(0, 255, 0, 128));
  EXPECT_EQ(out.At(1, 0), Color32(0, 0, 255, 255));
}

TEST(ImageCodec, SizeLimits) {
  struct Case {
    int w, h;
    ImageLimits limits;
    bool ok;
  };
  const Case cases[] = {
      {2048, 1, ImageLimits::Downloaded(), true},
      {1, 2048, ImageLimits::Downloaded(), true},
      {2049, 1, ImageLimits::Downloaded(), false},
      {1, 2049, ImageLimits::Downloaded(), false},
      {2049, 1, ImageLimits::Asset(), true},
      {64, 32, ImageLimits{64, 31}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Image out = Image::Filled(1, 1, Color32(7));
    std::string error;
    EXPECT_EQ(ImageCodec::Decode(PngOf(c.w, c.h), out, error, c.limits), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out.width, c.w);
      EXPECT_EQ(out.height, c.h);
    } else {
      EXPECT_NE(error.find(std::to_string(c.w) + "x" + std::to_string(c.h)), std::string::npos) << error;
      EXPECT_NE(error.find("limit"), std::string::npos) << error;
      EXPECT_EQ(out.width, 1) << "a rejected picture leaves the output untouched";
    }
  }
}

TEST(ImageCodec, BrokenBytesAreRejectedWithAMessage) {
  std::vector<std::uint8_t> png = PngOf(16, 16);
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<std::uint8_t> badBody = png;
  for (std::size_t i = 40; i < badBody.size() - 12; ++i) badBody[i] ^= 0x5A;
  const std::vector<std::uint8_t> headerOnly(png.begin(), png.begin() + 8);
  const std::vector<std::uint8_t> jpegMagic = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "neither PNG nor JPEG"},
      {"gif", gif, "neither PNG nor JPEG"},
      {"png signature only", headerOnly, "broken"},
      {"truncated png", truncated, "broken"},
      {"corrupt png body", badBody, "broken"},
      {"jpeg header only", jpegMagic, "broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes, out, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(out.Empty());
  }
}

TEST(ImageCodec, MissingOrBrokenFileGivesPlaceholderAndLogsThePath) {
  LogCapture log;
  Log::SetTerminal(false);
  NullRenderDevice device;
  const std::string path = std::string(FW_BINARY_DIR) + "/no-such-picture.png";
  const TextureHandle missing = device.LoadTexture(path);
  EXPECT_TRUE(missing);
  EXPECT_EQ(device.TextureSize(missing), glm::ivec2(8, 8));
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));

  const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const TextureHandle broken = device.LoadTextureFromMemory(junk, "promo/banner.png");
  EXPECT_EQ(device.TextureSize(broken), glm::ivec2(8, 8));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "promo/banner.png"));
  Log::SetTerminal(true);
}

TEST(Image, BlankAndFlip) {
  Image img = Image::Filled(4, 3, Color32(1, 2, 3, 4));
  EXPECT_TRUE(img.IsBlank());
  img.Set(3, 0, Color32(9, 9, 9, 9));
  EXPECT_FALSE(img.IsBlank());
  img.FlipRows();
  EXPECT_EQ(img.At(3, 2), Color32(9, 9, 9, 9));
  EXPECT_EQ(img.At(3, 0), Color32(1, 2, 3, 4));
  EXPECT_EQ(img.At(7, 7), Color32(0)) << "out of range reads are transparent black";
}

}  // namespace
}  // namespace fw
