// The commands of Lexigrid's command line beyond the interactive program, each
// with its entry (name, usage line, help and run function) in a file of its
// own; the command line's table lists the entries.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
extern const CommandEntry kWordsCommand;
extern const CommandEntry kFillCommand;
extern const CommandEntry kGridCommand;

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

// The grid filler's commands.  `words` lists the words of a list that fit
// patterns; `fill` fills a shape's empty cells (exit 1 when there is no fill,
// with the reason; 130 when Ctrl-C stopped it, having written nothing); `grid`
// prints a puzzle as a shape.  The second form of `fill` reads a shape named
// "-" from `in`.
int WordsCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
int FillCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);
int FillCommand(const CommandArgs& args, std::FILE* in, std::FILE* out, std::FILE* err);
int GridCommand(const CommandArgs& args, std::FILE* out, std::FILE* err);

}  // namespace lexigrid
