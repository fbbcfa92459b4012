#pragma once
// The persistent settings store: a map from string keys to typed values (32-bit int,
// float, string), kept in SQLite (WAL, synchronous=NORMAL) with a read cache.
//
// Durability: a Set… call that has returned is on disk in the WAL and survives the
// process being killed, unless the database is locked by another program or cannot be
// written (below). Save() forces a full checkpoint and sync.
// Costs: every value is held in memory from Open() on, so a read costs a hash lookup
// (tens of ns) and never touches the disk. A write is one committed statement (tens of
// µs); writing the value a key already holds is skipped.
// Locked or failing database: a write never waits more than 2 ms for another
// program's lock. A value that cannot be written at once stays readable and goes to a
// background writer, which retries (pausing 50 ms, doubling to 2 s) until it is
// written; later writes queue behind it in order. The failure is logged once, further
// ones of the same kind only at the 10th, 100th, 1000th... (a full disk never floods
// the log). Destroying the store waits up to 3 s for the queue, then logs how many
// changes were lost.
// Read-only file: its values are read; changes live in memory for the run only. Said
// once, as a warning, when opened.
// Types: a key read as another type than it was stored with returns the default; so
// does a row whose value is not of the type it names or is out of that type's range.
// Corruption: Open() moves an unreadable database aside ("settings.db.corrupt-<stamp>"),
// starts empty and says so in the log.
// Threads: main thread only (the background writer is internal).
#include <cstddef>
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

  // Changes not yet in the database (queued for the background writer).
  size_t PendingWrites() const;
  // Waits until every queued change is written or `seconds` pass; true when none is
  // left. For the end of the program and for tests, never for a frame.
  bool Flush(double seconds);
  bool ReadOnly() const;

  const std::string& Path() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
