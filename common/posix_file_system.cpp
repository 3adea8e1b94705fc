#include "common/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/cp437.h"
#include "common/replace_files.h"

namespace host {
namespace {

// DOS's "file not open", for a replacement that has already been finished.
constexpr int kDosFileNotOpen = 103;

int LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Host names are UTF-8; only the ASCII letters have a case to ignore, so comparing
// byte by byte never lets one multi-byte character stand for another.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The one entry of `directory` that equals `component` ignoring case; false when
// there is none, more than one, or the directory cannot be listed.
bool UniqueCaseMatch(const std::string& directory, const std::string& component, std::string& match) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  int found = 0;
  while (const dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (SameIgnoringCase(entryName, component)) {
      ++found;
      match = entryName;
    }
  }
  closedir(dir);
  return found == 1;
}

std::string ParentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A failed call on `path`: a missing entry is "path not found" when the directory it
// should be in is missing too (a dangling link on the way), "file not found" otherwise.
int FailureOn(int hostError, const std::string& path) {
  if (hostError == ENOENT) {
    struct stat st;
    if (stat(ParentOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  }
  return DosErrorFromErrno(hostError);
}

int OpenPath(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Linux closes the descriptor even when close reports EINTR, so that is no failure.
int CloseFd(int fd) {
  if (::close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
  return kDosOk;
}

int ReadSome(int fd, void* data, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return kDosOk;
    }
    if (errno != EINTR) return DosErrorFromErrno(errno);
  }
}

int WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return kDosOk;
}

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { Close(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  int Read(void* data, std::size_t size, std::size_t& got) override {
    got = 0;
    if (fd_ < 0) return kDosFileNotOpen;
    return ReadSome(fd_, data, size, got);
  }
  int Write(const void* data, std::size_t size) override {
    if (fd_ < 0) return kDosFileNotOpen;
    return WriteAll(fd_, data, size);
  }
  int Close() override {
    if (fd_ < 0) return kDosOk;
    int fd = fd_;
    fd_ = -1;
    return CloseFd(fd);
  }

 private:
  int fd_;
};

// The temporary file beside the target.  Once a write has failed, nothing more is
// written and Commit removes the temporary instead of renaming it.  Close without
// Commit, and destruction without Commit, abandon the replacement the same way.
class PosixReplacement : public ReplacementFile {
 public:
  PosixReplacement(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
    SetPendingTemporary(temporary_);
  }
  ~PosixReplacement() override { Abandon(); }
  PosixReplacement(const PosixReplacement&) = delete;
  PosixReplacement& operator=(const PosixReplacement&) = delete;

  int Read(void* data, std::size_t size, std::size_t& got) override {
    got = 0;
    if (fd_ < 0) return kDosFileNotOpen;
    return ReadSome(fd_, data, size, got);
  }

  int Write(const void* data, std::size_t size) override {
    if (fd_ < 0) return kDosFileNotOpen;
    if (writeError_ != kDosOk) return writeError_;
    writeError_ = WriteAll(fd_, data, size);
    return writeError_;
  }

  int Close() override {
    Abandon();
    return kDosOk;
  }

  int Commit() override {
    if (fd_ < 0) return finished_;
    finished_ = Finish();
    return finished_;
  }

 private:
  int Finish() {
    if (writeError_ != kDosOk) {
      Abandon();
      return writeError_;
    }
    int synced;
    do {
      synced = ::fsync(fd_);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
      int error = DosErrorFromErrno(errno);
      Abandon();
      return error;
    }
    int fd = fd_;
    fd_ = -1;
    if (int error = CloseFd(fd); error != kDosOk) {
      ::unlink(temporary_.c_str());
      ClearPendingTemporary();
      return error;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      int error = FailureOn(errno, target_);
      ::unlink(temporary_.c_str());
      ClearPendingTemporary();
      return error;
    }
    ClearPendingTemporary();
    // Make the rename itself durable; a directory that cannot be synced changes
    // nothing about the result.
    int dir = OpenPath(ParentOf(target_), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return kDosOk;
  }

  void Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    ClearPendingTemporary();
    finished_ = kDosFileNotOpen;
  }

  int fd_;
  std::string temporary_;
  std::string target_;
  int writeError_ = kDosOk;
  int finished_ = kDosOk;
};

// The target itself, written over where its folder takes no temporary file beside
// it, where it has more than one name (so that every name shows the new
// content), or where it is a device (written straight through, never replaced).  The bytes are kept until
// Commit, which first makes room for all of them, so that a full disk or a file-size limit leaves the old
// file as it was; only a failure while the bytes themselves go out can leave it part old, part new. Close, or
// destruction, without Commit leaves the file untouched.  Like the temporary file, it holds only what was
// written and reads at its end.
class PosixInPlace : public ReplacementFile {
 public:
  PosixInPlace(int fd, bool device, bool folderTakesNoNewFile = false)
      : fd_(fd), device_(device), folderTakesNoNewFile_(folderTakesNoNewFile) {}
  ~PosixInPlace() override { Abandon(); }
  PosixInPlace(const PosixInPlace&) = delete;
  PosixInPlace& operator=(const PosixInPlace&) = delete;

  int Read(void*, std::size_t, std::size_t& got) override {
    got = 0;
    return fd_ < 0 ? kDosFileNotOpen : kDosOk;
  }

  int Write(const void* data, std::size_t size) override {
    if (fd_ < 0) return kDosFileNotOpen;
    bytes_.append(static_cast<const char*>(data), size);
    return kDosOk;
  }

  int Close() override {
    Abandon();
    return kDosOk;
  }

  int Commit() override {
    if (fd_ < 0) return finished_;
    int error = Finish();
    int fd = fd_;
    fd_ = -1;
    if (int closed = CloseFd(fd); error == kDosOk) error = closed;
    finished_ = error;
    return error;
  }

  bool FolderTakesNoNewFile() const override { return folderTakesNoNewFile_; }

 private:
  int Finish() {
    if (device_) return WriteAll(fd_, bytes_.data(), bytes_.size());
    return DosErrorFromErrno(WriteOverInPlace(fd_, bytes_.data(), bytes_.size()));
  }

  void Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    finished_ = kDosFileNotOpen;
  }

  int fd_;
  bool device_;
  bool folderTakesNoNewFile_;
  std::string bytes_;
  int finished_ = kDosOk;
};

}  // namespace

int DosErrorFromErrno(int hostError) {
  switch (hostError) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EWOULDBLOCK:  // a lock held by another program
      return kDosAccessDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kDosDriveNotReady;
    default:
      return kDosOtherError + hostError;
  }
}

