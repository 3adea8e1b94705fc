// Where a program keeps its small block of settings between runs.
#pragma once

#include <optional>
#include <string>

namespace host {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored bytes, or nothing when no block has been stored (or it cannot be read).
  virtual std::optional<std::string> Load() = 0;
  // Replaces the stored block as a whole; false when that failed (the old block stays).
  virtual bool Save(const std::string& bytes) = 0;
  // The folder kept beside the block (CP437), that a relative file name in the
  // block is relative to; empty when none is kept.
  virtual std::string LoadFolder() { return {}; }
  virtual bool SaveFolder(const std::string& /*folder*/) { return true; }
  // The folder the block itself is kept in (CP437), where a file that has no
  // other place can go; empty when there is none.
  virtual std::string Folder() { return {}; }
};

// A block kept in memory, for tests.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> stored;
  std::optional<std::string> Load() override { return stored; }
  bool Save(const std::string& bytes) override {
    stored = bytes;
    return true;
  }
  std::string folder;
  std::string home;  // the store's own folder
  std::string LoadFolder() override { return folder; }
  std::string Folder() override { return home; }
  bool SaveFolder(const std::string& kept) override {
    folder = kept;
    return true;
  }
};

}  // namespace host
