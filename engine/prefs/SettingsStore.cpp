#include "engine/prefs/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <variant>

#include "engine/log/Log.h"

// Sections: table layout and statements · Impl (cache, writes) · opening and
// recovery · public members.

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

struct Entry {
  Value value;
  // True when the database holds this value; false after a failed write.
  bool stored = true;
};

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
  std::unordered_map<std::string, Entry> cache;

  ~Impl() { Close(); }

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
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed its checks, closing must not checkpoint or remove the
    // WAL: a damaged file is moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!IsMemory()) {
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
    if ((rc = Exec(kSchema)) != SQLITE_OK) return fail(rc);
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
      Value value;
      if (type == "int") {
        value = static_cast<int>(sqlite3_column_int64(s.stmt, 2));
      } else if (type == "float") {
        value = sqlite3_column_type(s.stmt, 2) == SQLITE_NULL
                    ? std::numeric_limits<float>::quiet_NaN()
                    : static_cast<float>(sqlite3_column_double(s.stmt, 2));
      } else if (type == "string") {
        const void* bytes = sqlite3_column_blob(s.stmt, 2);
        value = std::string(bytes ? static_cast<const char*>(bytes) : "",
                            static_cast<size_t>(sqlite3_column_bytes(s.stmt, 2)));
      } else {
        Log::Warning("Settings database " + path + ": key \"" + key + "\" has unknown type \"" +
                     type + "\"; it reads as absent");
        continue;
      }
      cache[std::move(key)] = Entry{std::move(value), true};
    }
    if (rc != SQLITE_DONE) {
      *reason = Message();
      return Classify(rc);
    }
    return OpenFailure::None;
  }

  // Runs a prepared statement to completion (one committed transaction) and resets
  // it. On failure logs "could not <what>" and returns false.
  template <typename What>
  bool Run(sqlite3_stmt* stmt, What what) {
    int rc = sqlite3_step(stmt);
    std::string message = rc == SQLITE_DONE ? "" : Message();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Settings database " + path + ": could not " + what() + ": " + message);
    return false;
  }

  void Set(const std::string& key, Value value) {
    auto it = cache.find(key);
    if (it != cache.end() && it->second.stored && SameValue(it->second.value, value)) return;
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
    bool ok = Run(s, [&] { return "write key \"" + key + "\""; });
    if (it != cache.end()) {
      it->second = Entry{std::move(value), ok};
    } else {
      cache.emplace(key, Entry{std::move(value), ok});
    }
  }

  const Value* Find(const std::string& key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second.value;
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
  sqlite3_stmt* s = impl_->remove.stmt;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  impl_->Run(s, [&] { return "delete key \"" + key + "\""; });
  impl_->cache.erase(it);
}

void SettingsStore::DeleteAll() {
  impl_->Run(impl_->removeAll.stmt, [] { return std::string("delete all keys"); });
  impl_->cache.clear();
}

void SettingsStore::Save() {
  if (impl_->IsMemory()) return;
  // TRUNCATE: copy the WAL into the database, sync it and empty the WAL.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Settings database " + impl_->path + ": checkpoint failed: " + impl_->Message());
    return;
  }
  // Make the file's entry in its folder durable too.
  fs::path folder = fs::path(impl_->path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

const std::string& SettingsStore::Path() const { return impl_->path; }

}  // namespace fw
