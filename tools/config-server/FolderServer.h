#pragma once
// FolderServer: a small HTTP/1.1 GET server on 127.0.0.1 that answers from a folder
// laid out like the configuration server. One thread per connection, one request per
// connection ("Connection: close").
//
// Addresses map to files under the root:
//   /AdsMediation/<package>.json?random=…          AdsMediation/<package>.json
//   /CrossPromotion/GroupsController.php?unique_identifier=<package>
//                                                   CrossPromotion/GroupsController/<package>.txt
//   any other /<path>?<query>                       <path> (the query is ignored)
// Addresses with "..", "\", "%", an empty segment or a leading "." in a segment are
// refused (400); a missing file is 404; anything but GET is 405.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

class FolderServer {
 public:
  // The file (relative to the root) an address asks for; nullopt when refused.
  static std::optional<std::string> MapTarget(std::string_view target);
  // "application/json", "image/png", "image/jpeg", "text/plain" by extension.
  static const char* ContentType(std::string_view path);

  // Binds 127.0.0.1:`port` (0: any free port). False, with `error`, when it cannot.
  bool Listen(int port, std::string* error);
  int Port() const { return port_; }
  // Serves `root` until Stop; each answer waits `delayMs` milliseconds first.
  void Serve(const std::string& root, int delayMs);
  void Stop() { stop_ = true; }

 private:
  void Answer(int fd, const std::string& root, int delayMs);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
};
