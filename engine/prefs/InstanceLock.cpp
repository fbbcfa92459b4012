/*
 * Takes a lock on a file in the data folder and ties it to an open descriptor that the
 * InstanceLock owns.
 */
#include "engine/prefs/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fw {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& folder, Result& result, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<InstanceLock> {
    result = Result::Failed;
    if (error) *error = why;
    return nullptr;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("the data folder " + folder + " cannot be created: " + ec.message());
  const std::string path = folder + "/ferrowind.lock";
  // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which would hold
  // the lock after the game ended.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return fail("the lock file " + path + " cannot be opened: " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      result = Result::HeldByAnother;
      return nullptr;
    }
    return fail("the lock file " + path + " cannot be locked: " + std::strerror(e));
  }
  result = Result::Acquired;
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, path));
}

// Closing the descriptor releases the lock; the file itself stays for the next run.
InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace fw
