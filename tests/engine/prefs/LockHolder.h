#pragma once
// LockHolder: another process that holds a settings database's write lock (BEGIN
// EXCLUSIVE) from construction until Release() or destruction. Test support only.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace fw::test {

class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      sqlite3* db = nullptr;
      if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
      if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
      char c = 'L';
      if (write(up[1], &c, 1) != 1) _exit(4);
      if (read(down[0], &c, 1) < 0) _exit(5);  // until the test lets go, or dies
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    release_ = down[1];
    char c = 0;
    locked_ = read(up[0], &c, 1) == 1 && c == 'L';
    close(up[0]);
  }
  ~LockHolder() { Release(); }
  bool Locked() const { return locked_; }
  void Release() {
    if (pid_ <= 0) return;
    char c = 'R';
    if (write(release_, &c, 1) != 1) kill(pid_, SIGKILL);
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

}  // namespace fw::test
