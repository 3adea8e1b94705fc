// The file layer on a POSIX host.  Typed names (CP437 bytes) become UTF-8 host
// paths: "\" separates directories like "/", a leading "~/" is the home directory,
// and a name component that does not exist as typed is matched against its
// directory's entries without regard to letter case.  Host errors come back as the
// DOS error numbers of common/file_layer.h.
#pragma once

#include <string>
#include <string_view>

#include "common/file_layer.h"

namespace host {

class PosixFileSystem : public FileSystem {
 public:
  // Takes the home directory from HOME, once.
  PosixFileSystem();

  int Open(std::string_view name, OpenMode mode, std::unique_ptr<File>& file) override;
  int Create(std::string_view name, std::unique_ptr<File>& file) override;
  int CreateReplacement(std::string_view name, std::unique_ptr<ReplacementFile>& file) override;
  int TestCreate(std::string_view name) override;
  int Stamp(std::string_view name, FileStamp& stamp) override;
  bool ExistsAsTyped(std::string_view name) override;
  std::string CurrentFolder() override;

  // The host path a typed name stands for, letter case matched against what exists.
  // Returns 0, or kDosPathNotFound when a directory on the way does not exist.
  int HostPath(std::string_view name, std::string& path) const;

 protected:
  // Opens a host path as open(2) does, retrying an interrupted call: a descriptor,
  // or minus the host error.  Every file this file system opens comes through
  // here, so that a test can play a folder or a file that refuses, which
  // permissions cannot do for root.
  virtual int OpenHost(const std::string& path, int flags, unsigned mode);

 private:
  std::string home_;
};

// The DOS number for a host error code: 2 no such file; 3 no such directory, a name
// too long, a link loop; 5 no permission, read-only, a directory, a file in use or
// locked; 152 a device that is not ready or failed; anything else 256 + the host
// code, so that a full disk and a file-size limit stay apart.
int DosErrorFromErrno(int hostError);

// A short plain-ASCII reason for a failure message: "Access denied", "Disk full".
std::string ErrorReason(int dosError);

}  // namespace host
