// The per-user file that holds a program's settings block between runs:
// $XDG_CONFIG_HOME/<program>/<program>.dat, or ~/.config/... when XDG_CONFIG_HOME is
// unset.  The block is replaced as a whole through a temporary file and a rename, so
// a failure never leaves half a block behind.
#pragma once

#include <optional>
#include <string>

#include "common/settings_store.h"

namespace host {

class SettingsFile : public SettingsStore {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  // Lexigrid's file, from the environment.  Empty when neither XDG_CONFIG_HOME nor
  // HOME is set.
  static std::string DefaultPath();

  const std::string& Path() const { return path_; }
  std::optional<std::string> Load() override;
  bool Save(const std::string& bytes) override;
  // In the file beside the block whose name ends in ".folder" in place of
  // ".dat": the folder's path in the locale's encoding and a line feed.
  std::string LoadFolder() override;
  bool SaveFolder(const std::string& folder) override;
  // The folder of the block's file, made when it is not there yet.
  std::string Folder() override;

 private:
  std::string path_;
};

}  // namespace host
