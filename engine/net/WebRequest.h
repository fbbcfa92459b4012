#pragma once
// HTTP(S) GET requests that run in the background and are polled from the main thread.
//
//   auto request = fw::WebRequest::Get(url, {10});  // 10-second timeout, 1 MiB cap
//   ... each frame: if (request->IsDone()) { use Status(), Body(), Error() }
//
// Every request has a whole-transfer timeout (name lookup, connect, TLS and body
// together) and a size cap on the body. TLS certificates and host names are always
// verified, against the system's certificate store or the given CA file. Redirects are
// followed (at most 5, http and https only).
//
// All transfers share one worker thread (started by the first Get, stopped and joined
// at exit or by StopAll). A WebRequest object belongs to the thread that created it
// (the main thread): call its members from that thread only. Dropping the last
// reference to an unfinished request cancels it; the worker lets go of it safely.
// Do not start requests from static destructors.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace fw {

struct WebTransfer;

struct WebRequestOptions {
  // Size caps for a response body, in bytes.
  static constexpr std::size_t kTextMaxBytes = std::size_t{1} << 20;     // 1 MiB
  static constexpr std::size_t kPictureMaxBytes = std::size_t{4} << 20;  // 4 MiB
  static constexpr double kDefaultTimeoutSeconds = 10.0;

  // WebRequestOptions{10}, WebRequestOptions{10, WebRequestOptions::kPictureMaxBytes}.
  WebRequestOptions(double timeout = kDefaultTimeoutSeconds, std::size_t maxBody = kTextMaxBytes,
                    std::string caFilePath = {})
      : timeoutSeconds(timeout), maxBytes(maxBody), caFile(std::move(caFilePath)) {}

  // Whole transfer, in seconds; zero, negative or not a number means the default.
  double timeoutSeconds = kDefaultTimeoutSeconds;
  // Largest accepted body in bytes; a longer one ends the transfer with an error.
  // Zero means kTextMaxBytes.
  std::size_t maxBytes = kTextMaxBytes;
  // PEM file of the certificate authorities to trust instead of the system's store
  // (tests use it with their own certificate). Empty: the system's store.
  std::string caFile;
};

class WebRequest {
 public:
  // Starts a GET of `url` at once; never blocks on the network.
  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // True once the transfer has ended (answer, failure, timeout or Cancel). Cheap: one
  // atomic load while pending. The results below are filled when this first returns true.
  bool IsDone();

  // The HTTP status of the answer; 0 while pending and when no answer arrived (no
  // connection, name lookup failure, timeout, TLS failure, cancel).
  long Status() const { return status_; }
  // The body received (bytes, not necessarily text). Empty while pending; on an HTTP
  // error status it holds the server's error page.
  const std::string& Body() const { return body_; }
  // The body moved out (Body() is empty afterwards), for a caller that hands it on.
  std::string TakeBody() { return std::move(body_); }
  // Empty on success (a status below 400). Otherwise one of:
  //   "HTTP/1.1 404 Not Found"             HTTP error status (status line, standard reason)
  //   "Cannot resolve destination host"    name lookup failed
  //   "Cannot connect to destination host" connection refused or host unreachable
  //   "Request timeout"                    timeoutSeconds passed
  //   "Response too large (over N bytes)"  the body passed maxBytes
  //   "SSL ..."                            TLS failure, certificate or host name rejected
  //   "Request cancelled"                  Cancel, drop or StopAll
  //   "Network error: ..."                 anything else, with the transport's words
  const std::string& Error() const { return error_; }
  const std::string& Url() const { return url_; }

  // Ends the request now: IsDone() turns true with the error "Request cancelled". Does
  // nothing once the request is done.
  void Cancel();

  // "HTTP/1.1 <status> <standard reason phrase>" (the phrase left out for statuses
  // without one).
  static std::string StatusLine(long status);

  // Cancels every unfinished request and joins the worker thread. The next Get starts a
  // new worker. Requests created before report "Request cancelled" when polled.
  static void StopAll();

  // True when this build's transport can time out a name lookup (threaded or
  // asynchronous resolver). Without it a stuck lookup can outlast timeoutSeconds.
  static bool ResolverTimesOut();

 private:
  WebRequest(std::string url, std::shared_ptr<WebTransfer> transfer);

  std::string url_;
  std::shared_ptr<WebTransfer> transfer_;
  bool done_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace fw
