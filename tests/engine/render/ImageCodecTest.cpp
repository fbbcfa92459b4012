/*
 * Feeds PNG and JPEG bytes to the picture decoder and checks the pixels, the error text and that a
 * refused picture does not touch the output. Good input comes from the codec's own encoder, from
 * stb_image_write or from chunks put together by hand; bad input is cut, altered or given false
 * sizes. The hand-made files rest on Append32 and Crc32, which keep the chunk framing valid so
 * that only the intended defect is left. The later tests check the placeholder a device returns
 * for an unreadable picture, and the basic operations of Image.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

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
  // The two marked pixels sit in opposite corners, so a decoder that flipped rows or mirrored
  // columns would put them elsewhere. The alpha of 128 shows that transparency survives too.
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

// Pins the limits at their edges: 2048 is accepted for a downloaded picture and 2049 is not, on
// either side, while an asset may be larger. With a limit of 64 x 31, a 64 x 32 picture fails on
// its height alone.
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
    // Starts as a 1 x 1 picture, so a decoder that writes its output before checking the size is
    // caught by the width check below.
    Image out = Image::Filled(1, 1, Color32(7));
    std::string error;
    EXPECT_EQ(ImageCodec::Decode(PngOf(c.w, c.h), out, error, c.limits), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out.width, c.w);
      EXPECT_EQ(out.height, c.h);
    } else {
      // The message has to give the picture's real size, such as 2049x1, so that a reader of the
      // log can see by how much it is over.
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
  // Byte 40 lies behind the 8-byte signature and the 25-byte IHDR chunk, so the size can still be
  // read. The last 12 bytes, the length of an empty IEND chunk, are also kept, which leaves the
  // damage in the pixel data.
  for (std::size_t i = 40; i < badBody.size() - 12; ++i) badBody[i] ^= 0x5A;
  const std::vector<std::uint8_t> headerOnly(png.begin(), png.begin() + 8);
  const std::vector<std::uint8_t> jpegMagic = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  // Begins like a real GIF, so it must be refused as an unsupported format and not reported as
  // broken.
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  // The expected texts separate three outcomes: no bytes at all, bytes with neither signature, and
  // a known signature followed by data that cannot be decoded.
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

// Writes the highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Computes the CRC that ends each PNG chunk, bit by bit and without a table. It runs over the
// chunk's type and data but not over its length, so callers must pass exactly those bytes.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for set bits, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG signature and a well-formed IHDR chunk (valid CRC) claiming w × h RGBA pixels,
// followed by a token IDAT: what a hostile server sends to make a decoder allocate.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The type letters go into the same buffer as the data because the CRC covers both. The length
  // written below is 13, two 4-byte sizes and 5 single bytes, and leaves the letters out.
  std::vector<std::uint8_t> ihdr = {'I', 'H', 'D', 'R'};
  Append32(ihdr, w);
  Append32(ihdr, h);
  for (std::uint8_t b : {8, 6, 0, 0, 0}) ihdr.push_back(b);  // 8-bit RGBA, not interlaced
  Append32(out, 13);
  out.insert(out.end(), ihdr.begin(), ihdr.end());
  Append32(out, Crc32(ihdr.data(), ihdr.size()));
  const std::uint8_t idat[] = {'I', 'D', 'A', 'T', 0x78, 0x9C, 0x03, 0x00};
  // Counts only the four data bytes after the type letters, whereas the CRC below covers all
  // eight.
  Append32(out, 4);
  out.insert(out.end(), idat, idat + 8);
  Append32(out, Crc32(idat, 8));
  return out;
}

std::vector<std::uint8_t> ItxtClaiming2Gb() {
  std::vector<std::uint8_t> png = PngHeaderClaiming(5, 5);
  // Keeps 8 bytes of signature and 25 of IHDR (4 length, 4 type, 13 data, 4 CRC), which drops the
  // IDAT chunk.
  png.resize(33);  // signature and IHDR
  // The first four bytes are the length 0x7E00000C, about 2.1 billion and still positive as a
  // signed 32-bit number, while only nine bytes of data follow the type.
  const std::uint8_t rest[] = {0x7E, 0x00, 0x00, 0x0C, 'i', 'T', 'X', 't', 0xFF, 0, 0, 0, 'A', 'd', 'o', 'b', 'e'};
  png.insert(png.end(), rest, rest + sizeof rest);
  return png;
}

// Encodes a picture in which every pixel is the same: the first channel is 200 and the others are
// 40. With one channel each byte is therefore 200, and with two the 40 is the alpha.
std::vector<std::uint8_t> StbEncoded(bool jpeg, int w, int h, int channels) {
  std::vector<std::uint8_t> src(static_cast<std::size_t>(w) * h * channels);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i % channels == 0 ? 200 : 40);
  std::vector<std::uint8_t> out;
  // The encoder may deliver its output in several pieces, so each call adds to the end. The lambda
  // captures nothing, as it has to convert to a plain function pointer, and gets the vector
  // through ctx.
  auto append = [](void* ctx, void* data, int size) {
    auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
    o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  if (jpeg) stbi_write_jpg_to_func(append, &out, w, h, channels, src.data(), 95);
  else stbi_write_png_to_func(append, &out, w, h, channels, src.data(), w * channels);
  return out;
}

// The declared length is passed apart from the data, so the two can be made to differ. The type
// must have four characters, and the CRC is taken over the type and the bytes really written.
void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                 std::uint32_t declaredLength) {
  Append32(png, declaredLength);
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Append32(png, Crc32(body.data(), body.size()));
}

// A 2 × 1 palette picture (red, then green at half transparency through tRNS) whose
// pixels are a stored (uncompressed) zlib block, and a text chunk before them.
std::vector<std::uint8_t> PalettePng() {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> ihdr;
  Append32(ihdr, 2);
  Append32(ihdr, 1);
  // Bit depth 8 and colour type 3: each pixel is one byte that indexes the palette in PLTE, with
  // its alpha at the same index in tRNS.
  for (std::uint8_t b : {8, 3, 0, 0, 0}) ihdr.push_back(b);
  AppendChunk(png, "IHDR", ihdr, 13);
  AppendChunk(png, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}, 10);
  AppendChunk(png, "PLTE", {255, 0, 0, 0, 255, 0}, 6);
  AppendChunk(png, "tRNS", {255, 128}, 2);
  const std::vector<std::uint8_t> raw = {0, 0, 1};  // filter 0, indices 0 and 1
  // After the zlib header, a stored block gives its length, 3, low byte first, and then the
  // complement of that length.
  std::vector<std::uint8_t> z = {0x78, 0x01, 0x01, 3, 0, 0xFC, 0xFF};
  z.insert(z.end(), raw.begin(), raw.end());
  std::uint32_t a = 1, b = 0;
  // This is the Adler-32 checksum zlib puts after the data. a must be updated before b: for 0, 0,
  // 1 the pairs (a, b) go (1, 1), (1, 2), (2, 4), so 0x00040002 is written.
  for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  Append32(z, (b << 16) | a);
  AppendChunk(png, "IDAT", z, static_cast<std::uint32_t>(z.size()));
  AppendChunk(png, "IEND", {}, 0);
  return png;
}

TEST(ImageCodec, PaletteTransparencyIsKeptAndTextChunksSkipped) {
  Image out;
  std::string error;
  ASSERT_TRUE(ImageCodec::Decode(PalettePng(), out, error)) << error;
  ASSERT_EQ(out.width, 2);
  EXPECT_EQ(out.At(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(out.At(1, 0), Color32(0, 255, 0, 128));
}

TEST(ImageCodec, EveryLayoutDecodesToRgba) {
  struct Case {
    const char* name;
    bool jpeg;
    int channels;
    Color32 expected;  // first pixel; JPEG within a small tolerance
  };
  const Case cases[] = {
      {"png grey", false, 1, Color32(200, 200, 200, 255)},
      {"png grey+alpha", false, 2, Color32(200, 200, 200, 40)},
      {"png rgb", false, 3, Color32(200, 40, 40, 255)},
      {"png rgba", false, 4, Color32(200, 40, 40, 40)},
      {"jpeg grey", true, 1, Color32(200, 200, 200, 255)},
      {"jpeg rgb", true, 3, Color32(200, 40, 40, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    std::string error;
    // 17 x 9 is not a multiple of the 8 x 8 blocks of JPEG, so the picture ends inside a block.
    ASSERT_TRUE(ImageCodec::Decode(StbEncoded(c.jpeg, 17, 9, c.channels), out, error)) << error;
    ASSERT_EQ(out.width, 17);
    ASSERT_EQ(out.height, 9);
    ASSERT_EQ(out.pixels.size(), 17u * 9u * 4u);
    // Reads the last pixel, which has the same colour as the first. A wrong row length or channel
    // count would show here.
    const Color32 got = out.At(16, 8);
    // PNG is lossless and must match exactly; JPEG may be off by up to 6 per channel.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.expected[k], c.jpeg ? 6 : 0) << "channel " << k;
  }
}

TEST(ImageCodec, HostilePicturesAreRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  // The texts show which check refused the picture. Sizes over the limit are named, and with no
  // limits passed 2049 is already too wide; a width of 2^31 - 1 or a height of 0 counts as broken
  // data. The 64 x 64 picture passes the size check and fails for lack of pixels.
  const Case cases[] = {
      // A JPEG whose Huffman table counts add up to far more codes than a table holds.
      {"10-byte jpeg", {0xFF, 0xD8, 0xFF, 0xC4, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, "JPEG data is broken"},
      {"png claiming 60000x60000", PngHeaderClaiming(60000, 60000), "60000x60000 pixels, larger than the limit"},
      {"png claiming 2049x1", PngHeaderClaiming(2049, 1), "2049x1 pixels, larger than the limit"},
      {"png claiming 2^31 wide", PngHeaderClaiming(0x7FFFFFFFu, 1), "PNG data is broken"},
      {"png with a 0 height", PngHeaderClaiming(16, 0), "PNG data is broken"},
      {"png within limits but no pixel data", PngHeaderClaiming(64, 64), "PNG data is broken"},
      // 85 bytes: a text chunk declaring 2 GB, cut short. Found by fuzz_picture.
      {"png text chunk claiming 2 GB", ItxtClaiming2Gb(), "PNG data is broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out = Image::Filled(1, 1, Color32(7));
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes, out, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(out.width, 1) << "a refused picture leaves the output untouched";
  }
}

TEST(ImageCodec, MissingOrBrokenFileGivesPlaceholderAndLogsThePath) {
  LogCapture log;
  // Keeps the expected errors off the terminal. The setting is global and is switched back on at
  // the end, so this test uses only EXPECT checks, which do not return early.
  Log::SetTerminal(false);
  NullRenderDevice device;
  const std::string path = std::string(FW_BINARY_DIR) + "/no-such-picture.png";
  const TextureHandle missing = device.LoadTexture(path);
  EXPECT_TRUE(missing);
  EXPECT_EQ(device.TextureSize(missing), glm::ivec2(8, 8));
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));

  const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  // The second argument is no path to open here: the bytes come from memory and the name serves to
  // identify them in the log.
  const TextureHandle broken = device.LoadTextureFromMemory(junk, "promo/banner.png");
  EXPECT_EQ(device.TextureSize(broken), glm::ivec2(8, 8));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "promo/banner.png"));
  Log::SetTerminal(true);
}

TEST(Image, BlankAndFlip) {
  Image img = Image::Filled(4, 3, Color32(1, 2, 3, 4));
  // Blank means that all pixels are equal, whatever their colour, so one different pixel is enough
  // to end it.
  EXPECT_TRUE(img.IsBlank());
  img.Set(3, 0, Color32(9, 9, 9, 9));
  EXPECT_FALSE(img.IsBlank());
  img.FlipRows();
  // With three rows, row 0 and row 2 change places and row 1 stays.
  EXPECT_EQ(img.At(3, 2), Color32(9, 9, 9, 9));
  EXPECT_EQ(img.At(3, 0), Color32(1, 2, 3, 4));
  EXPECT_EQ(img.At(7, 7), Color32(0)) << "out of range reads are transparent black";
}

}  // namespace
}  // namespace fw
