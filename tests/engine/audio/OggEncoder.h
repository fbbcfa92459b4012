/*
 * Feeds samples through libvorbisenc in one call: float chunks enter the analysis buffer, come
 * back as blocks, become packets, and leave as Ogg pages appended to the result. The headers go
 * through the same stream first. All codec state is local to the call, so calls share nothing.
 */
#pragma once
// Encodes float samples as an Ogg Vorbis image with libvorbisenc, so tests and seed
// files need no committed sound files. Test support only.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fw::testing {

// `interleaved` holds frames × channels samples in -1..1. Empty on failure.
inline std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int rate, int channels,
                                           float quality = 0.1f) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // One fixed serial number is enough for a file with a single logical stream.
  ogg_stream_init(&os, 1234);
  auto pageOut = [&](ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // A decoder needs these three packets first and in this order. The flush after them ends their
  // page, so audio data begins on a new one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) pageOut(page);

  const int frames = static_cast<int>(interleaved.size() / channels);
  const int chunk = 1024;
  // 2500 frames give chunks of 1024, 1024 and 452; the fourth pass has n = -572, which marks the
  // end of the stream, drains the last blocks and leaves.
  for (int at = 0;; at += chunk) {
    const int n = std::min(chunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[static_cast<std::size_t>(at + i) * channels + c];
    }
    vorbis_analysis_wrote(&vd, n > 0 ? n : 0);  // 0: end of stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) pageOut(page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&os, &page)) pageOut(page);
  // The block and analysis state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace fw::testing
