// The commands of Lexigrid's command line beyond the interactive program.  Each
// takes its arguments after the command's name, writes its report to `out` and
// its errors and warnings to `err`, one line each, and returns the exit status:
// 0 success, 1 the work failed (or the check found errors), 2 a usage error.
// None needs a terminal and none touches the stored settings.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace host {
class PrinterDevice;
class SettingsStore;
}  // namespace host

namespace lexigrid {

using CommandArgs = std::vector<std::string>;

int CheckCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
int ExportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
int ImportCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
// Every output of the output menu and the word lists without a terminal.  The
// printer device is the one the interactive program prints on, and the printer
// type stored in the settings is the one it prints for unless --printer says
// otherwise; the second form is given both, the first uses the real ones.
int PrintCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
int PrintCommand(const CommandArgs& args, std::FILE* out, std::FILE* err, host::PrinterDevice& printer,
                 host::SettingsStore& settings);
// The puzzle as a PDF document for the solver: the blank and the numbered clues,
// and with --solution the completed blank.
int PdfCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);

}  // namespace lexigrid
