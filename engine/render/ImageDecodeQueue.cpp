#include "engine/render/ImageDecodeQueue.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>


namespace fw {
namespace {

// The worker and its queue. A function-local static: made on first use, and its
// destructor (at process exit) stops and joins the thread.
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Push(const std::shared_ptr<ImageDecodeJob>& job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(job);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }
  void Hold(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    wake_.notify_all();
  }
  int Pending() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || (!held_ && !queue_.empty()); });
      if (stop_) return;
      std::shared_ptr<ImageDecodeJob> job = queue_.front().lock();
      queue_.pop_front();
      if (!job) continue;  // abandoned
      lock.unlock();
      job->Run();
      job.reset();
#if defined(__GLIBC__)
      // A full-size decode leaves tens of megabytes free in this thread's heap, which
      // glibc would otherwise keep resident; hand them back while off the frame.
      malloc_trim(0);
#endif
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<ImageDecodeJob>> queue_;
  bool held_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

std::shared_ptr<ImageDecodeJob> ImageDecodeQueue::Decode(std::string bytes, ImageLimits limits, glm::ivec2 maxSize) {
  auto job = std::make_shared<ImageDecodeJob>(std::move(bytes), limits, maxSize);
  TheWorker().Push(job);
  return job;
}

void ImageDecodeQueue::Hold(bool held) { TheWorker().Hold(held); }

int ImageDecodeQueue::Pending() { return TheWorker().Pending(); }

}  // namespace fw
