// Preloaded into a program under test (LD_PRELOAD), this makes reads of one
// file fail with an I/O error once they reach a given offset, as a failing disk
// does: READ_ERROR_NAME is the end of the file's path, READ_ERROR_AT the offset.
// Everything else reads as usual.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);

bool NamesTheFile(int fd, const char* name) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  const std::size_t size = std::strlen(name);
  return static_cast<std::size_t>(length) >= size && std::strcmp(path + length - size, name) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
  static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
  const char* name = std::getenv("READ_ERROR_NAME");
  const char* at = std::getenv("READ_ERROR_AT");
  if (name != nullptr && at != nullptr && NamesTheFile(fd, name)) {
    const off_t failAt = std::atoll(at);
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset >= failAt) {
      errno = EIO;
      return -1;
    }
    if (offset + static_cast<off_t>(size) > failAt) size = static_cast<size_t>(failAt - offset);
  }
  return real(fd, data, size);
}
