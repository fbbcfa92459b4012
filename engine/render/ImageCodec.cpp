/*
 * Turns PNG or JPEG bytes into RGBA pictures, reads just their size, and writes pictures as PNG.
 * Decoding picks a format by the leading bytes, then runs three phases: read the header, set up
 * RGBA output, read the rows. The size limits are checked after the first phase, before the pixel
 * buffer is allocated. A reader object per decode carries the library state, the jump target and
 * the error message between the phases and the C callbacks, and releases the library state when it
 * goes out of scope.
 */
#include "engine/render/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

// libpng and libjpeg-turbo read pictures: both are hardened and fuzzed upstream, and
// both tell the size before any pixel memory exists. stb_image_write only writes.
#include <jpeglib.h>
#include <png.h>
#include <stb_image_write.h>

#include "engine/core/AssetFile.h"

// Sections: format sniffing · PNG reading · JPEG reading · public members.
//
// Both C libraries report errors by longjmp. Each phase below that calls them is a
// function holding only trivially destructible locals, with its own setjmp; C++
// objects (the pixel buffer, strings) live in the caller, so a jump never skips a
// destructor.

namespace fw {
namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

// Matches the start-of-image marker FF D8 and the FF that opens the next marker. The fourth byte
// differs between kinds of JPEG, so it is not tested.
bool IsJpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Receives the encoder's output; `context` is the vector that EncodePng passes in. Appending keeps
// the data whole however many calls deliver it.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

std::string TooLarge(std::uint64_t w, std::uint64_t h, const ImageLimits& limits) {
  return "picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than the limit of " +
         std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
}

// Largest ancillary chunk (text, colour profile) libpng keeps, decompressed.
constexpr png_alloc_size_t kPngChunkMax = 1u << 20;
// Progressive JPEGs may repeat scans without end; real ones have about ten.
constexpr int kJpegMaxScans = 200;
// Working memory libjpeg may take beyond the output rows.
constexpr long kJpegMaxMemory = 64L << 20;

// ---------------------------------------------------------------------------
// PNG reading.

struct PngReader {
  // The callbacks get this object back through libpng's error and I/O pointers. It lives in the
  // caller of the phases, so after a jump its message can still be read and its destructor still
  // runs.
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  char message[160] = {};
  // Usable only while the function that called setjmp is still running, so each phase sets it
  // anew.
  std::jmp_buf jump;

  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng requires that its error handler never returns. The text is kept first, cut to 159
// characters if longer, then the jump makes the running phase return -1.
void PngError(png_structp png, png_const_charp text) {
  auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", text ? text : "unknown error");
  std::longjmp(r->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  // `pos` never passes `size`, so the subtraction cannot wrap. With 100 bytes, `pos` at 90 and 20
  // wanted, 10 < 20 ends the decode; png_error does not return, so the copy below is not reached.
  if (r->size - r->pos < length) png_error(png, "the data ends early (truncated file)");
  std::memcpy(out, r->data + r->pos, length);
  r->pos += length;
}

// Reads the chunks before the pixels. 0 and the size, or -1 (message set). Nothing
// as large as the picture is allocated yet.
int PngBegin(PngReader& r, png_uint_32& w, png_uint_32& h) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngError, PngWarning);
  if (!r.png) return std::snprintf(r.message, sizeof r.message, "out of memory"), -1;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return std::snprintf(r.message, sizeof r.message, "out of memory"), -1;
  // A later libpng error resumes here with a nonzero value. Both structures are already stored in
  // the reader, so its destructor frees them.
  if (setjmp(r.jump)) return -1;
  png_set_chunk_malloc_max(r.png, kPngChunkMax);
  // Only IHDR, PLTE, tRNS, IDAT and IEND matter here. Every other chunk is skipped
  // unread as libpng skips unknown ones, in small pieces: libpng 1.6.39 takes a
  // buffer of a text chunk's declared length (2 GB for an 85-byte file) before
  // reading it, whatever the chunk limit above says.
  static const png_byte kIgnored[] = {
      'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'e', 'X', 'I', 'f', '\0', 'g', 'A', 'M', 'A', '\0',
      'h', 'I', 'S', 'T', '\0', 'i', 'C', 'C', 'P', '\0', 'i', 'T', 'X', 't', '\0', 'o', 'F', 'F', 's', '\0',
      'p', 'C', 'A', 'L', '\0', 'p', 'H', 'Y', 's', '\0', 's', 'B', 'I', 'T', '\0', 's', 'C', 'A', 'L', '\0',
      's', 'P', 'L', 'T', '\0', 's', 'R', 'G', 'B', '\0', 't', 'E', 'X', 't', '\0', 't', 'I', 'M', 'E', '\0',
      'z', 'T', 'X', 't', '\0'};
  // Each entry is four name bytes and a zero, so the 85 bytes make 17 names. This must come before
  // png_read_info, which already parses the chunks ahead of the pixels.
  png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kIgnored, sizeof kIgnored / 5);
  // Without a list, the call sets the default for chunks libpng does not know: they are dropped
  // too.
  png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_read_fn(r.png, &r, PngRead);
  png_read_info(r.png, r.info);
  w = png_get_image_width(r.png, r.info);
  h = png_get_image_height(r.png, r.info);
  return 0;
}

