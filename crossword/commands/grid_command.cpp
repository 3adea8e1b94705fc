// `lexigrid grid PUZZLE.XWD`: a puzzle as a shape for `lexigrid fill`: its
// letters, and a block for every cell that no word covers.

#include <string>

#include "crossword/commands/command_support.h"
#include "crossword/commands/commands.h"
#include "crossword/puzzle/numbering.h"

namespace lexigrid {
namespace {

constexpr std::string_view kGridUsage = "Usage: lexigrid grid PUZZLE.XWD";

}  // namespace

// Builds the whole shape in memory and prints it at the end, so an unusable puzzle gives no
// partial grid. Cells without a usable letter only cause warnings and leave the status at 0.
int GridCommand(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(err, "error: unknown option \"%s\"\n%s\n", arg.substr(0, arg.find('=')).c_str(),
                   std::string(kGridCommand.usage).c_str());
      return 2;
    }
    files.push_back(arg);
  }
  if (files.size() != 1) {
    std::fprintf(err, "error: grid takes one puzzle file\n%s\n", std::string(kGridCommand.usage).c_str());
    return 2;
  }
  PuzzleState state;
  if (const int failed = ReadPuzzleFile(files[0], state, err, false)) return failed;
  const int size = state.Size;
  // The loops below index the grids with every row and column up to `size`, so the value from the
  // puzzle is held to 2 to kGridSide first.
  if (size < 2 || size > kGridSide) {
    std::fprintf(err, "error: %s: a grid of %d cells a side is no shape\n", files[0].c_str(), size);
    return 1;
  }
  const PuzzleGrids grids = NumberPuzzle(state);
  std::string text;
  for (int row = 1; row <= size; ++row) {
    for (int col = 1; col <= size; ++col) {
      const std::uint8_t c = grids.LetterGrid[GridIndex(row, col)];
      // The block mark is tested first: such a cell prints as # whatever its letter byte holds,
      // without a warning.
      if (grids.NumberGrid[GridIndex(row, col)] == kBlackSquare) {
        text.push_back('#');
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        // Small letters become capitals: 'e' is 101 - 97 + 65 = 69, 'E'.
        text.push_back(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
      } else {
        text.push_back('.');
        // A space or 0 is an ordinary empty cell; another byte, such as a digit, is lost from the
        // shape, so the user is told.
        if (c != ' ' && c != 0)
          std::fprintf(err, "warning: row %d, column %d: no letter A to Z; the shape leaves the cell empty\n",
                       row, col);
      }
    }
    // The last row ends in a newline too: a 15 x 15 grid gives 15 lines of 16 bytes.
    text.push_back('\n');
  }
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    std::fprintf(err, "error: cannot write the standard output\n");
    return 1;
  }
  return 0;
}

const CommandEntry kGridCommand = {
    "grid",
    "print a puzzle's grid as a shape for lexigrid fill",
    "lexigrid grid weekend.xwd > weekend.txt",
    kGridUsage,
    "Prints the puzzle's grid as a shape: its letters, and # for every cell that\n"
    "no word covers.  Open up cells with . in a text editor, then fill the shape.\n",
    GridCommand};

}  // namespace lexigrid
