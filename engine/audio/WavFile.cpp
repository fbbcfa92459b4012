/*
 * Converts between WAV bytes in memory and audio clips, and saves clips to disk. Decoding walks
 * the chunk list to find the format and sample chunks, checks the format fields, and only then
 * converts samples to Int16 or Float32. Encoding lays out a fixed 44-byte header followed by the
 * samples. Both directions handle integers byte by byte in little-endian order, so neither depends
 * on the host's byte order or on alignment.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "engine/log/Log.h"

namespace fw {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

AudioClipPtr WavFile::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error,
                             SoundLimits limits) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = U32(chunk + 4);
    size_t remaining = bytes.size() - pos - 8;
    // Once this check passes, fmt and data point at ranges wholly inside the input, which is what
    // lets the reads below rely on fmtSize and dataSize alone.
    if (size > remaining) {
      return fail("chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" holds " +
                  std::to_string(size) + " bytes but only " + std::to_string(remaining) +
                  " remain (truncated file)");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
    // advances pos by 14. If the final pad byte is absent, pos lands past the end and the loop
    // just stops.
    pos += 8 + size + (size & 1);
  }
  if (!fmt) return fail("no \"fmt \" chunk");
  if (fmtSize < 16) return fail("\"fmt \" chunk too short");
  if (!data) return fail("no \"data\" chunk");

  uint16_t format = U16(fmt);
  int channels = U16(fmt + 2);
  int rate = static_cast<int>(U32(fmt + 4));
  int bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    // The encoding code sits at offset 24 of the extensible header, so 26 bytes must be present
    // before it can be read.
    if (fmtSize < 26) return fail("extensible \"fmt \" chunk too short");
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat) {
    return fail("unsupported sample encoding " + std::to_string(format) + " (only PCM and float)");
  }
  if (channels != 1 && channels != 2) {
    return fail(std::to_string(channels) + " channels (only mono and stereo)");
  }
  // A rate too large for int has turned negative in the cast above, so the lower bound refuses it
  // too.
  if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " Hz");
  bool known = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                    : (bits == 32 || bits == 64);
  if (!known) return fail(std::to_string(bits) + "-bit samples are not supported");

  size_t bytesPerSample = bits / 8;
  // Bytes that do not fill a sample are dropped, then samples that do not fill a frame: 11 bytes
  // of 16-bit stereo give 5 samples, cut to 4, or 2 frames. The checks above keep both divisors
  // nonzero.
  size_t count = dataSize / bytesPerSample;
  count -= count % channels;
  if (count / channels > limits.MaxFrames(rate)) return fail(limits.TooLong(count / channels, rate));
  if (format == kFormatPcm && bits <= 16) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      samples[i] = bits == 8 ? static_cast<int16_t>((data[i] - 128) << 8)
                             : static_cast<int16_t>(U16(data + 2 * i));
    }
    return AudioClip::FromInt16(std::move(name), rate, channels, std::move(samples));
  }
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytesPerSample;
    if (format == kFormatFloat && bits == 32) {
      uint32_t u = U32(p);
      std::memcpy(&samples[i], &u, 4);
    } else if (format == kFormatFloat) {
      uint64_t u = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
      double d;
      std::memcpy(&d, &u, 8);
      samples[i] = static_cast<float>(d);
    } else if (bits == 24) {
      // The three bytes fill the top of a 32-bit word, which puts the sign bit in place and lets
      // 24-bit data share the 32-bit divisor: bytes 00 00 40 make 0x40000000, giving 0.5.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24));
      samples[i] = static_cast<float>(v / 2147483648.0);
    } else {
      samples[i] = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
  }
  return AudioClip::FromFloat(std::move(name), rate, channels, std::move(samples));
}

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
  bool isFloat = clip.SampleFormat() == AudioClip::Format::Float32;
  uint16_t bits = isFloat ? 32 : 16;
  uint16_t channels = static_cast<uint16_t>(clip.Channels());
  uint32_t count = static_cast<uint32_t>(clip.FrameCount() * channels);
  uint32_t dataSize = count * (bits / 8);
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // 36 counts the WAVE tag (4), the format chunk (24) and the data chunk's header (8). For 100
  // stereo Int16 frames dataSize is 400 and this field 436. Samples are 2 or 4 bytes wide, so
  // dataSize is even and needs no pad byte.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, isFloat ? kFormatFloat : kFormatPcm);
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(clip.SampleRate()));
  Put32(out, static_cast<uint32_t>(clip.SampleRate()) * channels * (bits / 8));
  Put16(out, static_cast<uint16_t>(channels * (bits / 8)));
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, dataSize);
  if (isFloat) {
    for (float s : clip.FloatSamples()) {
      uint32_t u;
      std::memcpy(&u, &s, 4);
      Put32(out, u);
    }
  } else {
    for (int16_t s : clip.Int16Samples()) Put16(out, static_cast<uint16_t>(s));
  }
  return out;
}

bool WavFile::Write(const AudioClip& clip, const std::string& path) {
  std::vector<uint8_t> bytes = Encode(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A failed open skips the write and leaves the stream in error, so the one check below covers
  // both steps.
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    Log::Error("Audio: cannot write sound file \"" + path + "\"");
    return false;
  }
  return true;
}

bool WriteWav(const AudioClipPtr& clip, const std::string& path) {
  if (!clip) {
    Log::Error("Audio: no clip to write to \"" + path + "\"");
    return false;
  }
  return WavFile::Write(*clip, path);
}

}  // namespace fw