// Sets up the RGBA8 output. 0, or -1.
int PngSetup(PngReader& r, png_uint_32 w) {
  if (setjmp(r.jump)) return -1;
  const int color = png_get_color_type(r.png, r.info);
  png_set_expand(r.png);  // palette and low-bit grey to 8 bits, transparency to alpha
  // Keeps the high byte of 16-bit channels: 0xABCD becomes 0xAB.
  png_set_strip_16(r.png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is there already
  // All conversions must be requested before png_read_update_info, which settles the final row
  // layout.
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  // PngRows places rows w * 4 bytes apart, so a longer row would overrun its place in the buffer.
  // A picture 100 pixels wide must report 400 bytes.
  if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(w) * 4)
    return std::snprintf(r.message, sizeof r.message, "unexpected row layout"), -1;
  return 0;
}

// Reads every pass of every row into `pixels` (w × h × 4 bytes). 0, or -1.
int PngRows(PngReader& r, std::uint8_t* pixels, png_uint_32 w, png_uint_32 h) {
  if (setjmp(r.jump)) return -1;
  // An interlaced PNG takes 7 passes, any other 1. Every pass goes over the same rows, since each
  // adds pixels to what the earlier ones left there.
  const int passes = png_set_interlace_handling(r.png);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(r.png, pixels + static_cast<std::size_t>(y) * w * 4, nullptr);
  // Reads on to the IEND chunk. An error here fails the decode even though all rows are filled.
  png_read_end(r.png, nullptr);
  return 0;
}

// `out` is assigned only after the last phase succeeds, so a failed decode leaves it as it was.
bool DecodePng(std::span<const std::uint8_t> bytes, Image& out, std::string& error, const ImageLimits& limits) {
  PngReader r;
  r.data = bytes.data();
  r.size = bytes.size();
  png_uint_32 w = 0, h = 0;
  if (PngBegin(r, w, h) != 0) return error = std::string("PNG data is broken (") + r.message + ")", false;
  if (w == 0 || h == 0) return error = "picture has no pixels", false;
  if (w > static_cast<png_uint_32>(limits.maxWidth) || h > static_cast<png_uint_32>(limits.maxHeight))
    return error = TooLarge(w, h, limits), false;
  if (PngSetup(r, w) != 0) return error = std::string("PNG data is broken (") + r.message + ")", false;
  // Allocated here and not in PngRows, where a jump would skip the vector's destructor. The cast
  // comes before the multiplication so that it runs in size_t: 40000 x 40000 x 4 is 6.4 billion,
  // too much for 32 bits.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  if (PngRows(r, pixels.data(), w, h) != 0) return error = std::string("PNG data is broken (") + r.message + ")", false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels = std::move(pixels);
  return true;
}

