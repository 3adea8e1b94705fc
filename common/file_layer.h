// The programs' view of the host file system.  Names are CP437 strings as the user
// typed them ("\" or "/" between directories, "~/" for the home directory, letter
// case ignored when matching an existing entry); results are DOS error numbers, so
// that nothing above this layer sees errno or host paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// The DOS error numbers the programs test.  Host errors without a DOS counterpart
// get numbers above 255 and fall into every "other error" branch.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosDriveNotReady = 152;
inline constexpr int kDosDeviceError = 160;
inline constexpr int kDosOtherError = 256;
// A name that stands for something other than a file the programs can use: a
// FIFO, a socket, or a device where only a regular file will do.
inline constexpr int kDosNotAFile = kDosOtherError + 1;

class File {
 public:
  virtual ~File() = default;
  // Reads up to `size` bytes; `got` tells how many arrived (0 at the end of the file).
  virtual int Read(void* data, std::size_t size, std::size_t& got) = 0;
  // Writes all `size` bytes or fails.
  virtual int Write(const void* data, std::size_t size) = 0;
  // Closes the file; a second call does nothing and returns 0.
  virtual int Close() = 0;
};

// A file written beside its target and put in the target's place only by Commit,
// so that a failure part of the way leaves the old file as it was.  Where the
// target's folder takes no new file but the target itself can be written, the
// target is written over in place instead, still only by Commit.
class ReplacementFile : public File {
 public:
  // Closes the temporary file and renames it over the target.
  virtual int Commit() = 0;
  // Whether Commit will write the target over in place because its folder takes
  // no new file: a write that SIGKILL or a power cut can leave part old, part new.
  // Known as soon as the replacement is made, before anything is written.
  virtual bool FolderTakesNoNewFile() const { return false; }
};

// Who a file is on the disk and how it stood: two stamps differ when the file
// was replaced or written since the first was taken.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t size = 0;
  bool known = false;  // false: no stamp was taken (no file, or a file system that keeps none)
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

enum class OpenMode {
  kReadWrite,  // the DOS default: read and write access
  kReadOnly,
  kReadExclusive,  // read-only, failing when another program holds the file locked
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file; anything else is refused (kDosNotAFile)
  // without waiting for it.
  virtual int Open(std::string_view name, OpenMode mode, std::unique_ptr<File>& file) = 0;
  // Creates a file, emptying one of that name that already exists; a
  // character device is opened to be written, a FIFO or socket refused.
  virtual int Create(std::string_view name, std::unique_ptr<File>& file) = 0;
  // Starts a replacement of `name` (which need not exist yet).  A symbolic link
  // is followed and stays; a device is written straight through; a FIFO or a
  // socket is refused.
  virtual int CreateReplacement(std::string_view name, std::unique_ptr<ReplacementFile>& file) = 0;
  // Whether `name` could be created for writing, answered without emptying or
  // altering an existing file; a new file made by the test is removed again.
  virtual int TestCreate(std::string_view name) = 0;
  // The folder that a relative name is taken from, as an absolute path in CP437;
  // empty for a file system without one.
  virtual std::string CurrentFolder() { return {}; }
  // Whether an entry of exactly this name exists, letter case and all, answered
  // without listing a folder.  A file system that matches every name as typed
  // has this answer from Open.
  virtual bool ExistsAsTyped(std::string_view name) {
    std::unique_ptr<File> file;
    const int error = Open(name, OpenMode::kReadOnly, file);
    if (file) file->Close();
    return error != kDosFileNotFound && error != kDosPathNotFound;
  }
  // The stamp of an existing file, links followed; a file system that keeps
  // none answers with an unknown stamp and kDosOtherError.
  virtual int Stamp(std::string_view name, FileStamp& stamp) {
    (void)name;
    stamp = FileStamp{};
    return kDosOtherError;
  }
};

// Whether `later` was written after `earlier`: `later` exists, and `earlier`
// does not or was last modified before it.  A rescue file is waiting for its
// puzzle when this holds of the two.
inline bool WrittenAfter(FileSystem& files, std::string_view later, std::string_view earlier) {
  FileStamp laterStamp, earlierStamp;
  if (files.Stamp(later, laterStamp) != kDosOk || !laterStamp.known) return false;
  return files.Stamp(earlier, earlierStamp) != kDosOk || !earlierStamp.known ||
         earlierStamp.modified < laterStamp.modified;
}

}  // namespace host
