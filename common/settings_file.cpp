/*
 * Keeps two small files side by side, the settings block and the path of a folder. Both go through
 * the same Load and Save, since the folder methods build a second SettingsFile on a name derived
 * from the first. Saving makes missing directories, loading makes none. With an empty path nothing
 * is read or written, and callers get false or an empty result.
 */
#include "common/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/cp437.h"

namespace host {
namespace {

// Anything larger than this is not a settings block; reading stops there.
constexpr std::size_t kReadLimit = 4096;

// Works from the deepest directory up to the first that exists, then creates on the way back: with
// only /a there, /a/b/c makes /a/b first. An empty name is the root's, left when "/x" is cut at
// its slash.
bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat info {};
  if (stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  auto slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) return false;
  // Another process may make the directory between the stat and the mkdir, so EEXIST counts as
  // success.
  return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  // A write may take fewer bytes than asked, so each round goes on from what is done.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string SettingsFile::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME, as it would depend on the current
  // directory.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/lexigrid/lexigrid.dat";
}

std::optional<std::string> SettingsFile::Load() {
  if (path_.empty()) return std::nullopt;
  // Only a regular file can hold the block: a pipe or a device put in its place
  // must not make the start wait or read forever.
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1024];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    // The size is checked before the append, so with full reads a long file yields 5120 bytes: the
    // fifth piece is still taken at exactly 4096.
    if (n == 0 || bytes.size() > kReadLimit) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

bool SettingsFile::Save(const std::string& bytes) {
  if (path_.empty()) return false;
  auto slash = path_.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
  if (!MakeDirectories(dir)) return false;
  // The temporary file lies in the target's own directory, because a rename cannot cross file
  // systems.
  std::string temp = path_ + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  // The sync comes before the rename, so that the name does not pass to data still unwritten. With
  // ok on the right, fsync and close run even after a failed write.
  ok = (fsync(fd) == 0) && ok;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

namespace {

// Turns "x/lexigrid.dat" into "x/lexigrid.folder"; an empty path stays empty, so that Load and
// Save refuse it.
std::string FolderPath(const std::string& blockPath) {
  if (blockPath.empty()) return {};
  const std::size_t dot = blockPath.rfind(".dat");
  return (dot == std::string::npos ? blockPath : blockPath.substr(0, dot)) + ".folder";
}

}  // namespace

std::string SettingsFile::LoadFolder() {
  std::optional<std::string> bytes = SettingsFile(FolderPath(path_)).Load();
  if (!bytes) return {};
  std::string folder = bytes->substr(0, bytes->find('\n'));
  // Only an absolute path is a folder to take names from.
  if (folder.empty() || folder[0] != '/') return {};
  return Utf8ToCp437(folder);
}

bool SettingsFile::SaveFolder(const std::string& folder) {
  return SettingsFile(FolderPath(path_)).Save(Cp437ToUtf8Text(folder) + "\n");
}

}  // namespace host

namespace host {

std::string SettingsFile::Folder() {
  if (path_.empty()) return {};
  const std::size_t slash = path_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
  if (!MakeDirectories(dir)) return {};
  return Utf8ToCp437(dir);
}

}  // namespace host
