/*
 * Supports replacing a file's content by two routes. For the usual one, links are followed to the
 * real target, leftovers of ended processes are removed, and a temporary path beside the target is
 * chosen for the caller to create, fill and rename. One process-wide buffer and flag remember that
 * path, so it can be deleted if the program is stopped before the rename. The other route
 * overwrites an open file directly, with termination signals held back.
 */
#include "common/replace_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

namespace host {
namespace {

constexpr int kMostLinks = 40;

// The leading part of the base name a temporary file keeps.
constexpr std::size_t kBaseKept = 40;

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pending temporary file, kept in a buffer a signal handler can read.
char g_pending[4096];
std::atomic<bool> g_havePending{false};

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Resolves only links in the last component. A dangling link gives the missing path it points to,
// so a new file lands there; an unreadable link or a chain of 40 gives back the original path.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int step = 0; step < kMostLinks; ++step) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    // The spare byte reveals a link that grew after lstat: for size 5 the buffer holds 6, and a
    // read that fills it may be cut.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) return path;
    if (link[0] == '/') {
      at = link;
    } else {
      const std::size_t slash = at.find_last_of('/');
      at = slash == std::string::npos ? link : at.substr(0, slash + 1) + link;
    }
  }
  return path;
}

// For "docs/a.txt" in process 77, the first call gives "docs/.a.txt.77.1.tmp". Sharing the
// target's folder lets a plain rename put it in place.
std::string TemporaryPathFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOfPath(target);
  const std::string prefix = target.find('/') == std::string::npos ? "" : folder + "/";
  return prefix + "." + BaseOf(target).substr(0, kBaseKept) + "." + std::to_string(::getpid()) + "." +
         std::to_string(++counter) + ".tmp";
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOfPath(target);
  const std::string prefix = "." + BaseOf(target).substr(0, kBaseKept) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    // What stands between the prefix and ".tmp" is "PID.N".
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) ||
        !AllDigits(middle.substr(dot + 1)))
      continue;
    // At most nine digits, so the number fits both stol and pid_t.
    if (dot > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(middle.substr(0, dot))));
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only probes. Just ESRCH proves the owner gone; a refusal such as EPERM means it
    // still runs, and its temporary must stay.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

void SetPendingTemporary(const std::string& path) {
  // The flag drops before the buffer changes and rises after, so a handler interrupting the copy
  // never sees half a path. A path too long for the buffer stays unrecorded.
  g_havePending.store(false);
  if (path.size() >= sizeof g_pending) return;
  std::memcpy(g_pending, path.c_str(), path.size() + 1);
  g_havePending.store(true);
}

void ClearPendingTemporary() {
  g_havePending.store(false);
}

void RemovePendingTemporary() {
  // The exchange lets just one caller claim the path, and unlink may be called from a signal
  // handler.
  if (g_havePending.exchange(false)) ::unlink(g_pending);
}

TerminationSignalsHeld::TerminationSignalsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof old_);
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(old_));
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(old_), nullptr);
}

int WriteOverInPlace(int fd, const char* data, std::size_t size) {
  TerminationSignalsHeld held;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  const off_t oldSize = st.st_size;
  const auto newSize = static_cast<off_t>(size);
  // Growing from 100 to 250 bytes reserves all 250 before the first write, so a full disk shows up
  // while the old content is still intact.
  if (newSize > oldSize) {
    int error;
    do {
      error = ::posix_fallocate(fd, 0, newSize);
    } while (error == EINTR);
    if (error != 0) {
      // Whatever part of the room was made goes again.
      while (::ftruncate(fd, oldSize) != 0 && errno == EINTR) {
      }
      return error;
    }
  }
  off_t at = 0;
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  // A shorter result loses its old tail only after the new bytes are written.
  if (newSize < oldSize) {
    int truncated;
    do {
      truncated = ::ftruncate(fd, newSize);
    } while (truncated != 0 && errno == EINTR);
    if (truncated != 0) return errno;
  }
  int synced;
  do {
    synced = ::fsync(fd);
  } while (synced != 0 && errno == EINTR);
  return synced != 0 ? errno : 0;
}

}  // namespace host
