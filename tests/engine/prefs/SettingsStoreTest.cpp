/*
 * Exercises SettingsStore against real SQLite files: typed reads and writes, deletion,
 * checkpointing, a killed writer, damaged files, unusable folders, a locked database, malformed
 * rows and a read-only file. Tables of typed values go through Write and come back through Read
 * and Same, usually once from the live store and again from a reopened one. Each test has its own
 * temporary folder, while LogCapture objects collect the messages that the failure cases must
 * produce. Some tests need a second process, either to be killed while writing or to hold the
 * database lock.
 */
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <variant>
#include <vector>

#include "engine/log/Log.h"
#include "tests/engine/prefs/LockHolder.h"
#include "tests/engine/prefs/TempDir.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Value = std::variant<int, float, std::string>;
// Names the getter to read with, separately from the type written, so that a case can write an int
// and read it as a string.
enum class As { Int, Float, String };

// No value written in the type table equals these defaults, so a read that falls back can be told
// from one that found its value.
constexpr int kIntDefault = 7;
constexpr float kFloatDefault = 2.5f;
const std::string kStringDefault = "dflt";
// UTF-8, an embedded NUL and quote characters.
const std::string kOddBytes("\xc3\xa9t\xc3\xa9\0x'\";", 10);

// A Value holds one alternative at a time, so exactly one of the three checks succeeds and one
// setter runs.
void Write(SettingsStore& store, const std::string& key, const Value& v) {
  if (auto* i = std::get_if<int>(&v)) store.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&v)) store.SetString(key, *s);
}

// The getter is chosen by the caller and not by what was stored. On a type mismatch the result is
// therefore the default of the requested type.
Value Read(const SettingsStore& store, const std::string& key, As as) {
  switch (as) {
    case As::Int: return store.GetInt(key, kIntDefault);
    case As::Float: return store.GetFloat(key, kFloatDefault);
    case As::String: return store.GetString(key, kStringDefault);
  }
  // Not reached for the three enumerators; it gives every path a return value.
  return 0;
}

// Floats compare bitwise, so NaN, -0 and the exact float value all count.
bool Same(const Value& a, const Value& b) {
  // An int never equals a float here, even for 5 and 5.0f. The check also guarantees that
  // std::get<float>(b) below cannot throw.
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

std::string Show(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    char buf[64];
    // Nine significant digits are enough to tell any two different finite floats apart in a
    // failure message.
    std::snprintf(buf, sizeof buf, "float %.9g", static_cast<double>(*f));
    return buf;
  }
  // The byte count reveals differences that the printed text may hide, such as a string cut at an
  // embedded NUL.
  return "string \"" + std::get<std::string>(v) + "\" (" + std::to_string(std::get<std::string>(v).size()) + " bytes)";
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the
// bytes are written out before the caller opens a store on the file.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetTerminal(false); }
  void TearDown() override { Log::SetTerminal(true); }
  // Opens the test's own settings file and reports the store's error text on failure. It then
  // returns null, because a fatal gtest assertion cannot be used in a function that returns a
  // value.
  std::unique_ptr<SettingsStore> OpenStore() {
    std::string error;
    auto store = SettingsStore::Open(path_, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string path_ = dir_ / "settings.db";
};

// One key, the values written to it in order, and what a read through one getter must give. The
// key doubles as the label in failure messages.
struct TypeCase {
  const char* key;
  std::vector<Value> writes;  // in order; none: the key is absent
  As readAs;
  Value expected;
};

// All rows are written into one store before any is checked, so their keys must differ. The table
// is built on the first call and shared by the file and memory tests.
const std::vector<TypeCase>& TypeCases() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  static const std::vector<TypeCase> cases = {
      {"absent int", {}, As::Int, kIntDefault},
      {"absent float", {}, As::Float, kFloatDefault},
      {"absent string", {}, As::String, kStringDefault},
      {"int", {42}, As::Int, 42},
      {"int zero is not absent", {0}, As::Int, 0},
      {"int min", {INT_MIN}, As::Int, INT_MIN},
      {"int max", {INT_MAX}, As::Int, INT_MAX},
      {"float", {0.75f}, As::Float, 0.75f},
      {"float third", {1.0f / 3.0f}, As::Float, 1.0f / 3.0f},
      {"float negative zero", {-0.0f}, As::Float, -0.0f},
      {"float smallest", {std::numeric_limits<float>::denorm_min()}, As::Float,
       std::numeric_limits<float>::denorm_min()},
      {"float infinity", {-inf}, As::Float, -inf},
      {"float nan", {nan}, As::Float, nan},
      {"string", {std::string("AK47")}, As::String, std::string("AK47")},
      {"string empty is not absent", {std::string()}, As::String, std::string()},
      {"string bytes", {kOddBytes}, As::String, kOddBytes},
      {"string long", {std::string(100000, 'z')}, As::String, std::string(100000, 'z')},
      {"int read as float", {5}, As::Float, kFloatDefault},
      {"int read as string", {1}, As::String, kStringDefault},
      {"float read as int", {3.0f}, As::Int, kIntDefault},
      {"string read as int", {std::string("1")}, As::Int, kIntDefault},
      {"string read as float", {std::string("0.5")}, As::Float, kFloatDefault},
      {"int replaced by string, as int", {5, std::string("on")}, As::Int, kIntDefault},
      {"int replaced by string, as string", {5, std::string("on")}, As::String, std::string("on")},
      {"float replaced by int", {0.5f, 9}, As::Int, 9},
      {"same value twice", {3, 4, 4}, As::Int, 4},
      {"", {11}, As::Int, 11},
  };
  return cases;
}

void CheckTypeCases(const SettingsStore& store, const char* when) {
  for (const TypeCase& c : TypeCases()) {
    Value got = Read(store, c.key, c.readAs);
    EXPECT_TRUE(Same(got, c.expected))
        << when << ", key \"" << c.key << "\": got " << Show(got) << ", expected " << Show(c.expected);
    // Presence does not depend on the type read: "int read as string" yields the default, yet its
    // key exists. Only rows without writes must be absent.
    EXPECT_EQ(store.HasKey(c.key), !c.writes.empty()) << when << ", key \"" << c.key << "\"";
  }
}

TEST_F(SettingsStoreTest, TypesAndDefaultsHoldLiveAndAfterReopen) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const TypeCase& c : TypeCases())
      for (const Value& v : c.writes) Write(*store, c.key, v);
    CheckTypeCases(*store, "live");
  }
  // The first store was closed at the end of the block, so these values come from the file and not
  // from that object's memory.
  auto reopened = OpenStore();
  ASSERT_TRUE(reopened);
  CheckTypeCases(*reopened, "reopened");
}

