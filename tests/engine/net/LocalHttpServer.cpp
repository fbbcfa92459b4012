/*
 * Answers web requests over real loopback sockets. The constructor binds a port and starts one
 * accept thread, which gives each connection a thread of its own; that thread reads a request,
 * calls the handler and writes its reply. Connection threads share the handler and the TLS context
 * without a lock, so a handler must cope with calls at the same time, while the mutex guards only
 * the list of threads. Shutdown goes from the accept thread to the connections and then to the TLS
 * context.
 */
#include "tests/engine/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace fw::test {
namespace {

// Returns a loopback socket that the caller must close, or -1. Port 0 lets the kernel pick a free
// port, so servers running side by side don't collide; PortOf reads the choice back.
int BoundSocket(bool listening) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listening && listen(fd, 64) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// Reads and writes over the socket or its TLS session.
struct Stream {
  int fd;
  SSL* ssl;
  int Read(char* buffer, int size) { return ssl ? SSL_read(ssl, buffer, size) : static_cast<int>(recv(fd, buffer, size, 0)); }
  // A single call may take only part of the data, so this loops until all of it is sent. An error,
  // a closed connection or a timeout gives false.
  bool Write(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      // MSG_NOSIGNAL covers only the plain branch; SSL_write has no such flag and relies on
      // SIGPIPE being ignored for the whole process.
      const int n = ssl ? SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done))
                        : static_cast<int>(send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL));
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
};

// Chunk sizes go out in hexadecimal: 256 becomes "100". The loop body runs before its test, so 0
// gives "0" and not an empty string.
std::string Hex(size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), digits[n % 16]);
    n /= 16;
  } while (n);
  return s;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler, const std::string& certPath, const std::string& keyPath)
    : handler_(std::move(handler)) {
  // A client that gives up mid-answer must not kill the test program.
  std::signal(SIGPIPE, SIG_IGN);
  if (!certPath.empty()) {
    tls_ = SSL_CTX_new(TLS_server_method());
    // Returning here leaves listenFd_ at -1, so Ok() reports false and no thread starts; the
    // destructor still frees the context.
    if (SSL_CTX_use_certificate_file(tls_, certPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, keyPath.c_str(), SSL_FILETYPE_PEM) != 1) {
      return;
    }
  }
  listenFd_ = BoundSocket(true);
  if (listenFd_ < 0) return;
  port_ = PortOf(listenFd_);
  // Started last, because the loop uses the listening socket and the TLS context at once.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // The accept thread must end first: after that nothing can add to connections_, and the swap
  // below takes every thread there is to join.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(connections_);
  }
  for (auto& t : threads) t.join();
  if (tls_) SSL_CTX_free(tls_);
}

void LocalHttpServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waits at most 20 ms, so the loop sees stop_ soon after it is set instead of blocking in
    // accept.
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LocalHttpServer::Serve(int fd) {
  // Five seconds per read or write, so a silent client cannot hold up the join in the destructor
  // for good.
  timeval limit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // The client refused our certificate, for example.
      SSL_free(ssl);
      close(fd);
      return;
    }
  }
  Stream stream{fd, ssl};
  std::string request;
  char buffer[4096];
  // Stops at the blank line that ends the headers, or once 64 KiB have come in; a request body is
  // not waited for.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const int n = stream.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t first = request.find(' ');
  // For "GET /ok?x=1 HTTP/1.1" the spaces are at 3 and 11, so the handler gets the 7 characters
  // from 4. Without two spaces no reply is sent and the connection just closes.
  const size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
  if (second != std::string::npos) {
    const HttpReply reply = handler_(request.substr(first + 1, second - first - 1));
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\nConnection: close\r\n";
    for (const std::string& h : reply.headers) head += h + "\r\n";
    if (reply.chunked) {
      head += "Transfer-Encoding: chunked\r\n\r\n";
      bool ok = stream.Write(head);
      // A body of 600 bytes goes out as pieces of 256, 256 and 88, with sizes "100", "100" and
      // "58". An empty body sends only the closing zero chunk.
      for (size_t at = 0; ok && at < reply.body.size(); at += 256) {
        const std::string piece = reply.body.substr(at, 256);
        ok = stream.Write(Hex(piece.size()) + "\r\n" + piece + "\r\n");
      }
      if (ok) stream.Write("0\r\n\r\n");
    } else {
      head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
      stream.Write(head + reply.body);
    }
  }
  if (ssl) {
    // Sends the TLS close notice without waiting for the client's. SSL_free leaves the descriptor
    // open, so it is closed separately below.
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  close(fd);
}

// Binds without listening to learn a free port, then releases it. Returns 0 when no socket could
// be bound.
int ClosedPort() {
  const int fd = BoundSocket(false);
  if (fd < 0) return 0;
  const int port = PortOf(fd);
  close(fd);
  return port;
}

}  // namespace fw::test
