/*
 * Checks an address against a short list of schemes, records it, and outside headless mode starts
 * a launcher process for it. Open drives the whole path: IsAllowed, the record, ReapChildren, then
 * Launch. All of it works on one unlocked process-wide OpenerState, which is why calls must stay
 * on one thread.
 */
#include "engine/net/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

// POSIX leaves this declaration to the program; Launch passes it on so that the launcher inherits
// the environment.
extern char** environ;

namespace fw {
namespace {

struct OpenerState {
  bool headless = true;
  std::vector<std::string> launcher{"xdg-open"};
  std::vector<std::string> opened;
  std::vector<pid_t> children;  // Started launchers not yet reaped.
};

OpenerState& State() {
  static OpenerState s;
  return s;
}

// Collects launchers that have ended, so none lingers as a zombie.
void ReapChildren(OpenerState& s) {
  std::erase_if(s.children, [](pid_t pid) {
    int status = 0;
    // A result of 0 means the child is still running, so its pid stays in the list for a later
    // pass.
    return waitpid(pid, &status, WNOHANG) != 0;  // Ended (pid) or not ours any more (-1).
  });
}

bool Launch(OpenerState& s, const std::string& url) {
  std::vector<std::string> args = s.launcher;
  args.push_back(url);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must be complete before this loop and
  // must not change until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The launcher gets standard input and output only, none of the game's files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the warning below uses rc and not errno.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning("UrlOpener: cannot start " + args.front() + ": " + std::strerror(rc));
    return false;
  }
  s.children.push_back(pid);
  return true;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  // The whole text before the first colon is compared, so "HTTP:" passes after lowering, while
  // "httpx:", a leading space or a missing colon is refused.
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  static constexpr std::array<std::string_view, 4> kAllowed{"http", "https", "market", "mailto"};
  return std::find(kAllowed.begin(), kAllowed.end(), scheme) != kAllowed.end();
}

bool UrlOpener::Open(const std::string& url) {
  OpenerState& s = State();
  if (!IsAllowed(url)) {
    Log::Warning("UrlOpener: refused to open \"" + url + "\": only http, https, market and mailto addresses are opened");
    return false;
  }
  // The address is recorded before the launch, so it stays in Opened() even when Launch fails and
  // this returns false.
  s.opened.push_back(url);
  if (s.headless) return true;
  ReapChildren(s);
  return Launch(s, url);
}

void UrlOpener::SetHeadless(bool headless) { State().headless = headless; }
bool UrlOpener::Headless() { return State().headless; }

void UrlOpener::SetLauncher(std::vector<std::string> argv) {
  // Launch runs the first element as the program; with an empty list that would be the address
  // itself.
  if (argv.empty()) argv = {"xdg-open"};
  State().launcher = std::move(argv);
}

const std::vector<std::string>& UrlOpener::Opened() { return State().opened; }
void UrlOpener::ClearRecord() { State().opened.clear(); }

}  // namespace fw
