// The move-list screen: the words rubbed out of the grid, listed by number, one of
// which the user chooses to put back at the cursor cell.

#include <string>

#include "crossword/editor/editor_context.h"

namespace lexigrid {
namespace {

constexpr int kLastListRow = 22;
constexpr std::size_t kAnswerChars = 3;

}  // namespace

bool ChooseFromMoveList(host::Console& con, const ScreenArea& area, PuzzleState& state, WordRec& rec) {
  OpenScreenArea(con, area);
  con.Write("MOVE list: ");
  con.WriteLine(state.Title);
  con.EndLine();

  int lineCount = 3;
  auto current = state.MoveList.begin();
  std::string answer;
  for (;;) {
    // One page: 20 entries below the heading, 22 on each later page, the screen
    // scrolling under them.
    while (current != state.MoveList.end()) {
      con.Write(std::to_string(current->Col), 2);
      con.Write(" ");
      con.Write(current->WordText());
      con.Write(": ");
      con.WriteLine(current->ClueText());
      ++lineCount;
      ++current;
      if (lineCount > kLastListRow) break;
    }
    con.EndLine();
    con.Write("Choose a word number, <Enter> to scroll or <q> to quit: ");
    answer = con.ReadLine().substr(0, kAnswerChars);
    if (!answer.empty()) break;
    lineCount = 1;
  }

  if (answer == "q" || answer == "Q") {
    rec.Kind = 'Z';
    return false;
  }
  long number = 0;
  if (!host::ConvertNumber(answer, number) || number < 0 || number > 255) return false;
  const WordRec* entry = state.MoveList.FindNumber(static_cast<std::uint8_t>(number));
  if (entry == nullptr) return false;
  if (rec.Kind == 'A' && entry->Len + rec.Col - 1 > state.Size) return false;
  if (rec.Kind == 'D' && entry->Len + rec.Row - 1 > state.Size) return false;

  rec.Len = entry->Len;
  std::copy(std::begin(entry->Word), std::end(entry->Word), std::begin(rec.Word));
  std::copy(std::begin(entry->Clue), std::end(entry->Clue), std::begin(rec.Clue));
  state.MoveList.RemoveNumber(static_cast<std::uint8_t>(number));
  return true;
}

}  // namespace lexigrid
