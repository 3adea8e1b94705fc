#include "common/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& reason) {
  bytes.clear();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = Reason(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    reason = Reason(EISDIR);
    return false;
  }
  // A regular file is read straight into a string of its size; whatever else
  // (a pipe, a file still growing) in pieces after it.
  std::size_t filled = 0;
  std::size_t room =
      S_ISREG(status.st_mode) && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 65536;
  bytes.resize(room);
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = Reason(errno);
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  ::close(fd);
  return true;
}

bool WriteHostFileAtomically(const std::string& path, std::string_view bytes, bool replace,
                             std::string& reason) {
  int error = 0;
  if (path == "-") {
    if (!WriteAll(STDOUT_FILENO, bytes, error)) {
      reason = Reason(error);
      return false;
    }
    return true;
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      reason = Reason(EISDIR);
      return false;
    }
    if (!replace) {
      reason = Reason(EEXIST);
      return false;
    }
  }
  std::string temporary = FolderOf(path) + "/.lexigrid-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    reason = Reason(errno);
    return false;
  }
  // A new file gets the usual rights of a file the user creates, an old one keeps
  // its own.
  mode_t mode = 0666;
  if (::stat(path.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(fd, mode);
  bool ok = WriteAll(fd, bytes, error);
  if (ok && ::fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    reason = Reason(error);
    return false;
  }
  return true;
}

}  // namespace host
