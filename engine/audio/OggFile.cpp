/*
 * Decodes an Ogg Vorbis image held in memory into interleaved 16-bit samples and builds a clip
 * from them. The Mem callbacks let libvorbisfile read and seek within the byte span as if it were
 * a file. Decode opens the stream, checks its form and length, and only then reads it block by
 * block to the end.
 */
#include "engine/audio/OggFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace fw {
namespace {

// The image as a seekable file for libvorbisfile.
struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

size_t MemRead(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  // Hands out whole items only: with 10 bytes left and items of 4, at most 2 are read and pos
  // moves by 8. MemSeek keeps pos within size, so the subtraction cannot wrap.
  const size_t items = std::min(count, (f->size - f->pos) / size);
  std::memcpy(out, f->data + f->pos, items * size);
  f->pos += items * size;
  return items;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                   : static_cast<ogg_int64_t>(f->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t to = base + offset;
  // Landing exactly on size is allowed, because the library seeks to the end to learn the length.
  if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
  f->pos = static_cast<size_t>(to);
  return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

std::string OpenError(int rc) {
  switch (rc) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "broken Vorbis headers";
    case OV_EREAD: return "the data ends early";
    default: return "not a readable Ogg Vorbis stream";
  }
}

}  // namespace

AudioClipPtr OggFile::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error,
                             SoundLimits limits) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  MemoryFile file{bytes.data(), bytes.size()};
  OggVorbis_File vf;
  // There is no close callback, as the bytes belong to the caller. The seek callback is what lets
  // ov_pcm_total give a length before decoding.
  const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
  const int rc = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
  if (rc != 0) return fail(OpenError(rc));
  // Made only after a successful open, so each return from here on clears vf exactly once.
  struct Closer {
    OggVorbis_File* vf;
    ~Closer() { ov_clear(vf); }
  } closer{&vf};

  // Chained streams may change rate or channels midway, while a clip has one format.
  if (ov_streams(&vf) != 1) return fail("chained Ogg streams are not supported");
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info) return fail("broken Vorbis headers");
  const int channels = info->channels;
  const long rate = info->rate;
  if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (only mono and stereo)");
  if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " Hz");
  const uint64_t maxFrames = limits.MaxFrames(static_cast<int>(rate));
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total < 0) return fail("the stream's length cannot be read");
  if (static_cast<uint64_t>(total) > maxFrames) return fail(limits.TooLong(static_cast<uint64_t>(total), static_cast<int>(rate)));

  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(total) * channels);
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buffer, sizeof buffer, 0 /* little endian */, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: libvorbisfile goes on after it
    if (n < 0) return fail("broken Vorbis audio data");
    // n counts bytes, and the samples are 2 bytes wide, so this is the number of samples over all
    // channels.
    const size_t count = static_cast<size_t>(n) / 2;
    // Checked before the vector grows. The division turns samples into frames: 96000 stereo
    // samples are 48000 frames.
    if ((samples.size() + count) / channels > maxFrames)
      return fail(limits.TooLong((samples.size() + count) / channels, static_cast<int>(rate)));
    const size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, buffer, count * 2);
  }
  // Cuts a trailing partial frame: 5 stereo samples become 4.
  samples.resize(samples.size() - samples.size() % channels);
  return AudioClip::FromInt16(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

}  // namespace fw