// ---------------------------------------------------------------------------
// JPEG reading.

struct JpegReader {
  // `cinfo` points at `err`, at `progress` and, through client_data, at this object, so the reader
  // must not move while decoding.
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  jpeg_progress_mgr progress{};
  // Set once jpeg_create_decompress has returned; before that the destructor must not pass `cinfo`
  // to the library.
  bool created = false;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};

  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// Replaces libjpeg's default handler, which would exit the process. The message is formatted
// before the jump, while the error details are still in `cinfo`.
void JpegError(j_common_ptr cinfo) {
  auto* r = static_cast<JpegReader*>(cinfo->client_data);
  (*cinfo->err->format_message)(cinfo, r->message);
  std::longjmp(r->jump, 1);
}

void JpegSilent(j_common_ptr) {}

// libjpeg calls this as it works. Scan 200 still passes; scan 201 stops the decode, jumping to the
// running phase just as JpegError does.
void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (cinfo->is_decompressor && d->input_scan_number > kJpegMaxScans) {
    auto* r = static_cast<JpegReader*>(cinfo->client_data);
    std::snprintf(r->message, sizeof r->message, "more than %d scans", kJpegMaxScans);
    std::longjmp(r->jump, 1);
  }
}

// Reads the header. 0 and the size, or -1 (message set).
int JpegBegin(JpegReader& r, std::span<const std::uint8_t> bytes, JDIMENSION& w, JDIMENSION& h) {
  // The error manager and client_data come first because creating the decompressor can already
  // fail through JpegError. Creation keeps these two fields but clears the rest of `cinfo`, so the
  // memory limit and progress hook are set after it.
  r.cinfo.err = jpeg_std_error(&r.err);
  r.err.error_exit = JpegError;
  r.err.output_message = JpegSilent;
  r.cinfo.client_data = &r;
  if (setjmp(r.jump)) return -1;
  jpeg_create_decompress(&r.cinfo);
  r.created = true;
  r.cinfo.mem->max_memory_to_use = kJpegMaxMemory;
  r.progress.progress_monitor = JpegProgress;
  r.cinfo.progress = &r.progress;
  jpeg_mem_src(&r.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&r.cinfo, TRUE) != JPEG_HEADER_OK)
    return std::snprintf(r.message, sizeof r.message, "no picture in the data"), -1;
  w = r.cinfo.image_width;
  h = r.cinfo.image_height;
  return 0;
}

// Starts decoding to RGBA. 0 and the output size, or -1.
int JpegStart(JpegReader& r, JDIMENSION& w, JDIMENSION& h) {
  if (setjmp(r.jump)) return -1;
  // Must stand between jpeg_read_header, which picks a default colour space, and
  // jpeg_start_decompress, which uses the choice. JPEG has no alpha; libjpeg-turbo fills the
  // fourth byte with 255.
  r.cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&r.cinfo);
  if (r.cinfo.output_components != 4)
    return std::snprintf(r.message, sizeof r.message, "unexpected colour layout"), -1;
  w = r.cinfo.output_width;
  h = r.cinfo.output_height;
  return 0;
}

