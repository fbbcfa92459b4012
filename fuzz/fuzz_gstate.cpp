// Feeds arbitrary text to the "GState" reader: it must never crash or throw, and what
// it accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/GStateSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Episode> episodes;
  std::string error;
  if (!GStateSerializer::Read(text, episodes, error)) return 0;
  std::string again = GStateSerializer::Write(episodes);
  std::vector<Episode> reread;
  if (!GStateSerializer::Read(again, reread, error) || !(reread == episodes)) std::abort();
  GStateSerializer::Merge(episodes, reread);
  return 0;
}