std::string ErrorReason(int dosError) {
  switch (dosError) {
    case kDosOk:
      return "No error";
    case kDosFileNotFound:
      return "File not found";
    case kDosPathNotFound:
      return "Path not found";
    case 4:
      return "Too many open files";
    case kDosAccessDenied:
      return "Access denied";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error";
    case kDosFileNotOpen:
      return "File not open";
    case kDosDriveNotReady:
      return "Drive not ready or I/O error";
    case kDosDeviceError:
      return "Device write fault";
    case kDosNotAFile:
      return "Not a regular file";
    default:
      break;
  }
  if (dosError > kDosOtherError) {
    switch (dosError - kDosOtherError) {
      case ENOSPC:
#ifdef EDQUOT
      case EDQUOT:
#endif
        return "Disk full";
      case EFBIG:
        return "File too large";
      case EMFILE:
      case ENFILE:
        return "Too many open files";
      case ENOMEM:
        return "Not enough memory";
      default:
        break;
    }
  }
  return "Error " + std::to_string(dosError);
}

PosixFileSystem::PosixFileSystem() {
  if (const char* home = std::getenv("HOME")) home_ = home;
}

int PosixFileSystem::HostPath(std::string_view name, std::string& path) const {
  std::string text = Cp437ToUtf8Text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  if (!home_.empty() && text.size() >= 2 && text[0] == '~' && text[1] == '/') {
    text = home_ + text.substr(1);
  }

  // Component by component: one that exists as typed stays; a missing one takes
  // the single entry of its directory that differs only in letter case.  After an
  // error other than "missing" the rest stays as typed, and the call that follows
  // reports that error itself.
  path.clear();
  bool matching = true;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = text.find('/', start);
    bool last = slash == std::string::npos;
    std::string component = text.substr(start, last ? std::string::npos : slash - start);
    if (matching && !component.empty() && component != "." && component != "..") {
      struct stat st;
      if (::lstat((path + component).c_str(), &st) != 0) {
        if (errno == ENOENT) {
          std::string match;
          if (UniqueCaseMatch(path, component, match)) {
            component = match;
          } else if (!last) {
            path += text.substr(start);
            return kDosPathNotFound;
          }
        } else {
          matching = false;
        }
      }
    }
    path += component;
    if (last) break;
    path += '/';
    start = slash + 1;
  }
  return kDosOk;
}

