// Shrinking pictures to their largest shown size, and decoding them off the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/ImageScaler.h"

namespace fw {
namespace {

// Returns the encoded bytes as a string, the form in which the decode queue is handed its input
// below.
std::string PngOf(const Image& image) {
  const std::vector<std::uint8_t> bytes = ImageCodec::EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

// Polls a job from this thread, as a frame would; false after 5 s.
bool WaitDone(const ImageDecodeJob& job) {
  // The deadline turns a job that never finishes into a failed check instead of a hanging test
  // run. The steady clock is not affected by changes to the system time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!job.IsDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return job.IsDone();
}

TEST(ImageScalerTest, EachSideIsBoundedOnItsOwnAndNeverEnlarged) {
  struct Case {
    int w, h;
    glm::ivec2 max, expected;
  };
  // The proportions are not kept: 2048 x 2048 under 1638 x 203 becomes exactly that. A bound of
  // zero or less leaves its side alone, so 400 x 300 under {0, 100} gives 400 x 100.
  const Case cases[] = {
      {2048, 2048, {1638, 203}, {1638, 203}}, {2048, 2048, {2340, 1170}, {2048, 1170}},
      {100, 50, {338, 338}, {100, 50}},       {400, 300, {0, 100}, {400, 100}},
      {400, 300, {-1, -1}, {400, 300}},       {1, 1, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageScaler::FitSize(c.w, c.h, c.max), c.expected) << c.w << "x" << c.h;
    const Image shrunk = ImageScaler::Shrink(Image::Filled(c.w, c.h, {9, 8, 7, 255}), c.max);
    EXPECT_EQ(glm::ivec2(shrunk.width, shrunk.height), c.expected);
    EXPECT_EQ(shrunk.pixels.size(), static_cast<std::size_t>(c.expected.x * c.expected.y * 4));
  }
}

TEST(ImageScalerTest, NewPixelsAverageWhatTheyCoverWeightedByAlpha) {
  Image image = Image::Filled(4, 2, {0, 0, 0, 0});
  image.Set(0, 0, {200, 0, 0, 255});  // left 2 x 2: one red, one blue, two clear
  image.Set(1, 1, {0, 0, 100, 255});
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) image.Set(x, y, {10, 20, 30, 255});  // right 2 x 2: solid
  const Image out = ImageScaler::Shrink(image, {2, 1});
  ASSERT_EQ(out.width, 2);
  // Two of the four pixels are opaque, so the alpha is 510 / 4 = 127.5, rounded to 128. The colour
  // is averaged over those two alone: red 200 / 2 = 100 and blue 100 / 2 = 50.
  EXPECT_EQ(out.At(0, 0), Color32(100, 0, 50, 128)) << "clear pixels thin the alpha, not the colour";
  EXPECT_EQ(out.At(1, 0), Color32(10, 20, 30, 255));
}

TEST(ImageDecodeQueueTest, DecodesAndShrinksOffTheCallingThread) {
  int width = 0, height = 0;
  std::string error;
  const std::string png = PngOf(Image::Filled(300, 120, {0, 200, 0, 255}));
  ASSERT_TRUE(ImageCodec::ReadSize(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), width,
                                   height, error));
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 120);
  // Has a correct PNG signature with plain text behind it, so it passes for a PNG at first and
  // fails only when its header is read.
  const std::string junk = "\x89PNG\r\n\x1a\nnot really";
  EXPECT_FALSE(ImageCodec::ReadSize(std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), width,
                                    height, error));

  // Held: the job waits, and one dropped while waiting is skipped.
  struct Release {
    ~Release() { ImageDecodeQueue::Hold(false); }
  } release;  // also when an assertion ends the test early
  // Held before anything is queued, so no job can finish between the Decode calls and the checks
  // on Pending and IsDone.
  ImageDecodeQueue::Hold(true);
  // Bounds the width at 100 and, through the zero, leaves the height free, so 300 x 120 comes out
  // as 100 x 120.
  std::shared_ptr<ImageDecodeJob> good = ImageDecodeQueue::Decode(png, ImageLimits::Downloaded(), {100, 0});
  std::shared_ptr<ImageDecodeJob> bad = ImageDecodeQueue::Decode(junk, ImageLimits::Downloaded());
  // Drops the only handle at once. The job still counts as pending while the queue is held, which
  // makes four.
  ImageDecodeQueue::Decode(png, ImageLimits::Downloaded()).reset();
  // The picture is 300 wide, over this limit of 200, so the job ends with an error instead of an
  // image.
  std::shared_ptr<ImageDecodeJob> tooLarge = ImageDecodeQueue::Decode(png, ImageLimits{200, 200});
  EXPECT_EQ(ImageDecodeQueue::Pending(), 4);
  EXPECT_FALSE(good->IsDone());
  EXPECT_TRUE(good->TakeImage().Empty()) << "nothing to take before it is done";
  ImageDecodeQueue::Hold(false);

  ASSERT_TRUE(WaitDone(*good) && WaitDone(*bad) && WaitDone(*tooLarge));
  EXPECT_TRUE(good->Succeeded());
  const Image image = good->TakeImage();
  EXPECT_EQ(image.width, 100);
  EXPECT_EQ(image.height, 120);
  EXPECT_EQ(image.At(50, 60), Color32(0, 200, 0, 255));
  EXPECT_FALSE(bad->Succeeded());
  EXPECT_FALSE(bad->Error().empty());
  EXPECT_NE(tooLarge->Error().find("larger than the limit"), std::string::npos) << tooLarge->Error();
  // The dropped job must have left the queue as well, although nobody could wait for it.
  EXPECT_EQ(ImageDecodeQueue::Pending(), 0);
}

}  // namespace
}  // namespace fw
