// The clue editor: every across word, then every down word, with its clue, and a
// new clue typed for it or the old one kept.

#include <string>

#include "crossword/editor/editor.h"

namespace lexigrid {
namespace {

bool IsQuit(const std::string& answer) {
  return answer == "q" || answer == "Q";
}

// Offers each word of one list; false when the user stopped the walk.
template <typename List>
bool WalkClues(host::Console& con, List& list, bool skipHeader, std::uint8_t normal, PuzzleState& state) {
  con.SetAttr(normal);
  for (WordRec& w : WordsOf(list, skipHeader)) {
    con.EndLine();
    con.Write(w.WordText());
    con.Write(": ");
    con.WriteLine(w.ClueText());
    con.Write("? ");
    const std::string answer = con.ReadLine().substr(0, kMaxClueChars);
    if (answer.empty()) continue;
    if (IsQuit(answer)) return false;
    w.SetClue(answer);
    state.Modified = true;
  }
  con.EndLine();
  return true;
}

}  // namespace

void EditClues(host::Console& con, const ScreenArea& area, PuzzleState& state) {
  OpenScreenArea(con, area);
  const std::uint8_t normal = NormalAttr(area);
  const std::uint8_t high = HighAttr(area);

  con.SetAttr(normal);
  con.Write("Clues for: ");
  con.SetAttr(high);
  con.WriteLine(state.Title);
  con.EndLine();
  con.SetAttr(normal);
  con.WriteLine("  Enter or replace a clue by retyping, ending with <Enter>.");
  con.WriteLine("  Accept a clue with <Enter>, alone, or quit with q <Enter>.");

  con.SelectWindow(area.Left, area.Top + 5, area.Right, area.Bottom);
  con.SetAttr(high);
  con.WriteLine("ACROSS:");
  if (WalkClues(con, state.AcrossList, true, normal, state)) {
    con.SetAttr(high);
    con.WriteLine("DOWN:");
    WalkClues(con, state.DownList, false, normal, state);
  }
  PromptKey(con, "Press any key to proceed...", 27, high, normal);
}

}  // namespace lexigrid
