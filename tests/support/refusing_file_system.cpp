/*
 * Screens each host-level open against the refusal lists, then hands it to the POSIX base class;
 * refusals come back as negative errno values.
 */
#include "tests/support/refusing_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace host::test_support {

void RefusingFileSystem::RefuseNewEntriesIn(std::string folder, int hostError) {
  refusedFolder_ = std::move(folder);
  folderError_ = hostError;
}

int RefusingFileSystem::OpenHost(const std::string& path, int flags, unsigned mode) {
  const std::size_t slash = path.find_last_of('/');
  // "a/b" gives "a", and a bare "b" gives "", the working directory.
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as an existing entry.
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (folderError_ != 0 && (flags & O_CREAT) != 0 && !exists && folder == refusedFolder_)
    return -folderError_;
  if ((flags & O_ACCMODE) != O_RDONLY && refusedFiles_.count(path) != 0) return -EACCES;
  return PosixFileSystem::OpenHost(path, flags, mode);
}

}  // namespace host::test_support
