// Where the running program lies, and the files installed with it: an installed
// program finds its data under the prefix it was installed in, from its own
// folder, whatever that prefix was.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The host path of the running program's executable, as the system tells it
// (/proc/self/exe); empty when it does not.
std::string ExecutablePath();

// The file that lies at `relative` (a host path from the executable's folder,
// such as "../share/lexigrid/Lexi.Txt") from the executable at the absolute host
// path `executable`, with "." and ".." taken out, as a name for the file layer
// (CP437).  Empty when `executable` is not absolute, or when the path has no
// name that the file layer would take back to the same host path (a character
// without a CP437 form, a "\").
std::string InstalledFileName(std::string_view executable, std::string_view relative);

}  // namespace host
