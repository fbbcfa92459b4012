#pragma once
// InstanceLock: one running copy of the game per data folder. Holds an exclusive
// advisory lock (flock) on "<folder>/ferrowind.lock" for as long as it lives; the
// system drops it when the process ends, however it ends, so a crash leaves no stale
// lock behind. Main thread only.
#include <memory>
#include <string>

namespace fw {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldByAnother, Failed };

  // Takes the lock of `folder` (created when missing) without waiting. `error` says
  // why on Failed.
  static std::unique_ptr<InstanceLock> Acquire(const std::string& folder, Result& result, std::string* error = nullptr);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  const std::string& Path() const { return path_; }

 private:
  InstanceLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace fw
