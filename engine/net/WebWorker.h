#pragma once
// The one background thread that runs every web transfer, all at once, through a
// libcurl multi handle. Used by WebRequest; nothing else needs it.
//
// Lifetime: Shared() starts the worker on first use; Shutdown() (and process exit)
// cancels what is unfinished and joins the thread. Transfers hold only a weak reference
// to the worker, so a request that outlives it is safe.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/net/WebTransfer.h"

namespace fw {

class WebWorker {
 public:
  // The running worker, started if needed. Main thread.
  static std::shared_ptr<WebWorker> Shared();
  // Cancels every unfinished transfer and joins the thread. Main thread.
  static void Shutdown();

  WebWorker();
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  // Queues a transfer; the worker starts it within its next loop turn.
  void Submit(std::shared_ptr<WebTransfer> transfer);
  // Makes the worker look at its queue and cancel flags now. Any thread.
  void Wake();

 private:
  void Run();
  void Stop();

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::shared_ptr<WebTransfer>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace fw
