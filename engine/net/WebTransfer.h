#pragma once
// The state one web request shares with the worker thread. Used by WebRequest and
// WebWorker only.
#include <atomic>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace fw {

class WebWorker;

struct WebTransfer {
  // Set before the transfer is submitted; read by the worker only after that.
  std::string url;
  WebRequestOptions options;
  std::weak_ptr<WebWorker> worker;

  // Set by the requester (any time); the worker drops the transfer soon after.
  std::atomic<bool> cancelled{false};

  // Written by the worker before it stores done = true (release); read by the requester
  // only after it loads done == true (acquire).
  long status = 0;
  std::string body;
  std::string error;
  std::atomic<bool> done{false};
};

}  // namespace fw
