#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web request tests: plain or TLS, one
// thread per connection, one request per connection ("Connection: close").
#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fw::test {

struct HttpReply {
  HttpReply(int code, std::string reasonPhrase, std::string content, std::vector<std::string> extraHeaders = {},
            bool sendChunked = false)
      : status(code), reason(std::move(reasonPhrase)), body(std::move(content)),
        headers(std::move(extraHeaders)), chunked(sendChunked) {}

  int status = 200;
  std::string reason = "OK";
  std::string body;
  std::vector<std::string> headers;  // Extra "Name: value" lines.
  bool chunked = false;              // Sent without Content-Length, in 256-byte chunks.
};

class LocalHttpServer {
 public:
  // Called on a connection thread with the request path ("/ok?x=1").
  using Handler = std::function<HttpReply(const std::string& path)>;

  // Plain HTTP when certPath is empty; TLS with that certificate and key otherwise.
  explicit LocalHttpServer(Handler handler, const std::string& certPath = "", const std::string& keyPath = "");
  // Stops accepting and joins every connection thread (handlers must return first).
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  bool Ok() const { return listenFd_ >= 0; }

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler handler_;
  SSL_CTX* tls_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

// A port on 127.0.0.1 with nothing listening on it (connections are refused).
int ClosedPort();

}  // namespace fw::test
