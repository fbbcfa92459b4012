#pragma once
// AssetFile: reads one whole file into memory for the asset readers (pictures, sounds,
// fonts, text), without exceptions and without surprises from what the path names.
//
// Only a regular file is read: a folder, "", a device (/dev/zero), a pipe or a socket
// is refused before a byte is read, and so is a file larger than the cap. The error
// text says what the path is and names it. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class AssetFile {
 public:
  // Largest file one read takes: far above every shipped asset, far below what would
  // hurt a phone.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // The whole file at `path` into `bytes`. False with `error` filled (and `bytes`
  // empty) when it is not a readable regular file of at most `maxBytes`.
  static bool Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes = kMaxBytes);
  static bool ReadText(const std::string& path, std::string& text, std::string& error,
                       std::size_t maxBytes = kMaxBytes);
};

}  // namespace fw
