// Feeds arbitrary text to the bindings reader (assets/input/bindings.json). It must
// never crash or throw anything but the one-message DataError, and what it accepts
// must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "packages/touch_controls/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
  if (document.is_discarded()) return 0;
  fw::InputBindings bindings;
  try {
    bindings = fw::InputBindings::FromJson(document, "input/bindings.json");
  } catch (const fw::DataError& e) {
    if (std::string(e.what()).find("input/bindings.json") == std::string::npos) std::abort();
    return 0;
  }
  const fw::InputBindings again = fw::InputBindings::FromJson(bindings.ToJson(), "again");
  if (!(again == bindings)) std::abort();
  return 0;
}