TEST_F(SettingsStoreTest, MemoryStoreKeepsTypesAndWritesNoFile) {
  auto store = SettingsStore::Open(":memory:");
  ASSERT_TRUE(store);
  for (const TypeCase& c : TypeCases())
    for (const Value& v : c.writes) Write(*store, c.key, v);
  CheckTypeCases(*store, "memory");
  EXPECT_EQ(store->Path(), ":memory:");
  // The special name must not end up as a file called ":memory:" in the working directory.
  EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("Coins", 120);
    store->SetString("Music", "off");
    store->SetFloat("Sensitivity", 0.5f);
    store->DeleteKey("Music");
    // Deleting a key that does not exist must leave the other keys alone; Coins and Sensitivity
    // are checked after the reopen.
    store->DeleteKey("never written");
    EXPECT_FALSE(store->HasKey("Music"));
    EXPECT_EQ(store->GetString("Music", "on"), "on");
  }
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Music"));
    EXPECT_EQ(store->GetInt("Coins", 0), 120);
    EXPECT_EQ(store->GetFloat("Sensitivity", 0.75f), 0.5f);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_FALSE(store->HasKey("Sensitivity"));
    store->SetInt("After", 1);  // the store keeps working after a wipe
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_FALSE(store->HasKey("Sensitivity"));
  EXPECT_EQ(store->GetInt("After", 0), 1);
}

TEST_F(SettingsStoreTest, SaveMovesEverythingIntoTheDatabaseFile) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  store->SetString("GState", std::string(20000, 'g'));
  // The WAL must hold something before Save, or finding it empty afterwards would prove nothing.
  ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
  store->Save();
  // Save is expected to leave the WAL file in place with its length cut to zero, so file_size
  // still finds it.
  EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
  // A copy of the database file alone, without the WAL, holds the value.
  fs::copy_file(path_, dir_ / "copy.db");
  std::string copyPath = dir_ / "copy.db";
  auto copy = SettingsStore::Open(copyPath);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetString("GState", "").size(), 20000u);
}

