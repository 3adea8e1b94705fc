// A test's own corner of the disk: a new temporary directory that becomes the
// working directory, with HOME, XDG_CONFIG_HOME and XDG_DATA_HOME inside it.  The destructor goes
// back to the old working directory and environment and removes everything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::test_support {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Absolute paths of the directory and of the home directory inside it.
  const std::string& Path() const { return path_; }
  const std::string& Home() const { return home_; }

  // Whole-file helpers on host paths (relative ones are inside the directory).
  static void WriteBytes(const std::string& path, std::string_view bytes);
  static std::string ReadBytes(const std::string& path);

 private:
  std::string path_;
  std::string home_;
  std::string oldWorkingDir_;
  std::optional<std::string> oldHome_;
  std::optional<std::string> oldConfigHome_;
  std::optional<std::string> oldDataHome_;
};

}  // namespace host::test_support