bool PosixFileSystem::ExistsAsTyped(std::string_view name) {
  std::string text = Cp437ToUtf8Text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  if (!home_.empty() && text.size() >= 2 && text[0] == '~' && text[1] == '/') text = home_ + text.substr(1);
  struct stat st;
  return ::lstat(text.c_str(), &st) == 0;
}

std::string PosixFileSystem::CurrentFolder() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return Utf8ToCp437(path);
}

int PosixFileSystem::OpenHost(const std::string& path, int flags, unsigned mode) {
  const int fd = OpenPath(path, flags, static_cast<mode_t>(mode));
  return fd >= 0 ? fd : -errno;
}

namespace {

// What an existing name stands for, for a write.
enum class WriteTarget { kMissing, kRegular, kDevice, kRefused, kDirectory };

bool NamesFifoOrSocket(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

WriteTarget WriteTargetOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return WriteTarget::kRegular;
  if (S_ISDIR(st.st_mode)) return WriteTarget::kDirectory;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return WriteTarget::kDevice;
  return WriteTarget::kRefused;
}

}  // namespace

int PosixFileSystem::Open(std::string_view name, OpenMode mode, std::unique_ptr<File>& file) {
  file.reset();
  std::string path;
  if (int error = HostPath(name, path); error != kDosOk) return error;
  // Opened without waiting, so that a FIFO without a writer cannot hold the
  // program up; anything but a regular file is then refused.
  int fd = OpenHost(path, (mode == OpenMode::kReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK, 0);
  if (fd < 0 && NamesFifoOrSocket(path)) return kDosNotAFile;
  if (fd < 0) return FailureOn(-fd, path);
  // A directory opens read-only on this host, but it is no file to the programs.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kDosAccessDenied;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return kDosNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == OpenMode::kReadExclusive) {
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      int error = DosErrorFromErrno(errno);
      ::close(fd);
      return error;
    }
    ::flock(fd, LOCK_UN);
  }
  file = std::make_unique<PosixFile>(fd);
  return kDosOk;
}

