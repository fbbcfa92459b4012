#pragma once
// The persistent settings store: a map from string keys to typed values (32-bit int,
// float, string), kept in SQLite (WAL, synchronous=NORMAL) with a read cache.
//
// Durability: a Set… call that has returned is on disk in the WAL and survives the
// process being killed. Save() forces a full checkpoint and sync.
// Costs: every value is held in memory from Open() on, so a read costs a hash lookup
// (tens of ns) and never touches the disk. A write is one committed statement (tens of
// µs); writing the value a key already holds is skipped. A failed write is logged as an
// error and the value is kept in memory for this run only.
// Types: a key read as another type than it was stored with returns the default.
// Corruption: Open() moves an unreadable database aside ("settings.db.corrupt-<stamp>"),
// starts empty and says so in the log.
// Threads: main thread only.
#include <memory>
#include <string>

namespace fw {

class SettingsStore {
 public:
  // Opens or creates the database file at `path` (its folder is created). Returns null
  // and fills `error` with a message naming the folder when it cannot be written.
  // ":memory:" opens a store that lives only as long as the object.
  static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error = nullptr);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save();

  const std::string& Path() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
