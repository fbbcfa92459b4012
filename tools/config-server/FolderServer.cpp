/*
 * Answers GET requests on the loopback address with files from a folder. Listen must succeed
 * before Serve, which polls the socket and gives each connection its own detached thread; there
 * Answer reads the request, has MapTarget turn the address into a relative path and sends the
 * file. Serve closes the listening socket as it returns and stop_ is not set back, so an object
 * serves once. The threads are not joined and call through the object, which must outlive them.
 */
#include "FolderServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

constexpr size_t kMaxRequestBytes = 8192;

// Refusing a leading dot covers "." and ".." as well as hidden files. Percent escapes are not
// decoded, so "%" is refused rather than taken literally.
bool SafeSegment(std::string_view s) {
  return !s.empty() && s.front() != '.' && s.find_first_of("\\%") == std::string_view::npos;
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection the
    // client has closed into an error return; without it SIGPIPE would by default end the process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void Reply(int fd, int status, const char* reason, const char* type, const std::string& body) {
  std::ostringstream head;
  head << "HTTP/1.1 " << status << ' ' << reason << "\r\nContent-Type: " << type
       << "\r\nContent-Length: " << body.size() << "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  SendAll(fd, head.str() + body);
}

}  // namespace

std::optional<std::string> FolderServer::MapTarget(std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  std::string_view path = target.substr(1), query;
  if (size_t q = path.find('?'); q != std::string_view::npos) {
    query = path.substr(q + 1);
    path = path.substr(0, q);
  }
  std::string out;
  // A controller answer: NAME.php?unique_identifier=ID → NAME/ID.txt
  constexpr std::string_view kKey = "unique_identifier=";
  if (path.ends_with(".php")) {
    // The key must come first in the query: "?unique_identifier=a.b&x=1" yields the id "a.b",
    // while "?x=1&unique_identifier=a.b" is refused.
    if (!query.starts_with(kKey)) return std::nullopt;
    std::string_view id = query.substr(kKey.size());
    if (size_t amp = id.find('&'); amp != std::string_view::npos) id = id.substr(0, amp);
    // SafeSegment lets a slash through, and the loop below would split "a/b" into two valid
    // segments, so the id is tested for one here.
    if (!SafeSegment(id) || id.find('/') != std::string_view::npos) return std::nullopt;
    out = std::string(path.substr(0, path.size() - 4)) + "/" + std::string(id) + ".txt";
  } else {
    out = std::string(path);
  }
  // Every segment must be a plain name.
  std::string_view rest = out;
  // Empty segments fail too, so "/", "/a//b" and "/a/" are all refused.
  while (true) {
    size_t slash = rest.find('/');
    if (!SafeSegment(rest.substr(0, slash))) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return out;
}

const char* FolderServer::ContentType(std::string_view path) {
  if (path.ends_with(".json")) return "application/json";
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".jpg") || path.ends_with(".jpeg")) return "image/jpeg";
  return "text/plain; charset=utf-8";
}

bool FolderServer::Listen(int port, std::string* error) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // A failed socket call is caught only here; until then the descriptor is -1 and setsockopt on it
  // merely fails.
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // For port 0 the system picks the port, so the real number is read back for Port().
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

void FolderServer::Serve(const std::string& root, int delayMs) {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 200 ms time-out lets the loop notice Stop while no client connects.
    if (::poll(&p, 1, 200) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    // The root is captured by copy because the thread can outlive this call and the string it was
    // given.
    std::thread([this, fd, root, delayMs] {
      Answer(fd, root, delayMs);
      ::close(fd);
    }).detach();
  }
  ::close(listenFd_);
}

void FolderServer::Answer(int fd, const std::string& root, int delayMs) {
  // Five seconds is the limit for each read, not for the whole request; a client that stays silent
  // that long is dropped without an answer.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string request;
  char buffer[1024];
  // The size is tested before each read of up to 1024 bytes, so a request can grow to 9215 bytes.
  // Reaching the limit is no error: the first line is parsed from what has arrived.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, target, version;
  line >> method >> target >> version;
  // The wait comes before any check, so error answers are delayed as well; other connections go on
  // in their own threads.
  if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  if (method != "GET") {
    Reply(fd, 405, "Method Not Allowed", "text/plain", "GET only\n");
    return;
  }
  const std::optional<std::string> file = MapTarget(target);
  if (!file) {
    Reply(fd, 400, "Bad Request", "text/plain", "bad address\n");
    std::fprintf(stderr, "400 %s\n", target.c_str());
    return;
  }
  const std::string full = root + "/" + *file;
  std::error_code ec;
  std::ifstream in;
  // Opening a folder as a stream can succeed on Linux, so only regular files are opened and a
  // folder gets 404. The error code keeps a failed lookup from throwing.
  if (std::filesystem::is_regular_file(full, ec)) in.open(full, std::ios::binary);
  if (!in.is_open()) {
    Reply(fd, 404, "Not Found", "text/plain", "not found\n");
    std::fprintf(stderr, "404 %s\n", target.c_str());
    return;
  }
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reply(fd, 200, "OK", ContentType(*file), body);
  std::fprintf(stderr, "200 %s (%zu bytes)\n", target.c_str(), body.size());
}
