/*
 * Saves the process-wide working directory and environment, points them into a fresh directory,
 * and puts them back on destruction. Because that state belongs to the whole process, instances
 * that overlap must be destroyed in reverse order of creation.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace host::test_support {
namespace {

// An empty optional means unset, which differs from set but empty, so PutEnv can restore either
// state exactly.
std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void PutEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string base = GetEnv("TMPDIR").value_or("/tmp");
  std::string pattern = base + "/lexigrid-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed under " + base);
  // Resolves symbolic links in the base, so the stored path is absolute and stays valid after the
  // directory change.
  path_ = std::filesystem::canonical(pattern).string();
  home_ = path_ + "/home";
  std::filesystem::create_directory(home_);
  oldWorkingDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
  oldHome_ = GetEnv("HOME");
  oldConfigHome_ = GetEnv("XDG_CONFIG_HOME");
  oldDataHome_ = GetEnv("XDG_DATA_HOME");
  PutEnv("HOME", home_);
  PutEnv("XDG_CONFIG_HOME", home_ + "/.config");
  PutEnv("XDG_DATA_HOME", home_ + "/.local/share");
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Leaves the directory before it is removed. The error_code overloads keep filesystem errors
  // from throwing out of the destructor.
  std::filesystem::current_path(oldWorkingDir_, ignored);
  PutEnv("HOME", oldHome_);
  PutEnv("XDG_CONFIG_HOME", oldConfigHome_);
  PutEnv("XDG_DATA_HOME", oldDataHome_);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ScratchDir::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace host::test_support
