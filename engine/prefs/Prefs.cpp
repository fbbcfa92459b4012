/*
 * Forwards each call to the installed settings store, or to an in-memory one when none is
 * installed.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/SettingsStore.h"

namespace fw {
namespace {

SettingsStore*& Installed() {
  static SettingsStore* store = nullptr;
  return store;
}

// Opened on first use and kept until the program ends, so its values are still there when
// Install(nullptr) switches back to it.
SettingsStore& MemoryStore() {
  static std::unique_ptr<SettingsStore> store = SettingsStore::Open(":memory:");
  return *store;
}

}  // namespace

// Only the pointer changes: values written to the in-memory store beforehand are not carried over.
void Prefs::Install(SettingsStore* store) { Installed() = store; }

// Chosen anew on each call, so an Install takes effect from the next read or write.
SettingsStore& Prefs::Store() {
  SettingsStore* store = Installed();
  return store ? *store : MemoryStore();
}

int Prefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }

}  // namespace fw
