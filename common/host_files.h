// Whole files by host path, for the command-line tools that take file names as
// the shell gives them (not as a DOS user types them).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/file_layer.h"

namespace host {

// A regular file opened by host path for reading from the front, in pieces as
// its reader asks, so that a file of any size is never held whole.  A failed
// read is kDosOtherError, its reason kept.
class HostReadFile : public File {
 public:
  explicit HostReadFile(int fd) : fd_(fd) {}
  ~HostReadFile() override { Close(); }
  HostReadFile(const HostReadFile&) = delete;
  HostReadFile& operator=(const HostReadFile&) = delete;
  int Read(void* data, std::size_t size, std::size_t& got) override;
  int Write(const void* data, std::size_t size) override;
  int Close() override;
  // Why the last read failed ("Input/output error").
  const std::string& Reason() const { return reason_; }

 private:
  int fd_;
  std::string reason_;
};

// Opens a file for HostReadFile's reading as ReadHostFile opens it (only a
// regular file, without waiting on a FIFO); null with a one-line reason when
// it cannot.
std::unique_ptr<HostReadFile> OpenHostFile(const std::string& path, std::string& reason);

// Reads the whole of a regular file; false with a one-line reason ("No such
// file or directory") when it cannot.  Anything but a regular file (a FIFO, a
// device, a socket) is refused at once, without waiting on it.
bool ReadHostFile(const std::string& path, std::string& bytes, std::string& reason);

// What an output's path names before the output is written.
enum class HostTarget {
  kNone,       // nothing yet (or a dangling link): the file is made
  kRegular,    // a regular file, replaced
  kDevice,     // a character or block device, written straight through
  kDirectory,  // refused
  kRefused,    // a FIFO or a socket, refused
};
HostTarget HostTargetOf(const std::string& path);

// Whether two paths name the same file (the same device and inode, links
// followed); false when either names nothing.
bool SameHostFile(const std::string& a, const std::string& b);

// Writes the file whole or not at all.  A regular file (a symbolic link is
// followed and stays) is written through a temporary file beside it that is
// renamed over it only once every byte is on the disk, so that a failure leaves
// no partial file and an old file as it was; a file with more than one name is
// written over in place, after room for every byte is reserved, so that all its
// names show the new content.  A device is written straight through; a FIFO or
// a socket is refused.  With `replace` false an existing regular file is left
// alone and the call fails ("File exists").  "-" writes to standard output.
bool WriteHostFileAtomically(const std::string& path, std::string_view bytes, bool replace,
                             std::string& reason);

// Puts handlers on SIGTERM, SIGHUP and SIGINT that remove the temporary file of
// a write under way before the signal ends the program, for the programs that
// have no handlers of their own.
void RemoveTemporariesOnSignals();

}  // namespace host
