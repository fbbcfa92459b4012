// config_server: the configuration server for local play. Serves a folder in the
// server's layout on 127.0.0.1 (see README.md):
//
//   config_server --root DIR [--port N] [--init] [--overwrite] [--package NAME] [--delay MS]
//
//   --root DIR      the folder to serve (required)
//   --port N        the port (default 8765; 0 picks a free one)
//   --init          first write the sample site into DIR (existing files are kept
//                   unless --overwrite)
//   --package NAME  the game's package name for --init (default com.lumo.ferrowind)
//   --delay MS      every answer waits MS milliseconds (a slow server)
//
// Prints the base address to give the game: --services-url http://127.0.0.1:N/
// Stops on Ctrl-C.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FolderServer.h"
#include "SampleSite.h"

namespace {

FolderServer* g_server = nullptr;

void OnSignal(int) {
  if (g_server) g_server->Stop();
}

int Usage() {
  std::fputs("usage: config_server --root DIR [--port N] [--init] [--overwrite] [--package NAME] [--delay MS]\n", stderr);
  return 2;
}

bool ParseInt(const char* text, int low, int high, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, package = "com.lumo.ferrowind";
  int port = 8765, delayMs = 0;
  bool init = false, overwrite = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--root" && hasValue) {
      root = argv[++i];
    } else if (a == "--port" && hasValue) {
      if (!ParseInt(argv[++i], 0, 65535, &port)) return Usage();
    } else if (a == "--delay" && hasValue) {
      if (!ParseInt(argv[++i], 0, 600000, &delayMs)) return Usage();
    } else if (a == "--package" && hasValue) {
      package = argv[++i];
    } else if (a == "--init") {
      init = true;
    } else if (a == "--overwrite") {
      overwrite = true;
    } else {
      return Usage();
    }
  }
  if (root.empty() || package.empty() || package.find('/') != std::string::npos) return Usage();

  std::string error;
  if (init && !SampleSite::Write(root, package, overwrite, &error)) {
    std::fprintf(stderr, "config_server: %s\n", error.c_str());
    return 1;
  }
  FolderServer server;
  if (!server.Listen(port, &error)) {
    std::fprintf(stderr, "config_server: %s\n", error.c_str());
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("Serving %s at http://127.0.0.1:%d/\n", root.c_str(), server.Port());
  std::printf("Play against it: ferrowind --services-url http://127.0.0.1:%d/\n", server.Port());
  std::fflush(stdout);
  server.Serve(root, delayMs);
  return 0;
}
