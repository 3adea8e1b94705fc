// Entry point of Lexigrid: the command line, and the program on the real terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "common/fatal.h"
#include "common/host_files.h"
#include "common/lp_printer.h"
#include "common/ncurses_terminal.h"
#include "common/posix_file_system.h"
#include "common/program_files.h"
#include "common/settings_file.h"
#include "crossword/compose/compose_screen.h"
#include "crossword/compose/filler_words.h"
#include "crossword/main/command_line.h"
#include "crossword/main/lexigrid.h"

namespace {

// Runs one screen on the terminal and ends it the same way whatever ends the
// run: the terminal is given back first, so that what is then told on standard
// error stays readable.  A termination signal held for a rescue ends the
// program of that signal once the rescue (the screen's report) is told.
template <typename Screen>
int RunOnTerminal(host::NcursesTerminal& terminal, Screen screen) {
  std::string endingReport;
  try {
    try {
      const int status = screen(endingReport);
      terminal.Shutdown();
      return status;
    } catch (const host::TerminationRequested& ended) {
      terminal.Shutdown();
      if (!endingReport.empty()) std::fprintf(stderr, "%s\n", host::Cp437ToUtf8Text(endingReport).c_str());
      std::signal(ended.signal, SIG_DFL);
      std::raise(ended.signal);
      return 128 + ended.signal;
    }
  } catch (const host::FatalError& error) {
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(error).c_str());
    return error.code;
  } catch (const std::bad_alloc&) {
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorOutOfMemory, 0, 0}).c_str());
    return host::kErrorOutOfMemory;
  } catch (const std::exception&) {
    // An internal fault: reported like any other run-time error.
    terminal.Shutdown();
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorInternal, 0, 0}).c_str());
    return host::kErrorInternal;
  }
}

int Run(host::PosixFileSystem& files, lexigrid::StartPuzzle* startPuzzle) {
  host::NcursesTerminal terminal("Lexigrid");
  return RunOnTerminal(terminal, [&](std::string& endingReport) {
    host::SettingsFile settings(host::SettingsFile::DefaultPath());
    host::LpPrinter printer;
    // The information text installed with the program lies at this path from the
    // program's own folder (the build tells it); a build tree has none there.
    std::string installedInfo = host::InstalledFileName(host::ExecutablePath(), LEXIGRID_INFO_FROM_BIN);
    lexigrid::LexigridHost services{terminal, files, settings, printer, startPuzzle, std::move(installedInfo),
                                    {}};
    terminal.DeferTermination();
    try {
      return lexigrid::RunLexigrid(services);
    } catch (const host::TerminationRequested&) {
      endingReport = services.endingReport;
      throw;
    }
  });
}

// The compose screen: the draft and the word list are read first, so that what
// cannot be opened is told on a plain line.
int Compose(const lexigrid::compose::ComposeRequest& request) {
  host::PosixFileSystem files;
  lexigrid::compose::DraftGrid grid;
  lexigrid::compose::DraftDocument doc;
  std::string fileName;
  if (!lexigrid::compose::OpenDraft(request, files, grid, doc, fileName, stderr)) return 1;
  const std::unique_ptr<lexigrid::compose::FillerWords> words =
      lexigrid::compose::LoadComposeWords(request.list, stderr);
  if (!words) return 1;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("lexigrid: needs a terminal on standard input and output\n", stderr);
    return 1;
  }
  try {
    host::NcursesTerminal terminal("Lexigrid");
    return RunOnTerminal(terminal, [&](std::string& endingReport) {
      host::SettingsFile settings(host::SettingsFile::DefaultPath());
      lexigrid::compose::ComposeHost composeHost{terminal,       files,       fileName,  std::move(grid),
                                                 std::move(doc), words.get(), &settings, {}};
      terminal.DeferTermination();
      try {
        return lexigrid::compose::RunCompose(composeHost);
      } catch (const host::TerminationRequested&) {
        endingReport = composeHost.endingReport;
        throw;
      }
    });
  } catch (const host::TerminalUnavailable& error) {
    std::fprintf(stderr, "lexigrid: cannot use this terminal: %s\n", error.what());
    return 1;
  }
}

int Main(const std::vector<std::string>& args) {
  // A command ended by a signal leaves no temporary file of its output behind
  // (the interactive program's terminal handlers do the same).
  host::RemoveTemporariesOnSignals();
  const lexigrid::CommandLine line = lexigrid::RunCommandLine(args, stdout, stderr);
  if (line.compose) return Compose(*line.compose);
  if (!line.interactive) return line.status;

  host::PosixFileSystem files;
  // A puzzle named on the command line is read before the screen is touched, so
  // that a file that cannot be loaded is told on a plain line.
  std::optional<lexigrid::StartPuzzle> startPuzzle;
  if (line.puzzle) {
    startPuzzle.emplace();
    if (!lexigrid::ReadStartPuzzle(*line.puzzle, files, *startPuzzle, stderr)) return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("lexigrid: needs a terminal on standard input and output\n", stderr);
    return 1;
  }
  try {
    return Run(files, startPuzzle ? &*startPuzzle : nullptr);
  } catch (const host::TerminalUnavailable& error) {
    std::fprintf(stderr, "lexigrid: cannot use this terminal: %s\n", error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit fails like a full disk and is told as
  // one, instead of ending the program with half a file written.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // Out of memory outside the interactive run (a command, or before the
    // terminal was taken over).
    std::fprintf(stderr, "%s\n", host::FatalReport(host::FatalError{host::kErrorOutOfMemory, 0, 0}).c_str());
    return host::kErrorOutOfMemory;
  }
}
