#include "engine/core/Statics.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fw {
namespace {
struct Entry {
  const void* key;
  std::function<void()> reset;
};
// Never destroyed: static events register from their constructors and leave from
// their destructors, in whatever order static destruction runs them.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}
}  // namespace

void Statics::Add(const void* key, std::function<void()> reset) {
  auto& entries = Entries();
  for (auto& e : entries)
    if (e.key == key) {
      e.reset = std::move(reset);
      return;
    }
  entries.push_back({key, std::move(reset)});
}

void Statics::Remove(const void* key) {
  std::erase_if(Entries(), [key](const Entry& e) { return e.key == key; });
}

void Statics::ResetAll() {
  // A reset may register or remove entries: walk a copy.
  const std::vector<Entry> entries = Entries();
  for (const auto& e : entries) e.reset();
}

int Statics::Count() { return static_cast<int>(Entries().size()); }

}  // namespace fw
