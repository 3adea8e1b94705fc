/*
 * Finds the running executable and turns a path relative to its folder into a CP437 name for the
 * file layer. The path is worked out on text alone, so nothing here checks that the file exists.
 */
#include "common/program_files.h"

#include <unistd.h>

#include <vector>

#include "common/cp437.h"

namespace host {

std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return {};
    // readlink cuts a long path silently, so a completely filled buffer may hold only part and is
    // doubled for another try.
    if (static_cast<std::size_t>(got) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(got));
    buffer.resize(buffer.size() * 2);
  }
}

std::string InstalledFileName(std::string_view executable, std::string_view relative) {
  if (executable.empty() || executable.front() != '/') return {};
  std::vector<std::string_view> parts;
  auto walk = [&parts](std::string_view path) {
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else {
        parts.push_back(part);
      }
    }
  };
  // With "/opt/bin/app" and "../share/x", this leaves "opt", "bin"; the second walk pops "bin",
  // giving "/opt/share/x".
  walk(executable.substr(0, executable.rfind('/')));
  walk(relative);
  std::string path;
  for (std::string_view part : parts) {
    path += '/';
    path += part;
  }
  if (path.empty() || path.find('\\') != std::string::npos) return {};
  std::string name = Utf8ToCp437(path);
  if (Cp437ToUtf8Text(name) != path) return {};
  return name;
}

}  // namespace host
