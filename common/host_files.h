// Whole files by host path, for the command-line tools that take file names as
// the shell gives them (not as a DOS user types them).
#pragma once

#include <string>
#include <string_view>

namespace host {

// Reads the whole file; false with a one-line reason ("No such file or
// directory") when it cannot.
bool ReadHostFile(const std::string& path, std::string& bytes, std::string& reason);

// Writes the file through a temporary file beside it that is renamed over the
// target only once every byte is on the disk, so that a failure leaves no partial
// file and an old file as it was.  With `replace` false an existing file is left
// alone and the call fails ("File exists").  "-" writes to standard output.
bool WriteHostFileAtomically(const std::string& path, std::string_view bytes, bool replace,
                             std::string& reason);

}  // namespace host
