// Entry point of Folium.  On a terminal it runs full screen; without one (standard
// input or output not a terminal) it works as a filter: it prints without a
// screen, and /D copies the text to standard output.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/fatal.h"
#include "common/lp_printer.h"
#include "common/ncurses_terminal.h"
#include "common/posix_file_system.h"
#include "pager/folium.h"

namespace {

// Standard output or error, written straight to the descriptor.  Output that
// cannot be written (a full disk, a reader that has gone away, a closed
// descriptor) is given up, and the first failure kept for the exit status.
class DescriptorSink : public folium::ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override {
    while (!bytes.empty() && error_ == 0) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  int Error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// The exit status once the run is over: a standard output that did not take
// everything is a failure too, told in a line of its own.
int Finished(int status, const DescriptorSink& output) {
  if (output.Error() == 0) return status;
  std::fprintf(stderr, "Cannot write the standard output: %s.\n", std::strerror(output.Error()));
  return status == 0 ? 1 : status;
}

// Holds what is written until the terminal has been given back.
class HeldSink : public folium::ByteSink {
 public:
  void Write(std::string_view bytes) override { held.append(bytes); }
  std::string held;
};

void Report(const host::FatalError& error) {
  std::fprintf(stderr, "%s\n", host::FatalReport(error).c_str());
}

int RunOnTerminal(const std::vector<std::string>& parameters, folium::ByteSink& output,
                  folium::ByteSink& errors) {
  host::NcursesTerminal terminal("Folium");
  HeldSink held;
  try {
    host::PosixFileSystem files;
    host::LpPrinter printer;
    folium::FoliumHost services{&terminal, files, printer, output, held};
    const int status = folium::RunFolium(services, parameters);
    terminal.Shutdown();
    // A refusal shown on the screen is gone with the last clear screen; it is
    // said once more where it stays.
    errors.Write(held.held);
    return status;
  } catch (const host::FatalError& error) {
    // The terminal goes back to normal first, so that the report stays readable.
    terminal.Shutdown();
    Report(error);
    return error.code;
  } catch (const std::bad_alloc&) {
    terminal.Shutdown();
    Report(host::FatalError{host::kErrorOutOfMemory, 0, 0});
    return host::kErrorOutOfMemory;
  } catch (const std::exception&) {
    // An internal fault: reported like any other run-time error, after the
    // terminal is back to normal.
    terminal.Shutdown();
    Report(host::FatalError{host::kErrorInternal, 0, 0});
    return host::kErrorInternal;
  }
}

int RunWithoutTerminal(const std::vector<std::string>& parameters, folium::ByteSink& output,
                       folium::ByteSink& errors) {
  try {
    host::PosixFileSystem files;
    host::LpPrinter printer;
    folium::FoliumHost services{nullptr, files, printer, output, errors};
    return folium::RunFolium(services, parameters);
  } catch (const host::FatalError& error) {
    Report(error);
    return error.code;
  } catch (const std::bad_alloc&) {
    Report(host::FatalError{host::kErrorOutOfMemory, 0, 0});
    return host::kErrorOutOfMemory;
  } catch (const std::exception&) {
    Report(host::FatalError{host::kErrorInternal, 0, 0});
    return host::kErrorInternal;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit fails like a full disk and is told as
  // one, instead of ending the program with half a file written.
  std::signal(SIGXFSZ, SIG_IGN);
  // Parameters arrive in the locale's encoding; inside the program names are
  // CP437, and the file layer turns them back into host names.  A DOS command
  // line is words between blanks, so an empty argument is no parameter at all.
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') parameters.push_back(host::Utf8ToCp437(argv[i]));
  DescriptorSink output(STDOUT_FILENO);
  DescriptorSink errors(STDERR_FILENO);
  try {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      try {
        return Finished(RunOnTerminal(parameters, output, errors), output);
      } catch (const host::TerminalUnavailable&) {
        // A terminal that cannot be driven: Folium works on as a filter.
      }
    }
    return Finished(RunWithoutTerminal(parameters, output, errors), output);
  } catch (const std::bad_alloc&) {
    Report(host::FatalError{host::kErrorOutOfMemory, 0, 0});
    return host::kErrorOutOfMemory;
  }
}
