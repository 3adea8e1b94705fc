// `lexigrid pdf` runs the PDF writer, a program of its own beside Lexigrid: the
// drawing libraries it needs (cairo, fontconfig and theirs) would otherwise be
// loaded at every start of the interactive program, for a command few runs use.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/program_files.h"
#include "crossword/commands/commands.h"

namespace lexigrid {
namespace {

// Where the PDF writer lies: beside the program in a build tree, in the
// installed program's libexec folder otherwise.
std::vector<std::string> PdfWriterPaths() {
  std::vector<std::string> paths;
  const std::string self = host::ExecutablePath();
  const std::size_t slash = self.find_last_of('/');
  if (slash == std::string::npos) return paths;
  const std::string folder = self.substr(0, slash);
  paths.push_back(folder + "/lexigrid-pdf");
  paths.push_back(folder + "/" LEXIGRID_PDF_FROM_BIN);
  return paths;
}

}  // namespace

int PdfCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  std::vector<char*> argv;
  std::string name = "lexigrid-pdf";
  argv.push_back(name.data());
  std::vector<std::string> copies(args.begin(), args.end());
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(out);
  std::fflush(err);
  int error = ENOENT;
  for (const std::string& path : PdfWriterPaths()) {
    ::execv(path.c_str(), argv.data());
    error = errno;
  }
  std::fprintf(err, "error: cannot start the PDF writer lexigrid-pdf: %s\n", std::strerror(error));
  return 1;
}

}  // namespace lexigrid
