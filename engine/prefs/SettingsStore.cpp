#include "engine/prefs/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/log/Log.h"

// Sections: table layout and statements · Impl (cache, writes, the background
// writer) · opening and recovery · public members.

namespace fw {
namespace fs = std::filesystem;

namespace {

// One row per key. `type` is "int", "float" or "string"; `value` holds an INTEGER,
// REAL or TEXT to match. A float NaN is stored as NULL (SQLite has no REAL NaN).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kMemoryPath = ":memory:";

using Value = std::variant<int, float, std::string>;
constexpr const char* kTypeNames[] = {"int", "float", "string"};

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Bitwise, so that NaN equals NaN and -0 differs from +0.
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof(float)) == 0;
  }
  return a == b;
}

// How long a write on the main thread may wait for another program's lock. Past it
// the value goes to the background writer, so no frame waits longer.
constexpr int kFrameBusyMs = 2;
// How long one background attempt waits for the lock, and the pauses between
// attempts (doubling up to the last).
constexpr int kWriterBusyMs = 200;
constexpr std::chrono::milliseconds kRetryFirst{50}, kRetryMost{2000};

// A change not yet in the database: a value, or (nullopt) a deleted key.
using Change = std::optional<Value>;
struct Pending {
  bool deleteAll = false;  // first: every key goes, then `changes` apply
  std::map<std::string, Change> changes;
  bool Empty() const { return !deleteAll && changes.empty(); }
  size_t Count() const { return changes.size() + (deleteAll ? 1 : 0); }
  // `newer` on top of this.
  void Absorb(Pending&& newer) {
    if (newer.deleteAll) {
      deleteAll = true;
      changes.clear();
    }
    for (auto& [key, change] : newer.changes) changes[key] = std::move(change);
  }
};

// Why a write failed, for the log: each kind is reported once, then again only at
// the 10th, 100th, 1000th... failure of that kind, so a full disk never floods it.
enum class Failure { Busy, Full, Other, Count };

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Why an open attempt failed: the file is not a usable settings database (move it
// aside and start again), or something else (give up).
enum class OpenFailure { None, Unreadable, Other };

}  // namespace

// ---------------------------------------------------------------------------
// Impl: the connection, its reused statements and the read cache.

