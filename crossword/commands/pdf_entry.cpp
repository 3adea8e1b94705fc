// The entry of `lexigrid pdf`.  The command itself runs in the PDF writer, a
// program of its own (pdf_command.cpp); Lexigrid's command line lists it with
// this entry and hands its arguments over.

#include "crossword/commands/commands.h"

namespace lexigrid {
namespace {

constexpr std::string_view kUsage =
    "Usage: lexigrid pdf PUZZLE.XWD OUT.pdf [--solution] [--paper a4|letter] [--force]";

}  // namespace

const CommandEntry kPdfCommand = {
    "pdf",
    "write a puzzle as a PDF document for the solver",
    "lexigrid pdf weekend.xwd weekend.pdf",
    kUsage,
    "Writes the puzzle blank and the numbered clues as a PDF document.  Errors the\n"
    "check finds are told as warnings, and the document is made all the same.\n"
    "\n"
    "  --solution      add the completed blank on a page of its own\n"
    "  --paper a4|letter  the paper size; by default the locale's\n"
    "  --force         let OUT.pdf replace a puzzle file\n"
    "OUT.pdf \"-\" writes to standard output.\n",
    PdfCommand};

}  // namespace lexigrid
