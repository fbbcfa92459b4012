/*
 * Runs many HTTP transfers on one thread through a libcurl multi handle. Submit queues a transfer
 * under the mutex and wakes Run, which configures an easy handle for it, drives all handles
 * together and publishes each outcome through Finish. The easy handles and the Active map belong
 * to the worker thread alone; other threads reach it through the queue, the stop flag, the
 * transfers' atomics and the wake-up call. On stop, Run finishes every queued and running transfer
 * as cancelled before it returns, so the multi handle is empty when it is cleaned up.
 */
#include "engine/net/WebWorker.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace fw {
namespace {

// Per-transfer state the worker thread owns while the transfer runs.
struct Active {
  // This reference keeps the transfer alive when the requester drops its own while libcurl is
  // still working.
  std::shared_ptr<WebTransfer> transfer;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  // libcurl writes into this array by address, so an Active must not move in memory while its
  // handle exists.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* active = static_cast<Active*>(user);
  const size_t n = size * count;
  // Returning less than the offered size makes libcurl end the transfer, so a cancel takes effect
  // even in the middle of a body.
  if (active->transfer->cancelled.load(std::memory_order_relaxed)) return 0;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 10 and 8
  // bytes held, a chunk of 2 fits and one of 3 is refused whole.
  if (n > active->maxBytes - active->body.size()) {
    active->tooLarge = true;
    return 0;  // Ends the transfer with CURLE_WRITE_ERROR.
  }
  active->body.append(data, n);
  return n;
}

std::string Detail(const Active& active, CURLcode code) {
  // The handle's own message is more specific than the generic text for the code, but libcurl may
  // leave it empty.
  if (active.errorBuffer[0] != '\0') return active.errorBuffer;
  return curl_easy_strerror(code);
}

std::string ErrorText(const Active& active, CURLcode code, long status) {
  // This comes before the switch because a refusal by WriteBody reaches here as a plain write
  // error. CURLE_FILESIZE_EXCEEDED is libcurl's own refusal under the size limit set in Configure.
  if (active.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return "Response too large (over " + std::to_string(active.maxBytes) + " bytes)";
  }
  switch (code) {
    case CURLE_OK:
      return status >= 400 ? WebRequest::StatusLine(status) : std::string();
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "SSL certificate rejected: " + Detail(active, code);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return "SSL error: " + Detail(active, code);
    default:
      return "Network error: " + Detail(active, code);
  }
}

void Finish(Active& active, long status, std::string error) {
  WebTransfer& t = *active.transfer;
  t.status = status;
  t.body = std::move(active.body);
  t.error = std::move(error);
  // The store comes last: once the requester sees done, it moves the strings out, so nothing may
  // touch them here afterwards.
  t.done.store(true, std::memory_order_release);
}

// Sets every option of one transfer. False when libcurl refuses one (the transfer then
// fails at once with the returned text).
bool Configure(Active& active, std::string* failure) {
  const WebTransfer& t = *active.transfer;
  CURL* e = active.easy;
  double seconds = t.options.timeoutSeconds;
  // The negated comparison catches NaN as well as zero and negative values; infinity is caught by
  // isfinite.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = WebRequestOptions::kDefaultTimeoutSeconds;
  // The cap of 86400 seconds gives 86,400,000 ms, which fits a 32-bit long. The floor of 1 matters
  // because libcurl takes 0 as no timeout: 0.0004 s would round to 0 and becomes 1 ms.
  const long ms = std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0));
  active.maxBytes = t.options.maxBytes == 0 ? WebRequestOptions::kTextMaxBytes : t.options.maxBytes;

  CURLcode rc = CURLE_OK;
  // After the first refused option the rest are skipped, so rc keeps the error that caused the
  // failure.
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, option, value);
  };
  set(CURLOPT_URL, t.url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(&active));
  set(CURLOPT_ERRORBUFFER, active.errorBuffer);
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_NOSIGNAL, 1L);
  // A cancelled or timed-out transfer must not wait for its name lookup to finish.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_TIMEOUT_MS, ms);
  set(CURLOPT_CONNECTTIMEOUT_MS, ms);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.options.caFile.empty()) set(CURLOPT_CAINFO, t.options.caFile.c_str());
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(active.maxBytes));
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_USERAGENT, "ferrowind/0.1");
  set(CURLOPT_WRITEFUNCTION, &WriteBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&active));
  if (rc != CURLE_OK) {
    *failure = "Network error: " + std::string(curl_easy_strerror(rc));
    return false;
  }
  return true;
}