int JpegRows(JpegReader& r, std::uint8_t* pixels, JDIMENSION w) {
  if (setjmp(r.jump)) return -1;
  // jpeg_read_scanlines advances output_scanline itself, so the loop has no counter of its own.
  // With w = 100, scanline 3 is written from byte 1200.
  while (r.cinfo.output_scanline < r.cinfo.output_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(r.cinfo.output_scanline) * w * 4;
    if (jpeg_read_scanlines(&r.cinfo, &row, 1) != 1)
      return std::snprintf(r.message, sizeof r.message, "the data ends early"), -1;
  }
  jpeg_finish_decompress(&r.cinfo);
  return 0;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out, std::string& error, const ImageLimits& limits) {
  // jpeg_mem_src takes an unsigned long, which has 32 bits on some platforms; the cast would cut a
  // longer size short.
  if (bytes.size() > 0xFFFFFFFFu) return error = "picture data is too large", false;
  JpegReader r;
  JDIMENSION w = 0, h = 0;
  if (JpegBegin(r, bytes, w, h) != 0) return error = std::string("JPEG data is broken (") + r.message + ")", false;
  if (w == 0 || h == 0) return error = "picture has no pixels", false;
  if (w > static_cast<JDIMENSION>(limits.maxWidth) || h > static_cast<JDIMENSION>(limits.maxHeight))
    return error = TooLarge(w, h, limits), false;
  JDIMENSION ow = 0, oh = 0;
  if (JpegStart(r, ow, oh) != 0) return error = std::string("JPEG data is broken (") + r.message + ")", false;
  // The buffer is sized from w and h, but JpegRows runs to the decoder's output height, so both
  // sizes must agree before rows are written.
  if (ow != w || oh != h) return error = "picture size changed while decoding", false;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  if (JpegRows(r, pixels.data(), w) != 0) return error = std::string("JPEG data is broken (") + r.message + ")", false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public members.

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, Image& out, std::string& error,
                        ImageLimits limits) {
  if (bytes.empty()) {
    error = "picture data is empty";
    return false;
  }
  // Decoding goes into a local picture, so on failure the caller's `out` keeps its old contents.
  Image decoded;
  bool ok = false;
  if (IsPng(bytes)) {
    ok = DecodePng(bytes, decoded, error, limits);
  } else if (IsJpeg(bytes)) {
    ok = DecodeJpeg(bytes, decoded, error, limits);
  } else {
    error = "picture data is neither PNG nor JPEG";
  }
  if (ok) out = std::move(decoded);
  return ok;
}

// Runs only the header phase, so no pixel buffer is made and no caller limits apply. `width` and
// `height` change only on success.
bool ImageCodec::ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error) {
  if (bytes.empty()) return error = "picture data is empty", false;
  std::uint64_t w = 0, h = 0;
  if (IsPng(bytes)) {
    PngReader r;
    r.data = bytes.data();
    r.size = bytes.size();
    png_uint_32 pw = 0, ph = 0;
    if (PngBegin(r, pw, ph) != 0) return error = std::string("PNG data is broken (") + r.message + ")", false;
    w = pw;
    h = ph;
  } else if (IsJpeg(bytes)) {
    if (bytes.size() > 0xFFFFFFFFu) return error = "picture data is too large", false;
    JpegReader r;
    JDIMENSION jw = 0, jh = 0;
    if (JpegBegin(r, bytes, jw, jh) != 0) return error = std::string("JPEG data is broken (") + r.message + ")", false;
    w = jw;
    h = jh;
  } else {
    return error = "picture data is neither PNG nor JPEG", false;
  }
  if (w == 0 || h == 0) return error = "picture has no pixels", false;
  // The results are ints: a width of 3000000000 would not fit and is refused before the casts.
  if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return error = TooLarge(w, h, ImageLimits{}), false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ImageCodec::LoadFile(const std::string& path, Image& out, std::string& error,
                          ImageLimits limits) {
  std::vector<std::uint8_t> bytes;
  // Holds the inner reason, so that the final message can put the path in front of it.
  std::string why;
  if (!AssetFile::Read(path, bytes, why)) {
    error = "cannot open picture '" + path + "': " + why;
    return false;
  }
  if (!Decode(bytes, out, why, limits)) {
    error = "cannot load picture '" + path + "': " + why;
    return false;
  }
  return true;
}

// An empty image gives an empty vector, which WritePng reports as an error.
std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.Empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                         image.width * 4);
  return out;
}

bool ImageCodec::WritePng(const std::string& path, const Image& image, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    error = "cannot write '" + path + "': the image is empty";
    return false;
  }
  // Opened only once there are bytes to write, because opening truncates: an empty image leaves an
  // existing file alone.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write '" + path + "': the file cannot be created";
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write '" + path + "': write failed";
    return false;
  }
  return true;
}

}  // namespace fw