// Key i holds an int, a float or a string by i % 3.
std::string KeyOf(int i) { return "key" + std::to_string(i); }
// For example 3 gives the int 21, 4 gives the float 4.25 and 5 gives "value 5". The value follows
// from the index alone, so the parent can work out what the child wrote.
Value ValueOf(int i) {
  switch (i % 3) {
    case 0: return i * 7;
    case 1: return static_cast<float>(i) + 0.25f;
    default: return "value " + std::to_string(i);
  }
}
// Must use the same i % 3 split as ValueOf, or the check after the kill would read keys through
// the wrong getter.
As TypeOf(int i) { return i % 3 == 0 ? As::Int : i % 3 == 1 ? As::Float : As::String; }

// A child process writes settings and sends each index through a pipe once the setter has
// returned. The parent kills it after at least 300 acknowledgements, then reopens the file and
// looks for every acknowledged value.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveSigkill) {
  constexpr int kAcksBeforeKill = 300;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // With the child's copy of the read end closed, its next write to the pipe fails or raises
    // SIGPIPE if the parent goes away, so it does not keep running alone.
    close(fds[0]);
    auto store = SettingsStore::Open(path_);
    // _exit skips the exit handlers and static destructors that the child inherited from the test
    // process. The separate codes show in the status which step failed.
    if (!store) _exit(2);
    // Keeps writing until killed; each index is sent once its Set… has returned.
    for (int i = 0; i < 1000000; ++i) {
      Write(*store, KeyOf(i), ValueOf(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(4);
  }
  // Without this the parent would hold the pipe open itself, and a child that ended early would
  // cost the full poll timeout instead of giving end of file.
  close(fds[1]);
  std::vector<int> acked;
  // Takes one index from the pipe. It returns false on a timeout, an error or end of file, which
  // ends either loop below.
  auto readAck = [&](int timeoutMs) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    int i;
    // Pipe writes as small as one int are atomic, so an index never arrives in halves.
    if (read(fds[0], &i, sizeof i) != sizeof i) return false;
    acked.push_back(i);
    return true;
  };
  while (static_cast<int>(acked.size()) < kAcksBeforeKill && readAck(10000)) {
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // The child may have got ahead of the parent, and those writes were acknowledged too. A zero
  // timeout suffices because the child is already dead and nothing more can arrive.
  while (readAck(0)) {  // acknowledgements already in the pipe when the child died
  }
  close(fds[0]);
  // Proves that the child was stopped in mid-work by the signal and did not leave through one of
  // its own exit codes.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(static_cast<int>(acked.size()), kAcksBeforeKill);
  // Nothing was checkpointed by a close: the values are in the WAL.
  EXPECT_GT(fs::file_size(path_ + "-wal"), 0u);

  auto store = OpenStore();
  ASSERT_TRUE(store);
  int missing = 0;
  for (int i : acked) {
    if (!Same(Read(*store, KeyOf(i), TypeOf(i)), ValueOf(i))) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << acked.size() << " acknowledged writes";
}

// How a damaged settings file is made; returns the bytes it left in the file.
struct CorruptCase {
  const char* name;
  // Also puts a bogus WAL beside the database, to check that it is moved together with it.
  bool withWal;
  std::string (*make)(const std::string& path);
};

std::string MakeGarbage(const std::string& path) {
  std::string bytes;
  // A fixed pattern, so each run sees the same bytes. The first byte is 7, while an SQLite file
  // begins with the letter S, so the header cannot match.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
  WriteFile(path, bytes);
  return bytes;
}

// Builds a real database and spoils part of its inside. The store is closed before the file is
// read, so that its contents have reached the database file, and 400 strings of 100 bytes make it
// larger than three blocks of 4096.
std::string MakeDamagedPage(const std::string& path) {
  {
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < 400; ++i) store->SetString(KeyOf(i), std::string(100, 'x'));
  }
  std::string bytes = ReadFile(path);
  EXPECT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4096 to 8191. The first 4096 bytes, with the SQLite header, stay intact, so
  // the damage lies beyond what a look at the header would find.
  for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xa5);
  WriteFile(path, bytes);
  return bytes;
}

// "settings.db.corrupt-YYYYMMDD-HHMMSS"
bool IsStampedName(const std::string& name) {
  const std::string prefix = "settings.db.corrupt-";
  const std::string shape = "dddddddd-dddddd";
  // The length is checked first, which keeps the indexing in the loop within the name.
  if (name.size() != prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    char c = name[prefix.size() + i];
    // A 'd' in the shape demands a digit and the other character a dash. The cast is needed
    // because isdigit is undefined for negative char values.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != '-') return false;
  }
  return true;
}

class SettingsStoreCorruptTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, FileIsMovedAsideAndStoreStartsEmpty) {
  const CorruptCase& c = GetParam();
  std::string bytes = c.make(path_);
  std::string walBytes = "not a write-ahead log";
  if (c.withWal) WriteFile(path_ + "-wal", walBytes);

  LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store);
  // The damaged-page case did write this key, so its absence shows that no old rows were carried
  // over.
  EXPECT_FALSE(store->HasKey(KeyOf(0)));

  std::vector<std::string> aside;
  for (const auto& e : fs::directory_iterator(dir_.Path())) {
    std::string name = e.path().filename().string();
    // The WAL and shared-memory files may be moved under the same prefix. Leaving them out makes
    // the count below one per database.
    if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      aside.push_back(e.path().string());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsStampedName(fs::path(aside[0]).filename().string())) << aside[0];
  // The damaged file must be kept byte for byte, so that its contents can still be examined or
  // recovered.
  EXPECT_EQ(ReadFile(aside[0]), bytes);
  if (c.withWal) {
    EXPECT_EQ(ReadFile(aside[0] + "-wal"), walBytes);
  }
  // The space matters: the new name also starts with path_, so without it a message naming only
  // the moved file would match.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, path_ + " "));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0]));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "empty settings"));

  // The new database works and opens cleanly the next time.
  store->SetInt("Coins", 5);
  store.reset();
  log.Clear();
  store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Coins", 0), 5);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "unreadable"));
}

INSTANTIATE_TEST_SUITE_P(Damage, SettingsStoreCorruptTest,
                         ::testing::Values(CorruptCase{"Garbage", true, MakeGarbage},
                                           CorruptCase{"DamagedPage", false, MakeDamagedPage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, FolderThatCannotBeUsedGivesNullAndNamesIt) {
  WriteFile(dir_ / "plain", "a file, not a folder");
  fs::create_directory(dir_ / "readonly");
  // The owner may list and enter the folder but not create files in it.
  chmod((dir_ / "readonly").c_str(), 0500);
  struct Case {
    std::string folder;
    bool applies;
  };
  const Case cases[] = {
      {dir_ / "plain/sub", true},
      // Permission bits do not stop root.
      {dir_ / "readonly", geteuid() != 0},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    SCOPED_TRACE(c.folder);
    LogCapture log;
    std::string error;
    auto store = SettingsStore::Open(c.folder + "/settings.db", &error);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find("Settings folder " + c.folder + " "), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.folder));
  }
  // The file standing where a folder was needed must not be replaced or changed.
  EXPECT_EQ(ReadFile(dir_ / "plain"), "a file, not a folder");
}

TEST_F(SettingsStoreTest, MissingFoldersAreCreated) {
  std::string path = dir_ / "a/b/settings.db";
  auto store = SettingsStore::Open(path);
  ASSERT_TRUE(store);
  store->SetInt("x", 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(store->Path(), path);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Relies on the order of the alternatives in Value: int, float, string.
As AsOf(const Value& v) { return v.index() == 0 ? As::Int : v.index() == 1 ? As::Float : As::String; }

TEST_F(SettingsStoreTest, ALockHeldByAnotherProgramNeverHoldsAFrameAndLosesNothing) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  store->SetInt("before", 1);
  test::LockHolder holder(path_);
  ASSERT_TRUE(holder.Locked());

  LogCapture log;
  const std::vector<std::pair<std::string, Value>> writes = {
      {"Coins", 120},        {"TotalKills", 7},      {"HeadshotKills", 3},
      {"Sensitivity", 0.5f}, {"Music", std::string("off")}, {"CurrentWeapon", std::string("M4")},
      {"GrenadesKit", 2},    {"HealthKit", 1},       {"Coins", 130},
  };
  double longest = 0;
  for (const auto& [key, value] : writes) {
    const auto start = std::chrono::steady_clock::now();
    Write(*store, key, value);
    // The clock covers the setter alone; the read back below is not counted.
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_TRUE(Same(Read(*store, key, AsOf(value)), value)) << key << ": readable at once";
  }
  // The old store waited its 2 s busy timeout in every one of these calls.
  EXPECT_LT(longest, 0.1) << "seconds in the slowest Set while the database was locked";
  EXPECT_GT(store->PendingWrites(), 0u);
  // Nine writes meet the lock, but the message may appear just once.
  EXPECT_EQ(log.Count("another program holds it"), 1) << "the lock is reported once";

  // Release waits for the other process to end, so the lock is gone before Flush tries to write.
  holder.Release();
  ASSERT_TRUE(store->Flush(30.0));
  EXPECT_EQ(store->PendingWrites(), 0u);
  EXPECT_TRUE(log.Contains("the kept values are written now"));

  // The first store is still open, and this second one sees only what reached the database, not
  // values kept in the first one's memory.
  auto reopened = OpenStore();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("before", 0), 1);
  for (size_t i = 0; i + 1 < writes.size(); ++i) {
    const auto& [key, value] = writes[i];
    // Coins is written twice, 120 and then 130, so its rows are skipped here and the final value
    // is checked after the loop.
    if (key == "Coins") continue;
    EXPECT_TRUE(Same(Read(*reopened, key, AsOf(value)), value)) << key;
  }
  EXPECT_EQ(reopened->GetInt("Coins", 0), 130) << "the later value wins";
}