struct WorkerHolder {
  std::shared_ptr<WebWorker> worker;
  // At process exit this drops the holder's reference; if it is the last one, ~WebWorker stops and
  // joins the thread.
  ~WorkerHolder() { worker.reset(); }
};

WorkerHolder& Holder() {
  // Initialised before the holder exists, so that at exit the holder (and the worker
  // thread's TLS state) goes before the TLS library's own clean-up. Never paired with
  // curl_global_cleanup: lookups abandoned at exit may still run.
  static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)initialised;
  static WorkerHolder holder;
  return holder;
}

}  // namespace

std::shared_ptr<WebWorker> WebWorker::Shared() {
  WorkerHolder& h = Holder();
  // After Shutdown the pointer is empty, so the next call builds a fresh worker with its own
  // thread and multi handle.
  if (!h.worker) h.worker = std::make_shared<WebWorker>();
  return h.worker;
}

void WebWorker::Shutdown() { Holder().worker.reset(); }

WebWorker::WebWorker() {
  // The multi handle must exist before the thread starts, since Run uses it without any lock.
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
  // The thread must be joined before the multi handle it uses is cleaned up.
  Stop();
  curl_multi_cleanup(multi_);
}

void WebWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // Without the wake-up the join could wait for the current poll to run out, up to a second. A
  // wake-up sent just before the poll begins is not lost: that poll returns at once.
  Wake();
  if (thread_.joinable()) thread_.join();
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(transfer));
  }
  Wake();
}

void WebWorker::Wake() { curl_multi_wakeup(multi_); }

void WebWorker::Run() {
  // Each Active sits behind a unique_ptr because libcurl holds its address for the error buffer
  // and write callback, and that must survive map growth.
  std::unordered_map<CURL*, std::unique_ptr<Active>> active;
  // Ends a running transfer. The handle leaves the multi handle before it is cleaned up, and the
  // Active is erased last because Finish still takes the body from it.
  auto end = [&](CURL* easy, long status, std::string error) {
    auto it = active.find(easy);
    curl_multi_remove_handle(multi_, easy);
    Finish(*it->second, status, std::move(error));
    curl_easy_cleanup(easy);
    active.erase(it);
  };

  for (;;) {
    std::vector<std::shared_ptr<WebTransfer>> incoming;
    bool stop = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping empties the queue in one step, so the lock is not held while transfers are set
      // up.
      incoming.swap(queue_);
      stop = stop_;
    }
    for (auto& transfer : incoming) {
      auto a = std::make_unique<Active>();
      a->transfer = std::move(transfer);
      a->easy = curl_easy_init();
      std::string failure;
      // A transfer queued just before a stop is still answered here, so its requester does not
      // poll forever.
      if (stop || a->transfer->cancelled.load()) {
        failure = "Request cancelled";
      } else if (a->easy == nullptr) {
        failure = "Network error: cannot create a transfer";
      } else if (Configure(*a, &failure) && curl_multi_add_handle(multi_, a->easy) == CURLM_OK) {
        active.emplace(a->easy, std::move(a));
        continue;
      } else if (failure.empty()) {
        // Configure supplies its own text when it fails, so an empty one means
        // curl_multi_add_handle refused the handle.
        failure = "Network error: cannot start the transfer";
      }
      Finish(*a, 0, std::move(failure));
      if (a->easy != nullptr) curl_easy_cleanup(a->easy);
    }

    // The handles are gathered first because end erases from the map, which would break the loop
    // over it.
    std::vector<CURL*> cancelled;
    for (auto& [easy, a] : active) {
      if (stop || a->transfer->cancelled.load()) cancelled.push_back(easy);
    }
    for (CURL* easy : cancelled) end(easy, 0, "Request cancelled");
    if (stop) break;

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The handle and result are copied out because the message is no longer valid once end
      // removes the handle.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = active.find(easy);
      if (it == active.end()) continue;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      // An answer cut short (too large, timed out mid-body) is not an answer.
      if (code != CURLE_OK) {
        status = 0;
        it->second->body.clear();
      }
      // The text is built before end, which destroys the Active it reads.
      std::string error = ErrorText(*it->second, code, status);
      end(easy, status, std::move(error));
    }
    // Returns early on socket activity, on libcurl's own timers and on Wake().
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace fw
