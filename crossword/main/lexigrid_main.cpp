// Entry point of Lexigrid on the real terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "common/fatal.h"
#include "common/lp_printer.h"
#include "common/ncurses_terminal.h"
#include "common/posix_file_system.h"
#include "common/settings_file.h"
#include "crossword/main/lexigrid.h"

namespace {

constexpr const char* kHelp =
    "Usage: lexigrid\n"
    "A crossword puzzle constructor for the text terminal: define a puzzle, place its\n"
    "words on the grid, write the clues, then save it and print or preview it.\n"
    "Everything is chosen from the menus inside the program; it takes no parameters.\n"
    "Needs a terminal of at least 80 x 20 characters.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

constexpr const char* kVersion = "Lexigrid V3.0b\n";

int Run() {
  host::NcursesTerminal terminal("Lexigrid");
  try {
    host::PosixFileSystem files;
    host::SettingsFile settings(host::SettingsFile::DefaultPath());
    host::LpPrinter printer;
    lexigrid::LexigridHost services{terminal, files, settings, printer};
    const int status = lexigrid::RunLexigrid(services);
    terminal.Shutdown();
    return status;
  } catch (const host::FatalError& error) {
    // The terminal goes back to normal first, so that the report stays readable.
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(error).c_str());
    return error.code;
  } catch (const std::bad_alloc&) {
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorOutOfMemory, 0, 0}).c_str());
    return host::kErrorOutOfMemory;
  } catch (const std::exception&) {
    // An internal fault: reported like any other run-time error, after the
    // terminal is back to normal.
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorInternal, 0, 0}).c_str());
    return host::kErrorInternal;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::fputs(kVersion, stdout);
      return 0;
    }
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("lexigrid: needs a terminal on standard input and output\n", stderr);
    return 1;
  }
  try {
    return Run();
  } catch (const host::TerminalUnavailable& error) {
    std::fprintf(stderr, "lexigrid: cannot use this terminal: %s\n", error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    // Out of memory before the terminal was taken over.
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorOutOfMemory, 0, 0}).c_str());
    return host::kErrorOutOfMemory;
  }
}