struct SettingsStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  Statement upsert, remove, removeAll;
  std::unordered_map<std::string, Value> cache;  // main thread only
  bool readOnly = false;

  // The background writer. `dbMutex` guards the connection and its statements: the
  // main thread only ever try-locks it. `queueMutex` guards the rest below.
  std::mutex dbMutex;
  std::mutex queueMutex;
  std::condition_variable wake, idle;
  Pending pending;
  bool writing = false;  // a batch taken from `pending` is being written
  bool stopping = false;
  std::thread writer;
  bool caughtUp = false;  // the writer emptied the queue since the last change came
  // Main thread only.
  long failures[static_cast<int>(Failure::Count)] = {};
  bool reported = false;  // a failure was reported and its values not yet written

  ~Impl() {
    StopWriter();
    Close();
  }

  void Close() {
    sqlite3_finalize(upsert.stmt);
    sqlite3_finalize(remove.stmt);
    sqlite3_finalize(removeAll.stmt);
    upsert.stmt = remove.stmt = removeAll.stmt = nullptr;
    cache.clear();
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  bool IsMemory() const { return path == kMemoryPath; }

  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  static OpenFailure Classify(int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenFailure::Unreadable;
    return OpenFailure::Other;
  }

  // Runs a statement that may return rows; the first column of the first row goes to
  // `firstRow`.
  int Exec(const char* sql, std::string* firstRow = nullptr) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      if (first && firstRow) {
        const unsigned char* text = sqlite3_column_text(s.stmt, 0);
        *firstRow = text ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Opens the connection, sets it up, checks the file and fills the cache.
  OpenFailure Start(std::string* reason) {
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
      *reason = Message();
      return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kFrameBusyMs);
    // A file this process may not write (permissions, an immutable file, a read-only
    // disk): SQLite opens it for reading. Its values are used; changes stay in memory.
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    // Until the file has passed its checks, closing must not checkpoint or remove the
    // WAL: a damaged file is moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!IsMemory() && !readOnly) {
      std::string mode;
      if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
      if (mode != "wal") {
        Log::Warning("Settings database " + path + " runs in journal mode \"" + mode +
                     "\" instead of WAL");
      }
      if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
      std::string check;
      if ((rc = Exec("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
      if (check != "ok") {
        *reason = "integrity check failed: " + check;
        return OpenFailure::Unreadable;
      }
    }
    if (!readOnly && (rc = Exec(kSchema)) != SQLITE_OK) return fail(rc);
    // A table of the same name with other columns makes these fail: not our file.
    const std::pair<const char*, Statement*> statements[] = {
        {kUpsert, &upsert}, {kDelete, &remove}, {kDeleteAll, &removeAll}};
    for (auto [sql, target] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &target->stmt, nullptr);
      if (rc != SQLITE_OK) {
        *reason = "unexpected table layout: " + Message();
        return (rc & 0xff) == SQLITE_ERROR ? OpenFailure::Unreadable : Classify(rc);
      }
    }
    OpenFailure failure = Load(reason);
    if (failure == OpenFailure::None) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return failure;
  }

  OpenFailure Load(std::string* reason) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *reason = "unexpected table layout: " + Message();
      return (rc & 0xff) == SQLITE_ERROR ? OpenFailure::Unreadable : Classify(rc);
    }
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(s.stmt, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
      const unsigned char* typeText = sqlite3_column_text(s.stmt, 1);
      std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
      std::optional<Value> value = Decode(type, s.stmt);
      if (!value) {
        Log::Warning("Settings database " + path + ": key \"" + key + "\" holds no value of type \"" + type +
                     "\" that fits (unknown type, another kind of value, or out of range); it reads as its default");
        continue;
      }
      cache[std::move(key)] = std::move(*value);
    }
    if (rc != SQLITE_DONE) {
      *reason = Message();
      return Classify(rc);
    }
    return OpenFailure::None;
  }

  // The row's value as the type it names; nullopt when the type is unknown, the
  // stored value is of another kind (a text in an "int" row), or out of the type's
  // range (an int beyond 32 bits, a float beyond the float range).
  static std::optional<Value> Decode(const std::string& type, sqlite3_stmt* s) {
    const int kind = sqlite3_column_type(s, 2);
    if (type == "int") {
      if (kind != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v < INT_MIN || v > INT_MAX) return std::nullopt;
      return Value(static_cast<int>(v));
    }
    if (type == "float") {
      if (kind == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
      if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
      const double v = sqlite3_column_double(s, 2);
      if (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
      return Value(static_cast<float>(v));
    }
    if (type == "string") {
      if (kind != SQLITE_TEXT) return std::nullopt;
      const void* bytes = sqlite3_column_blob(s, 2);
      return Value(std::string(bytes ? static_cast<const char*>(bytes) : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
    }
    return std::nullopt;
  }

  // Runs a prepared statement to completion and resets it. The SQLite result code.
  int Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int WriteChange(const std::string& key, const Change& change) {
    if (!change) {
      sqlite3_bind_text(remove.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      return Step(remove.stmt);
    }
    const Value& value = *change;
    sqlite3_stmt* s = upsert.stmt;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      if (std::isnan(*f)) sqlite3_bind_null(s, 3);
      else sqlite3_bind_double(s, 3, *f);
    } else {
      const std::string& str = std::get<std::string>(value);
      sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    return Step(s);
  }

  // Writes a batch in one transaction; dbMutex held. The SQLite result code.
  int WriteBatch(const Pending& batch) {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    if (batch.deleteAll) rc = Step(removeAll.stmt);
    for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it)
      rc = WriteChange(it->first, it->second);
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) Exec("ROLLBACK");
    return rc;
  }

  static Failure Kind(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Failure::Busy;
    if (primary == SQLITE_FULL) return Failure::Full;
    return Failure::Other;
  }

  // Main thread: one failed write of `what`, logged as the rate limit allows.
  void Report(int rc, const std::string& what, const std::string& message) {
    const Failure kind = Kind(rc);
    reported = true;
    const long n = ++failures[static_cast<int>(kind)];
    bool power = n == 1;
    for (long p = 10; p <= n && !power; p *= 10) power = n == p;
    if (!power) return;
    std::string text = "Settings database " + path + ": could not " + what + ": " + message;
    if (kind == Failure::Busy) text += " (another program holds it: is a second copy of the game running?)";
    if (n > 1) text += " [" + std::to_string(n) + " such failures so far]";
    text += "; the value is kept and written in the background";
    Log::Error(text);
  }

  // Main thread: says so once the values kept after a reported failure are written.
  void DrainNotes() {
    if (!reported) return;
    {
      std::lock_guard<std::mutex> q(queueMutex);
      if (!caughtUp || !pending.Empty() || writing) return;
    }
    reported = false;
    Log::Info("Settings database " + path + ": the kept values are written now");
  }

  // Main thread: a change for the database. Written at once when nothing is queued
  // and the connection is free within kFrameBusyMs; else queued for the writer.
  void Apply(const std::string& key, Change change, bool deleteAll, const std::string& what) {
    DrainNotes();
    if (readOnly) return;  // said once when opened
    {
      std::unique_lock<std::mutex> q(queueMutex);
      if (!pending.Empty() || writing) {
        Enqueue(q, key, std::move(change), deleteAll);
        return;
      }
    }
    std::unique_lock<std::mutex> d(dbMutex, std::try_to_lock);
    int rc = SQLITE_BUSY;
    std::string message = "the connection is busy";
    if (d.owns_lock()) {
      rc = deleteAll ? Step(removeAll.stmt) : WriteChange(key, change);
      if (rc != SQLITE_OK) message = Message();
      d.unlock();
    }
    if (rc == SQLITE_OK) return;
    Report(rc, what, message);
    std::unique_lock<std::mutex> q(queueMutex);
    Enqueue(q, key, std::move(change), deleteAll);
  }

  void Enqueue(std::unique_lock<std::mutex>& q, const std::string& key, Change change, bool deleteAll) {
    Pending one;
    one.deleteAll = deleteAll;
    if (!deleteAll) one.changes.emplace(key, std::move(change));
    pending.Absorb(std::move(one));
    caughtUp = false;
    if (!writer.joinable()) writer = std::thread([this] { WriterLoop(); });
    q.unlock();
    wake.notify_one();
  }

  // The writer thread: takes what is queued and writes it in one transaction, waiting
  // up to kWriterBusyMs for the lock; on failure puts it back under anything newer and
  // tries again after a pause. Never logs itself (the log is main-thread only).
  void WriterLoop() {
    std::chrono::milliseconds pause = kRetryFirst;
    std::unique_lock<std::mutex> q(queueMutex);
    for (;;) {
      wake.wait(q, [&] { return stopping || !pending.Empty(); });
      if (pending.Empty()) break;  // stopping, nothing left
      Pending batch = std::move(pending);
      pending = Pending{};
      writing = true;
      q.unlock();
      int rc;
      {
        std::lock_guard<std::mutex> d(dbMutex);
        sqlite3_busy_timeout(db, kWriterBusyMs);
        rc = WriteBatch(batch);
        sqlite3_busy_timeout(db, kFrameBusyMs);
      }
      q.lock();
      writing = false;
      if (rc == SQLITE_OK) {
        pause = kRetryFirst;
        if (pending.Empty()) {
          caughtUp = true;
          idle.notify_all();
        }
        continue;
      }
      batch.Absorb(std::move(pending));
      pending = std::move(batch);
      if (stopping) break;  // the destructor's own deadline has passed
      wake.wait_for(q, pause, [&] { return stopping; });
      pause = std::min(pause * 2, kRetryMost);
    }
    idle.notify_all();
  }

  // Blocks until the queue is written or `timeout` passes. True when nothing waits.
  bool WaitForWriter(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> q(queueMutex);
    return idle.wait_for(q, timeout, [&] { return pending.Empty() && !writing; });
  }

  void StopWriter() {
    if (!writer.joinable()) return;
    // Quitting is no frame: give a held lock a little time before values are lost.
    const bool written = WaitForWriter(std::chrono::seconds(3));
    size_t left = 0;
    {
      std::lock_guard<std::mutex> q(queueMutex);
      stopping = true;
    }
    wake.notify_all();
    writer.join();
    DrainNotes();
    left = pending.Count();
    if (!written && left > 0)
      Log::Error("Settings database " + path + ": " + std::to_string(left) +
                 " changed settings could not be written before the program ended");
  }

  void Set(const std::string& key, Value value) {
    auto it = cache.find(key);
    if (it != cache.end() && SameValue(it->second, value)) return;
    if (it != cache.end()) it->second = value;
    else cache.emplace(key, value);
    Apply(key, std::move(value), false, "write key \"" + key + "\"");
  }

  const Value* Find(const std::string& key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }
};

// ---------------------------------------------------------------------------
// Opening and recovery.

namespace {

// Creates `folder` and proves that a file can be made in it.
bool PrepareFolder(const fs::path& folder, std::string* why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  std::string probe = (folder / (".settings-probe-" + std::to_string(getpid()))).string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Moves the database and its -wal/-shm companions to "<path>.corrupt-<stamp>"
// (with "-2", "-3"... when that name is taken). Returns the new path, or empty.
std::string MoveAside(const std::string& path, std::string* why) {
  std::string base = path + ".corrupt-" + Stamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    *why = ec.message();
    return "";
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error) {
  auto failWith = [&](std::string message) -> std::unique_ptr<SettingsStore> {
    Log::Error(message);
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (path.empty()) return failWith("Settings database path is empty");

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  if (path != kMemoryPath) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::string why;
    if (!PrepareFolder(folder, &why)) {
      return failWith("Settings folder " + folder.string() + " cannot be created or written: " + why);
    }
  }

  std::string reason;
  OpenFailure failure = impl->Start(&reason);
  if (failure == OpenFailure::Unreadable && path != kMemoryPath) {
    impl->Close();
    std::string why;
    std::string aside = MoveAside(path, &why);
    if (aside.empty()) {
      return failWith("Settings database " + path + " is unreadable (" + reason +
                      ") and could not be moved aside: " + why);
    }
    Log::Warning("Settings database " + path + " was unreadable (" + reason + "); moved it to " +
                 aside + " and started with empty settings");
    failure = impl->Start(&reason);
  }
  if (failure != OpenFailure::None) {
    return failWith("Settings database " + path + " cannot be opened: " + reason);
  }
  if (impl->readOnly) {
    Log::Warning("Settings database " + path +
                 " is read-only: its settings are used, but changes last only until the game ends");
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// ---------------------------------------------------------------------------
// Public members.

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  const Value* v = impl_->Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  const Value* v = impl_->Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const Value* v = impl_->Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { impl_->Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { impl_->Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  impl_->Set(key, value);
}

bool SettingsStore::HasKey(const std::string& key) const { return impl_->Find(key) != nullptr; }

void SettingsStore::DeleteKey(const std::string& key) {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return;
  impl_->cache.erase(it);
  impl_->Apply(key, std::nullopt, false, "delete key \"" + key + "\"");
}

void SettingsStore::DeleteAll() {
  impl_->cache.clear();
  impl_->Apply("", std::nullopt, true, "delete all keys");
}

void SettingsStore::Save() {
  impl_->DrainNotes();
  if (impl_->IsMemory() || impl_->readOnly) return;
  // The writer, or another program, has the connection or the lock: the values are
  // in the WAL or queued, and the checkpoint waits for a later call or for SQLite's own.
  std::unique_lock<std::mutex> d(impl_->dbMutex, std::try_to_lock);
  if (!d.owns_lock()) return;
  // TRUNCATE: copy the WAL into the database, sync it and empty the WAL.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = impl_->Message();
    d.unlock();
    if (impl_->Kind(rc) != Failure::Busy)
      Log::Error("Settings database " + impl_->path + ": checkpoint failed: " + message);
    return;
  }
  d.unlock();
  // Make the file's entry in its folder durable too.
  fs::path folder = fs::path(impl_->path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

size_t SettingsStore::PendingWrites() const {
  std::lock_guard<std::mutex> q(impl_->queueMutex);
  return impl_->pending.Count() + (impl_->writing ? 1 : 0);
}

bool SettingsStore::Flush(double seconds) {
  const bool done = impl_->WaitForWriter(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
  impl_->DrainNotes();
  return done;
}

bool SettingsStore::ReadOnly() const { return impl_->readOnly; }

const std::string& SettingsStore::Path() const { return impl_->path; }

}  // namespace fw