TEST_F(SettingsStoreTest, RowsOfTheWrongKindOrRangeReadAsTheDefault) {
  { OpenStore(); }  // creates the table
  // Uses SQLite directly because the typed setters cannot produce such rows.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Each bad row breaks one rule: -2147483649 is one below the int minimum, 1e300 exceeds the
  // float range, and others hold a value of the wrong kind for their type name. The last two must
  // read normally, including the integer 2 as the float 2.0.
  const char* rows =
      "INSERT INTO settings VALUES('big int', 'int', 1099511627776);"
      "INSERT INTO settings VALUES('low int', 'int', -2147483649);"
      "INSERT INTO settings VALUES('text int', 'int', 'abc');"
      "INSERT INTO settings VALUES('real int', 'int', 1.5);"
      "INSERT INTO settings VALUES('huge float', 'float', 1e300);"
      "INSERT INTO settings VALUES('text float', 'float', 'x');"
      "INSERT INTO settings VALUES('blob string', 'string', x'0001');"
      "INSERT INTO settings VALUES('int string', 'string', 5);"
      "INSERT INTO settings VALUES('odd type', 'bool', 1);"
      "INSERT INTO settings VALUES('good int', 'int', 2147483647);"
      "INSERT INTO settings VALUES('whole float', 'float', 2);";
  ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store);
  struct Case {
    const char* key;
    As as;
    Value expected;
  };
  const Case cases[] = {
      {"big int", As::Int, kIntDefault},          {"low int", As::Int, kIntDefault},
      {"text int", As::Int, kIntDefault},         {"real int", As::Int, kIntDefault},
      {"huge float", As::Float, kFloatDefault},   {"text float", As::Float, kFloatDefault},
      {"blob string", As::String, kStringDefault}, {"int string", As::String, kStringDefault},
      {"odd type", As::Int, kIntDefault},         {"good int", As::Int, INT_MAX},
      {"whole float", As::Float, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(Read(*store, c.key, c.as), c.expected)) << c.key << " read " << Show(Read(*store, c.key, c.as));
    // Rows named "good" or "whole" must load without a warning; each of the others must be named,
    // in quotes, in one.
    const bool fine = std::string(c.key).rfind("good", 0) == 0 || std::string(c.key).rfind("whole", 0) == 0;
    std::string quoted = "\"";  // appended: g++ 12 -O3 sees a false -Wrestrict in "\"" + ...
    quoted += c.key;
    quoted += '"';
    EXPECT_EQ(log.Contains(LogLevel::Warning, quoted), !fine) << c.key;
  }
}

TEST_F(SettingsStoreTest, AReadOnlyFileIsReportedOnceAndItsValuesUsed) {
  {
    auto store = OpenStore();
    store->SetInt("Coins", 50);
  }
  // An immutable file: not even root may write it (ext4 and most Linux file systems).
  if (std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not available here";
  // Clears the immutable flag on every way out, including a failed assertion. It runs before the
  // fixture's TempDir is destroyed, which could not delete the file otherwise.
  struct Unlock {
    std::string path;
    ~Unlock() { (void)std::system(("chattr -i '" + path + "'").c_str()); }
  } unlock{path_};

  LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->ReadOnly());
  EXPECT_EQ(store->GetInt("Coins", 0), 50);
  for (int i = 0; i < 20; ++i) store->SetInt("Coins", 60 + i);
  store->SetString("Music", "off");
  store->Save();
  // The last of the 20 writes stored 60 + 19.
  EXPECT_EQ(store->GetInt("Coins", 0), 79) << "changes live in memory";
  EXPECT_EQ(log.Count("read-only"), 1);
  EXPECT_EQ(log.Entries().size(), 1u) << "nothing per write";
  store.reset();
  // A fresh store sees 50 again, so none of the changes reached the file.
  auto again = OpenStore();
  EXPECT_EQ(again->GetInt("Coins", 0), 50);
}

}  // namespace
}  // namespace fw
