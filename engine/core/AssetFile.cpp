/*
 * Reads one whole regular file into a caller's buffer through POSIX calls. The byte reader and the
 * text reader share one template, so they make the same checks and give the same messages. The
 * path is opened first and examined through the open descriptor, so the file that was checked is
 * the one that is read.
 */
#include "engine/core/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {
namespace {

// Reads into any byte container of char-sized elements.
template <class Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string& error, std::size_t maxBytes) {
  // Emptied before the first check, so the refusals below leave no old content behind.
  out.clear();
  const std::string name = "'" + path + "'";
  if (path.empty()) {
    error = "the path is empty";
    return false;
  }
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = name + (errno == ENOENT ? " does not exist" : " cannot be opened: " + std::string(std::strerror(errno)));
    return false;
  }
  // Closes the descriptor on every way out below, including an exception from the resize.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = name + " cannot be examined: " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = name + " is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = name + " is not a regular file";
    return false;
  }
  // The cap is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is refused.
  // Testing before the resize keeps an oversized file from costing memory.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    error = name + " is " + std::to_string(st.st_size) + " bytes, more than the limit of " +
            std::to_string(maxBytes);
    return false;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    // One read may deliver less than asked, so `done` is the offset of the next. A 10-byte file
    // that arrives as 6 and then 4 bytes asks for 10 at offset 0, then 4 at offset 6.
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      error = name + " cannot be read: " + std::strerror(errno);
      out.clear();
      return false;
    }
    if (n == 0) break;  // shrank while being read: keep what is there
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

}  // namespace

bool AssetFile::Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     std::size_t maxBytes) {
  return ReadInto(path, bytes, error, maxBytes);
}

bool AssetFile::ReadText(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
  return ReadInto(path, text, error, maxBytes);
}

}  // namespace fw