int PosixFileSystem::Create(std::string_view name, std::unique_ptr<File>& file) {
  file.reset();
  std::string path;
  if (int error = HostPath(name, path); error != kDosOk) return error;
  struct stat st;
  if (NamesFifoOrSocket(path)) return kDosNotAFile;
  int fd = OpenHost(path, O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (fd < 0 && NamesFifoOrSocket(path)) return kDosNotAFile;
  if (fd < 0) return FailureOn(-fd, path);
  if (::fstat(fd, &st) == 0 && WriteTargetOf(st) == WriteTarget::kRefused) {
    ::close(fd);
    return kDosNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file = std::make_unique<PosixFile>(fd);
  return kDosOk;
}

int PosixFileSystem::CreateReplacement(std::string_view name, std::unique_ptr<ReplacementFile>& file) {
  file.reset();
  std::string typed;
  if (int error = HostPath(name, typed); error != kDosOk) return error;
  // Through a symbolic link the file it points to is replaced and the link stays.
  const std::string target = FollowLinks(typed);

  struct stat st;
  bool exists = false;
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    switch (WriteTargetOf(st)) {
      case WriteTarget::kDirectory:
        return kDosAccessDenied;
      case WriteTarget::kRefused:
        return kDosNotAFile;
      case WriteTarget::kDevice: {
        const int fd = OpenHost(target, O_WRONLY | O_NONBLOCK, 0);
        if (fd < 0) return FailureOn(-fd, target);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = std::make_unique<PosixInPlace>(fd, true);
        return kDosOk;
      }
      default:
        break;
    }
    exists = true;
    mode = st.st_mode & 07777;
    // A file of more than one name is written over in place, so that every name
    // shows the new content.
    if (st.st_nlink > 1) {
      const int fd = OpenHost(target, O_WRONLY, 0);
      if (fd < 0) return FailureOn(-fd, target);
      file = std::make_unique<PosixInPlace>(fd, false);
      return kDosOk;
    }
  } else if (errno != ENOENT) {
    return FailureOn(errno, target);
  }

  RemoveStaleTemporaries(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryPathFor(target);
    // A new file gets 0666 less the umask from open itself; a replaced one keeps
    // the mode of the old one.
    int fd = OpenHost(temporary, O_RDWR | O_CREAT | O_EXCL, exists ? 0600 : 0666);
    if (fd == -EEXIST) continue;
    if (fd < 0 && exists && (fd == -EACCES || fd == -EPERM)) {
      // The folder takes no new file, but the file may still be written over, after
      // the same test as TestCreate's, which never empties it.
      const int inPlace = OpenHost(target, O_WRONLY, 0);
      if (inPlace >= 0) {
        file = std::make_unique<PosixInPlace>(inPlace, false, true);
        return kDosOk;
      }
    }
    if (fd < 0) return FailureOn(-fd, temporary);
    if (exists) ::fchmod(fd, mode);
    file = std::make_unique<PosixReplacement>(fd, std::move(temporary), target);
    return kDosOk;
  }
  return DosErrorFromErrno(EEXIST);
}

int PosixFileSystem::TestCreate(std::string_view name) {
  std::string path;
  if (int error = HostPath(name, path); error != kDosOk) return error;
  // An existing file is opened for writing but never truncated; a new name is
  // created exclusively and removed again.  Two rounds cover a file that appears
  // or goes between the two opens.
  for (int round = 0; round < 2; ++round) {
    // Never waiting on a FIFO, which is no file to write either.
    int fd = OpenHost(path, O_WRONLY | O_NONBLOCK, 0);
    if (fd < 0 && NamesFifoOrSocket(path)) return kDosNotAFile;
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) == 0 && WriteTargetOf(st) == WriteTarget::kRefused) {
        ::close(fd);
        return kDosNotAFile;
      }
      return CloseFd(fd);
    }
    if (fd != -ENOENT) return FailureOn(-fd, path);
    fd = OpenHost(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      int error = CloseFd(fd);
      ::unlink(path.c_str());
      return error;
    }
    if (fd != -EEXIST) return FailureOn(-fd, path);
  }
  return DosErrorFromErrno(EEXIST);
}

int PosixFileSystem::Stamp(std::string_view name, FileStamp& stamp) {
  stamp = FileStamp{};
  std::string path;
  if (int error = HostPath(name, path); error != kDosOk) return error;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FailureOn(errno, path);
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.size = st.st_size;
  stamp.known = true;
  return kDosOk;
}

}  // namespace host
