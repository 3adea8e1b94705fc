// The commands of Lexigrid's command line beyond the interactive program, each
// with its entry (name, usage line, help and run function) in a file of its
// own; the command line's table lists the entries.
#pragma once

#include <cstdio>

#include "crossword/commands/command_support.h"

namespace host {
class PrinterDevice;
class SettingsStore;
}  // namespace host

namespace lexigrid {

extern const CommandEntry kCheckCommand;
extern const CommandEntry kExportCommand;
extern const CommandEntry kImportCommand;
extern const CommandEntry kPrintCommand;
extern const CommandEntry kPdfCommand;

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
