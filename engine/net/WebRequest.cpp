/*
 * Gives the main thread a handle to a GET that WebWorker carries out on its own thread. Get fills
 * a WebTransfer, keeps one reference in the request and submits another, so either side may let go
 * first. IsDone polls the transfer's done flag and, once it is set, moves the results into the
 * request's own fields, which the getters read. Cancel settles the request locally without waiting
 * for the worker.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <utility>

#include "engine/log/Log.h"
#include "engine/net/WebTransfer.h"
#include "engine/net/WebWorker.h"

namespace fw {
namespace {

const char* ReasonPhrase(long status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity Too Large";
    case 414: return "Request-URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    case 511: return "Network Authentication Required";
    // Null tells StatusLine to leave the phrase out, so 599 becomes "HTTP/1.1 599".
    default: return nullptr;
  }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  // The resolver is checked on the first Get only, so the warning appears at most once per
  // process.
  static bool checkedResolver = false;
  if (!checkedResolver) {
    checkedResolver = true;
    if (!ResolverTimesOut()) {
      Log::Warning("WebRequest: this libcurl resolves names synchronously; a stuck name lookup can outlast the request timeout");
    }
  }
  std::shared_ptr<WebWorker> worker = WebWorker::Shared();
  auto transfer = std::make_shared<WebTransfer>();
  // The URL is copied here because the request takes the original by move below.
  transfer->url = url;
  transfer->options = std::move(options);
  transfer->worker = worker;
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), transfer));
  // Submitting comes last: from here on the worker may read the transfer, so url, options and
  // worker must already be set.
  worker->Submit(std::move(transfer));
  return request;
}

WebRequest::WebRequest(std::string url, std::shared_ptr<WebTransfer> transfer)
    : url_(std::move(url)), transfer_(std::move(transfer)) {}

WebRequest::~WebRequest() {
  // The worker holds its own reference to the transfer, so it can still finish with it after this
  // object is gone.
  if (!done_) Cancel();
}

bool WebRequest::IsDone() {
  // The results are moved out of the transfer just once. Without this early return a second call
  // would overwrite body_ and error_ with the emptied strings.
  if (done_) return true;
  // Acquire pairs with the release store in the worker's Finish, which makes status, body and
  // error readable after it.
  if (!transfer_->done.load(std::memory_order_acquire)) return false;
  done_ = true;
  status_ = transfer_->status;
  body_ = std::move(transfer_->body);
  error_ = std::move(transfer_->error);
  return true;
}

void WebRequest::Cancel() {
  // An answer that arrived before this call is collected and kept, not replaced by the cancel
  // error.
  if (IsDone()) return;
  // The flag is set before the wake-up so that the woken worker finds it. The lock gives null when
  // the worker has already been shut down.
  transfer_->cancelled.store(true);
  if (std::shared_ptr<WebWorker> worker = transfer_->worker.lock()) worker->Wake();
  // With done_ set, IsDone no longer looks at the transfer, so whatever the worker still writes
  // there is ignored.
  done_ = true;
  status_ = 0;
  body_.clear();
  error_ = "Request cancelled";
}

std::string WebRequest::StatusLine(long status) {
  std::string line = "HTTP/1.1 " + std::to_string(status);
  if (const char* reason = ReasonPhrase(status)) {
    line += ' ';
    line += reason;
  }
  return line;
}

void WebRequest::StopAll() { WebWorker::Shutdown(); }

bool WebRequest::ResolverTimesOut() {
  // This asks the libcurl loaded at run time, which may have other features than the headers
  // suggest.
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info != nullptr && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

}  // namespace fw
