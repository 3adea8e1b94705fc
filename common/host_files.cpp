/*
 * Reads and writes whole host files, choosing how to write from what the path names.
 * WriteHostFileAtomically passes bytes straight to standard output or a device, rewrites a file
 * with several names in place, and sends other regular or new files through a temporary renamed
 * over the target. Both ways of reading open through OpenRegularForReading. The pending
 * temporary's path is shared with the signal handler, so it is set before the first byte and
 * cleared after the rename or unlink.
 */
#include "common/host_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/replace_files.h"

namespace host {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

constexpr const char* kNotARegularFile = "not a regular file";

// A write may take only part of the bytes: with 4 of 10 taken, the view shrinks to the other 6 and
// the loop goes on. Empty input succeeds without a call.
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

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Always false, so that a caller can report and return at once; the errno value comes by copy,
// before a later call can change it.
bool Fail(int error, std::string& reason) {
  reason = Reason(error);
  return false;
}

// A device takes the bytes as they come; nothing is replaced.
bool WriteDevice(const std::string& path, std::string_view bytes, std::string& reason) {
  // O_NONBLOCK keeps the open itself from waiting; it is taken off again because WriteAll would
  // report EAGAIN as a failure.
  const int fd = OpenRetrying(path, O_WRONLY | O_NONBLOCK);
  if (fd < 0) return Fail(errno, reason);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int error = 0;
  bool ok = WriteAll(fd, bytes, error);
  // An earlier write error is kept over one from close, and an interrupted close does not count as
  // a failure.
  if (::close(fd) != 0 && ok && errno != EINTR) {
    error = errno;
    ok = false;
  }
  return ok || Fail(error, reason);
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& reason) {
  // Opened without O_TRUNC, so the old content is still there when WriteOverInPlace starts.
  const int fd = OpenRetrying(path, O_WRONLY);
  if (fd < 0) return Fail(errno, reason);
  int error = WriteOverInPlace(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error == 0 || Fail(error, reason);
}

bool WriteThroughTemporary(const std::string& target, bool exists, mode_t oldMode, std::string_view bytes,
                           std::string& reason) {
  RemoveStaleTemporaries(target);
  std::string temporary;
  int fd = -1;
  // O_EXCL refuses a name already taken, so no existing file is overwritten; only that failure
  // earns another name, up to 100 times.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryPathFor(target);
    fd = OpenRetrying(temporary, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno != EEXIST) return Fail(errno, reason);
  }
  if (fd < 0) return Fail(EEXIST, reason);
  SetPendingTemporary(temporary);
  // A new file gets the usual rights of a file the user creates, an old one keeps
  // its own.
  mode_t mode = oldMode;
  if (!exists) {
    // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  int error = 0;
  bool ok = WriteAll(fd, bytes, error);
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (ok && ::fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok && errno != EINTR) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  // Cleared only now, so that a signal during the write still finds the temporary to remove.
  ClearPendingTemporary();
  return ok || Fail(error, reason);
}

// The signal is blocked while its handler runs, so the raised one takes effect on return.
extern "C" void RemoveTemporaryAndEnd(int signal) {
  RemovePendingTemporary();
  // The handler was reset on entry: the signal now ends the program as it
  // would have without it.
  std::raise(signal);
}

}  // namespace

namespace {

// A regular file opened for reading, or -1 with the reason.
int OpenRegularForReading(const std::string& path, std::string& reason, struct stat& status) {
  // Opened without waiting, so that a FIFO without a writer cannot hold the
  // command up; only a regular file is read.
  const int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    // A socket cannot be opened at all, so its kind gives the reason instead of errno.
    if (HostTargetOf(path) == HostTarget::kRefused) {
      reason = kNotARegularFile;
      return -1;
    }
    Fail(errno, reason);
    return -1;
  }
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // A directory opens for reading without error, so it is caught here.
    const int error = S_ISDIR(status.st_mode) ? EISDIR : 0;
    ::close(fd);
    if (error != 0) {
      Fail(error, reason);
    } else {
      reason = kNotARegularFile;
    }
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

// Success with `got` at 0 is the end of the file when `size` is not 0.
int HostReadFile::Read(void* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return kDosAccessDenied;
  for (;;) {
    const ssize_t done = ::read(fd_, data, size);
    if (done >= 0) {
      got = static_cast<std::size_t>(done);
      return kDosOk;
    }
    if (errno == EINTR) continue;
    reason_ = host::Reason(errno);
    return kDosOtherError;
  }
}

int HostReadFile::Write(const void*, std::size_t) {
  return kDosAccessDenied;
}

int HostReadFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless, such as the destructor's after an explicit one.
  fd_ = -1;
  return kDosOk;
}

std::unique_ptr<HostReadFile> OpenHostFile(const std::string& path, std::string& reason) {
  struct stat status {};
  const int fd = OpenRegularForReading(path, reason, status);
  if (fd < 0) return nullptr;
  return std::make_unique<HostReadFile>(fd);
}

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& reason) {
  bytes.clear();
  struct stat status {};
  const int fd = OpenRegularForReading(path, reason, status);
  if (fd < 0) return false;
  // The file is read into a string of its size, and in pieces after it should
  // it still be growing.
  std::size_t filled = 0;
  // The spare byte lets the end be seen without growing: 1000 bytes get 1001, and the second read
  // returns 0. A size of 0 may still hide content, as in /proc.
  bytes.resize(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 65536);
  for (;;) {
    // A read into no space would return 0 and pass for the end of the file.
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

HostTarget HostTargetOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return HostTarget::kNone;
  if (S_ISREG(st.st_mode)) return HostTarget::kRegular;
  if (S_ISDIR(st.st_mode)) return HostTarget::kDirectory;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return HostTarget::kDevice;
  return HostTarget::kRefused;
}

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool WriteHostFileAtomically(const std::string& path, std::string_view bytes, bool replace,
                             std::string& reason) {
  int error = 0;
  if (path == "-") return WriteAll(STDOUT_FILENO, bytes, error) || Fail(error, reason);
  // The rename must replace the file a link leads to, not the link.
  const std::string target = FollowLinks(path);
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno != ENOENT) return Fail(errno, reason);
    return WriteThroughTemporary(target, false, 0, bytes, reason);
  }
  if (S_ISDIR(status.st_mode)) return Fail(EISDIR, reason);
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return WriteDevice(target, bytes, reason);
  if (!S_ISREG(status.st_mode)) {
    reason = kNotARegularFile;
    return false;
  }
  if (!replace) return Fail(EEXIST, reason);
  // A rename would give only this name the new content and leave the others on the old file.
  if (status.st_nlink > 1) return WriteInPlace(target, bytes, reason);
  return WriteThroughTemporary(target, true, status.st_mode & 07777, bytes, reason);
}

void RemoveTemporariesOnSignals() {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old {};
    // A signal already ignored, as SIGHUP is under nohup, or handled elsewhere is left as it is.
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace host
