// The POSIX file system with folders that take no new entries and files that take
// no writing, as permissions make them for anyone but root.  The tests run as
// root, whom permissions refuse nothing.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "common/posix_file_system.h"

namespace host::test_support {

class RefusingFileSystem : public PosixFileSystem {
 public:
  // Creating an entry that does not exist yet in `folder` fails with `hostError`.
  // Folders and files are host paths as the file system forms them: relative to
  // the working directory, "" for the working directory itself.
  void RefuseNewEntriesIn(std::string folder, int hostError);
  // Opening `path` for writing fails with "permission denied".
  void RefuseWritingTo(std::string path) { refusedFiles_.insert(std::move(path)); }

 protected:
  int OpenHost(const std::string& path, int flags, unsigned mode) override;

 private:
  std::string refusedFolder_;
  int folderError_ = 0;
  std::set<std::string> refusedFiles_;
};

}  // namespace host::test_support
