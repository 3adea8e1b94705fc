/*
 * Runs an interactive crossword editor on an 80 by 25 text screen: a loop draws the composition,
 * reads one key and hands it to a single dispatcher, which edits the grid, asks a question on the
 * top row, fills or saves. Drawing is also what refreshes the word suggestions, so the digit and
 * page keys act on the list the user last saw. A suggestion or a fill of one entry is first tried
 * on a copy of the grid, to see that the crossing entries still have a word left. Saving compares
 * the file's stamp with the one taken at opening or at the last save, and records a new stamp
 * afterwards. A termination request leaves the loop as an exception; the outermost function then
 * writes a changed draft to a rescue file and passes the exception on.
 */
#include "crossword/compose/compose_screen.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>

#include "common/console.h"
#include "common/file_prompt.h"
#include "common/posix_file_system.h"
#include "crossword/screen/colour_mode.h"
#include "crossword/screen/prompts.h"
#include "crossword/screen/window_stack.h"

namespace lexigrid::compose {
namespace {

// Keys as the BIOS gives them.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kCtrlL = 12, kCtrlQ = 17, kCtrlS = 19, kCtrlY = 25,
                       kCtrlZ = 26, kEscape = 27;
// Scan codes are looked at only for keys whose character is 0; the others are told apart by their
// character.
constexpr std::uint8_t kScanShiftTab = 15, kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62,
                       kScanF5 = 63, kScanF6 = 64, kScanF7 = 65, kScanHome = 71, kScanUp = 72, kScanPgUp = 73,
                       kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
                       kScanDelete = 83;

constexpr std::uint8_t kBlockGlyph = 0xDB;  // the full block of the PC character set
// The status line, which also takes a message until the next key, the clue
// line and the questions of a save: the top row, which the band of a short
// terminal shows whenever the cursor is in the grid.
constexpr int kStatusRow = 1;
constexpr int kLineRow = 1;
// Nine words to a page, so that each listed word has a digit key, 1 to 9.
constexpr std::size_t kPageSize = 9;

// The attributes of the grid.
struct Look {
  // The entry fields colour cells of the current entry. Outside it, an empty cell takes normal, a
  // letter high and a locked letter locked.
  std::uint8_t normal, high, block, entryEmpty, entryLetter, locked, entryLocked;
};

// In these attributes the high four bits are the background and the low four the foreground: 0x1E
// is yellow on blue. Without colour the current entry is told by reverse video, 0x70, for letters,
// empty cells and locked cells alike, and a lock is then read from the panel's "(locked)".
Look LookOf(bool colour, const ScreenArea& area) {
  if (colour) return Look{NormalAttr(area), HighAttr(area), 0x07, 0x13, 0x1E, 0x0A, 0x1A};
  return Look{0x07, 0x0F, 0x07, 0x70, 0x70, 0x0F, 0x70};
}

// Cuts by bytes. A width of zero or less gives an empty string before the cast to an unsigned
// size, where a negative width would become a huge one.
std::string Cut(std::string text, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  return text;
}

// Always exactly `width` bytes long, so that writing it over a row also wipes what a longer text
// left there.
std::string Padded(std::string text, int width) {
  text = Cut(std::move(text), width);
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

// Holds the state of one editing session. The host is kept by reference: its fileName changes at a
// save, and its grid is set when Run ends normally. con_ is declared before windows_ because
// windows_ is constructed from it and members are initialised in the order of declaration.
class ComposeScreen {
 public:
  explicit ComposeScreen(ComposeHost& host)
      : host_(host), con_(host.terminal), windows_(con_), c_(host.grid), doc_(host.document) {
    windows_.InitWindows();
    ScreenArea gridArea;
    SetColourMode(screens_, gridArea, true, con_.Device().VideoEquipment());
    look_ = LookOf(screens_.ColourMode, screens_.FullScreenArea);
    const int w = c_.Grid().width;
    // A cell takes two columns. Up to 19 cells the grid is centred in the left 40 columns and the
    // panel starts at 41: a width of 15 gives a left edge of (40 - 30) / 2 = 5. A wider grid
    // starts at column 1 and pushes the panel right: a width of 21 puts it at 45, with 36 columns
    // left.
    gridLeft_ = w >= 20 ? 1 : (40 - 2 * w) / 2;
    panelLeft_ = w <= 19 ? 41 : 2 * w + 3;
    // The stamp to compare with at the next save. A draft without a name has none, and Save then
    // skips the comparison.
    if (!host_.fileName.empty()) host_.files.Stamp(host_.fileName, onDisk_);
    // A rescue file left by a forced end is told on the first screen.
    if (const std::string rescue = WaitingRescue(host_.files, host_.fileName); !rescue.empty())
      message_ = WaitingRescueLine(rescue, 80);
  }

  int Run();
  // Writes a changed draft to its rescue file (beside it, else in the settings
  // folder); the name written, or an empty string when neither took it.
  std::string Rescue();
  // Lets RunCompose skip the rescue when there is nothing unsaved.
  bool Modified() const { return c_.Modified(); }

 private:
  bool WriteIpuzTo(const std::string& name);
  // Drawing.
  void Draw();
  void DrawGrid();
  void DrawPanel();
  void DrawStatus();
  void Text(int col, int row, const std::string& text, std::uint8_t attr) {
    FastWrite(con_, col, row, text, attr);
  }
  // The column of the cell's glyph; the column before it is the separator. With gridLeft_ 5, cell
  // 1 is in column 6 and cell 15 in column 34.
  int CellColumn(int col) const { return gridLeft_ + 2 * col - 1; }
  int PanelWidth() const { return 80 - panelLeft_ + 1; }
  // Grid row 1 is screen row 2, as the top row belongs to the status line.
  void PlaceCursor() {
    con_.SelectWindow(1, 1, 80, 25);
    con_.MoveCursor(CellColumn(c_.Col()), c_.Row() + 1);
    con_.SetCursorVisible(true);
  }

  // Suggestions of the current entry.
  struct Suggestions {
    // The entry and pattern that `words` was fetched for. When either differs from the current
    // one, the list is stale.
    EntryKey key;
    std::string pattern;
    // The count of fits over all pages, whereas `words` holds one page of them at most.
    std::size_t total = 0;
    std::size_t page = 0;
    std::vector<std::string> words;
    // Runs parallel to `words`, as inGrid does: the panel indexes all three with the same number,
    // so they must be rebuilt together.
    std::vector<bool> marks;
    std::vector<bool> inGrid;  // the word of another complete entry already
    bool valid = false;
  };
  void UpdateSuggestions();
  // The lookahead marks of the words listed, and which of them the grid holds.
  void MarkSuggestions(const Entry& e);

  // Actions.
  void Bell() { con_.Bell(); }
  void Act(host::BiosKey key, bool& leave);
  void EditClue();
  void ShowKeys();
  void Fill(bool entryOnly);
  bool Save(bool askName);
  bool WriteTo(const std::string& name, std::string& failure, bool& refused);
  void Saved(const std::string& name);
  std::string AskName(const std::string& why);
  std::string AskNewName(const std::string& why);
  bool AskLeave();
  void Message(const std::string& text);

  ComposeHost& host_;
  host::Console con_;
  WindowStack windows_;
  ScreenRecords screens_;
  // The grid under edit, with the cursor, direction and undo steps that the keys act on.
  Composition c_;
  // Read for the title and given to both writers; nothing in this class alters it.
  DraftDocument doc_;
  Look look_{};
  int gridLeft_ = 1, panelLeft_ = 41;
  bool numbersView_ = false;
  Suggestions suggest_;
  std::string message_;
  // How the draft's own file stood when it was opened or last saved.
  host::FileStamp onDisk_;
};

// A message stands in for the figures, while the grid and the panel are drawn in either case. The
// cursor goes to the current cell last, so that the user waits with it there.
void ComposeScreen::Draw() {
  con_.SelectWindow(1, 1, 80, 25);
  if (message_.empty())
    DrawStatus();
  else
    Text(1, kStatusRow, Padded(message_, 80), look_.high);
  DrawGrid();
  DrawPanel();
  PlaceCursor();
}

void ComposeScreen::DrawStatus() {
  const DraftGrid& g = c_.Grid();
  const GridFigures f = CountFigures(g, c_.Entries());
  // The entries that no word of the list fits as they stand. Complete entries are asked about too,
  // with a pattern that has no open cell.
  int stuck = 0;
  if (host_.words != nullptr)
    for (const Entry& e : c_.Entries())
      if (!host_.words->Fillable(EntryPattern(g, e))) ++stuck;
  char average[16];
  // An empty count of words gives 0.0 rather than a division by zero.
  std::snprintf(average, sizeof average, "%.1f", f.words == 0 ? 0.0 : double(f.letters) / f.words);
  std::vector<std::string> figures = {std::to_string(g.width) + "x" + std::to_string(g.height),
                                      std::to_string(f.words) + " words",
                                      std::to_string(f.blocks) + " blocks",
                                      std::string("avg ") + average,
                                      std::to_string(f.empty) + " empty",
                                      host_.words == nullptr ? "no list" : std::to_string(stuck) + " no fill",
                                      std::string(SymmetryName(c_.Symmetric()))};
  if (c_.Modified()) figures.emplace_back("modified");
  const std::string list = host_.words == nullptr ? std::string() : host_.words->Name();
  Text(1, kStatusRow, ComposeStatusLine(figures, list, 80), look_.normal);
}

// Works from two tables with one slot per cell, filled from the entries beforehand, so that the
// loop over the cells needs no search for the entry or number of a cell.
void ComposeScreen::DrawGrid() {
  const DraftGrid& g = c_.Grid();
  const Entry* current = c_.Current();
  std::vector<bool> inCurrent(g.cells.size(), false);
  if (current != nullptr)
    for (int i = 0; i < current->length; ++i) inCurrent[g.Index(current->RowOf(i), current->ColOf(i))] = true;
  // Zero means that no entry starts in the cell. An across and a down entry that start in one cell
  // write the same slot.
  std::vector<int> numbers(g.cells.size(), 0);
  for (const Entry& e : c_.Entries()) numbers[g.Index(e.key.row, e.key.col)] = e.number;
  for (int r = 1; r <= g.height; ++r) {
    for (int col = 1; col <= g.width; ++col) {
      const std::size_t i = g.Index(r, col);
      const std::uint8_t cell = g.cells[i];
      const bool here = inCurrent[i];
      const bool locked = cell != kBlockCell && c_.Locked(r, col);
      std::uint8_t attr;
      std::uint8_t glyph;
      if (cell == kBlockCell) {
        attr = look_.block;
        glyph = kBlockGlyph;
      } else if (cell == kEmptyCell) {
        attr = here ? look_.entryEmpty : look_.normal;
        glyph = '-';
      } else {
        attr = locked ? (here ? look_.entryLocked : look_.locked) : (here ? look_.entryLetter : look_.high);
        glyph = cell;
      }
      std::uint8_t separator = ' ';
      if (numbersView_ && cell != kBlockCell) {
        // The numbers view: the last two digits of the number of a cell that
        // starts an entry, over the cell and the column before it.
        const int n = numbers[i];
        if (n != 0) {
          // 7 shows as a space and 7, 23 as 2 and 3, and 105 as 0 and 5: the tens digit is kept
          // even when it is 0, once the number has two digits.
          separator = n >= 10 ? static_cast<std::uint8_t>('0' + n / 10 % 10) : ' ';
          glyph = static_cast<std::uint8_t>('0' + n % 10);
        } else {
          // Cells without a number show only whether they are filled: a dash for an empty one, a
          // dot for a letter.
          glyph = cell == kEmptyCell ? '-' : ' ';
          if (cell != kEmptyCell) glyph = '.';
        }
      }
      // In the numbers view the separator may hold a tens digit, so it takes the colour of its
      // cell and both digits read as one number.
      FastFill(con_, CellColumn(col) - 1, r + 1, 1, separator, numbersView_ ? attr : look_.normal);
      FastFill(con_, CellColumn(col), r + 1, 1, glyph, attr);
    }
  }
}

// Brings suggest_ in line with the current entry. Without a word list or an entry it is reset,
// which leaves `valid` false; the digit and page keys rely on that flag. If the entry and its
// pattern are unchanged, the words stay and only their marks are worked out again; otherwise the
// words are fetched anew, starting from the first page.
void ComposeScreen::UpdateSuggestions() {
  const Entry* e = c_.Current();
  if (host_.words == nullptr || e == nullptr) {
    suggest_ = Suggestions{};
    return;
  }
  const std::string pattern = EntryPattern(c_.Grid(), *e);
  const bool same = suggest_.valid && suggest_.key == e->key && suggest_.pattern == pattern;
  const std::size_t page = same ? suggest_.page : 0;
  // A list that came out empty does not take this short way and is fetched again.
  if (same && suggest_.marks.size() == suggest_.words.size() && !suggest_.words.empty()) {
    // Crossing letters, and the words elsewhere, may have changed without this
    // entry's: the marks again.
    MarkSuggestions(*e);
    return;
  }
  suggest_ = Suggestions{};
  suggest_.valid = true;
  suggest_.key = e->key;
  suggest_.pattern = pattern;
  suggest_.page = page;
  // Asks for one page, starting after the page * 9 words before it, and gets the count of all fits
  // back.
  suggest_.total = host_.words->Fitting(pattern, page * kPageSize, kPageSize, suggest_.words);
  MarkSuggestions(*e);
}

// The words already in the grid are gathered once for the whole page, leaving out the entry itself
// so that its own word does not count against it. A word marked as in the grid gets no star,
// because KeepsCrossingsFillable refuses a used word.
void ComposeScreen::MarkSuggestions(const Entry& e) {
  const std::set<std::string> used = WordsInGrid(c_, &e);
  suggest_.marks.clear();
  suggest_.inGrid.clear();
  for (const std::string& w : suggest_.words) {
    suggest_.marks.push_back(KeepsCrossingsFillable(*host_.words, c_, e, w, used));
    suggest_.inGrid.push_back(used.contains(w));
  }
}

// Writes rows 2 to 24 from the top down, blank lines included, so that nothing of an earlier panel
// is left behind.
void ComposeScreen::DrawPanel() {
  const int width = PanelWidth();
  int row = 2;
  // The row counts on past 24 without drawing, so a panel that grows too long loses its last lines
  // and does not write below the area.
  auto line = [&](const std::string& text, std::uint8_t attr) {
    if (row <= 24) Text(panelLeft_, row, Padded(text, width), attr);
    ++row;
  };
  const DraftGrid& g = c_.Grid();
  line("Lexigrid COMPOSE", look_.normal);
  line(doc_.title, look_.high);
  line(std::to_string(g.width) + "x" + std::to_string(g.height) + "  " + host::ShortName(host_.fileName),
       look_.high);
  line("", look_.normal);
  // Both entries through the cursor are looked up, whatever the writing direction. Either may be
  // null, and then shows as a dash with no clue.
  const Entry* across = c_.EntryThrough(c_.Row(), c_.Col(), true);
  const Entry* down = c_.EntryThrough(c_.Row(), c_.Col(), false);
  auto name = [&](const Entry* e, bool isAcross) {
    if (e == nullptr) return std::string("-");
    std::string text = std::to_string(e->number) + (isAcross ? " across" : " down");
    if (g.locks.contains(e->key)) text += " (locked)";
    return text;
  };
  // The direction only: a move along the entry changes as little as it can.
  line(c_.Across() ? "Writing ACROSS" : "Writing DOWN", look_.normal);
  auto clueOf = [&](const Entry* e) {
    if (e == nullptr) return std::string();
    auto clue = g.clues.find(e->key);
    return clue == g.clues.end() ? std::string() : clue->second;
  };
  line(Cut("A " + name(across, true) + ": " + clueOf(across), width),
       c_.Across() ? look_.high : look_.normal);
  line(Cut("D " + name(down, false) + ": " + clueOf(down), width), c_.Across() ? look_.normal : look_.high);
  line("", look_.normal);
  // Has to come before the list is drawn, as the lines below read suggest_ directly.
  UpdateSuggestions();
  if (host_.words == nullptr) {
    line("No word list.", look_.normal);
    // Ten blank lines stand for the nine words and the page line, so that the lines below keep
    // their rows whether or not there is a list.
    for (std::size_t i = 0; i < kPageSize + 1; ++i) line("", look_.normal);
  } else if (c_.Current() == nullptr) {
    line("No entry here.", look_.normal);
    for (std::size_t i = 0; i < kPageSize + 1; ++i) line("", look_.normal);
  } else {
    line(std::to_string(suggest_.total) + (suggest_.total == 1 ? " word fits" : " words fit") +
             " (* keeps crossings):",
         look_.normal);
    for (std::size_t i = 0; i < kPageSize; ++i) {
      if (i < suggest_.words.size())
        line(Cut(std::to_string(i + 1) + (suggest_.marks[i] ? " * " : "   ") + suggest_.words[i] +
                     (suggest_.inGrid[i] ? "  in grid" : ""),
                 width),
             look_.high);
      else
        line("", look_.normal);
    }
    // Rounded up: 20 fits make (20 + 8) / 9 = 3 pages, 18 fits make 2.
    const std::size_t pages = (suggest_.total + kPageSize - 1) / kPageSize;
    line(pages > 1 ? "PgUp PgDn: page " + std::to_string(suggest_.page + 1) + " of " + std::to_string(pages)
                   : "",
         look_.normal);
  }
  line("", look_.normal);
  line(host_.words == nullptr ? "" : Cut("List: " + host_.words->Name(), width), look_.normal);
  line("F1: keys.  Esc: leave.", look_.normal);
  while (row <= 24) line("", look_.normal);
}

void ComposeScreen::Message(const std::string& text) {
  message_ = text;
}

// The main loop. It ends only when Act sets `leave`, or by an exception, which skips the clearing
// of the screen and the return of the grid below.
int ComposeScreen::Run() {
  con_.SetAttr(0x07);
  con_.SelectWindow(1, 1, 80, 25);
  con_.ClearWindow();
  bool leave = false;
  while (!leave) {
    Draw();
    const host::BiosKey key = con_.ReadBiosKey();
    // Cleared after the key and before Act, so that a message set by Act lasts through the next
    // drawing and goes with the key after it.
    message_.clear();
    Act(key, leave);
  }
  con_.SetAttr(0x07);
  con_.SelectWindow(1, 1, 80, 25);
  con_.ClearWindow();
  // The host gets the grid as it stands on leaving, saved or not.
  host_.grid = c_.Grid();
  return 0;
}

// Carries out one key. Moves and edits answer whether they could be done, and a false `ok` rings
// the bell once at the end. Actions that ask questions ring it themselves and leave `ok` alone; a
// key with no meaning is passed over in silence.
void ComposeScreen::Act(host::BiosKey key, bool& leave) {
  bool ok = true;
  if (key.ch == 0) {
    switch (key.scan) {
      case kScanUp:
        ok = c_.Move(-1, 0);
        break;
      case kScanDown:
        ok = c_.Move(1, 0);
        break;
      case kScanLeft:
        ok = c_.Move(0, -1);
        break;
      case kScanRight:
        ok = c_.Move(0, 1);
        break;
      case kScanShiftTab:
        ok = c_.NextEntry(-1);
        break;
      case kScanHome:
        ok = c_.ToEntryStart();
        break;
      case kScanEnd:
        ok = c_.ToEntryEnd();
        break;
      case kScanDelete:
        ok = c_.Delete();
        break;
      case kScanF1:
        ShowKeys();
        break;
      case kScanF2:
        c_.SetSymmetry(NextSymmetry(c_.Symmetric()));
        break;
      case kScanF3:
        EditClue();
        break;
      case kScanF4:
        numbersView_ = !numbersView_;
        break;
      case kScanF5:
        Fill(false);
        break;
      case kScanF6:
        Fill(true);
        break;
      case kScanF7:
        Save(true);
        break;
      case kScanPgUp:
        if (suggest_.valid && suggest_.page > 0) {
          --suggest_.page;
          suggest_.pattern.clear();
        } else {
          ok = false;
        }
        break;
      case kScanPgDn:
        // With 18 fits, page 0 may turn since 9 < 18, but page 1 may not since 18 < 18 fails: the
        // last page rings the bell.
        if (suggest_.valid && (suggest_.page + 1) * kPageSize < suggest_.total) {
          ++suggest_.page;
          suggest_.pattern.clear();
        } else {
          ok = false;
        }
        break;
      default:
        break;
    }
    // A page turn keeps its page: the entry is the same, the pattern asked again.
    if (key.scan == kScanPgUp || key.scan == kScanPgDn) {
      if (ok) {
        // UpdateSuggestions starts a new list at the first page, so the wanted page is set aside,
        // the call restores the pattern cleared above, and the words are then fetched again for
        // that page. The list and the entry are not null here: `valid` was set only with both
        // present, and nothing has moved since the last drawing.
        const std::size_t page = suggest_.page;
        suggest_.valid = false;
        UpdateSuggestions();
        suggest_.page = page;
        suggest_.words.clear();
        const Entry* e = c_.Current();
        suggest_.total = host_.words->Fitting(suggest_.pattern, page * kPageSize, kPageSize, suggest_.words);
        MarkSuggestions(*e);
      }
    }
  } else {
    const std::uint8_t ch = key.ch;
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      // Clearing bit 0x20 turns a small ASCII letter into its capital: 0x61 becomes 0x41. Capitals
      // lack the bit and stay.
      ok = c_.TypeLetter(static_cast<std::uint8_t>(ch & ~0x20));
    } else if (ch >= '1' && ch <= '9') {
      const std::size_t n = static_cast<std::size_t>(ch - '1');
      // The digit counts from the page on show. One past the last listed word, or a word that
      // WriteWord refuses, rings the bell.
      ok = suggest_.valid && n < suggest_.words.size() && c_.WriteWord(suggest_.words[n]);
    } else {
      switch (ch) {
        case kBackspace:
          ok = c_.Backspace();
          break;
        case '.':
          ok = c_.ToggleBlock();
          break;
        case ' ':
          c_.SwitchDirection();
          break;
        case kTab:
          ok = c_.NextEntry(1);
          break;
        case kCtrlL:
          ok = c_.ToggleLock();
          break;
        case kCtrlZ:
          ok = c_.Undo();
          break;
        case kCtrlY:
          ok = c_.Redo();
          break;
        case kCtrlS:
          Save(false);
          break;
        case kEscape:
        case kCtrlQ:
          leave = AskLeave();
          break;
        default:
          break;
      }
    }
  }
  if (!ok) Bell();
}

// Reads a clue on the top row for the current entry and stores it under the entry's key, which
// holds its start and direction. Without an entry there is only the bell.
void ComposeScreen::EditClue() {
  const Entry* e = c_.Current();
  if (e == nullptr) {
    Bell();
    return;
  }
  const EntryKey key = e->key;
  const std::string label = std::to_string(e->number) + (key.across ? " across" : " down") + ": ";
  const auto old = c_.Grid().clues.find(key);
  con_.SelectWindow(1, kLineRow, 80, kLineRow);
  con_.SetAttr(look_.normal);
  con_.ClearWindow();
  con_.Write(label);
  if (old != c_.Grid().clues.end()) con_.Write(Cut(old->second, 80 - static_cast<int>(label.size()) - 1));
  // The line is typed over the old clue, as the clue editor takes it: Enter
  // alone keeps the clue.
  con_.MoveCursor(static_cast<int>(label.size()) + 1, 1);
  con_.ClearToEndOfRow();
  con_.SetAttr(look_.high);
  // Text past kMaxClueChars is dropped without a word.
  std::string clue = con_.ReadLine().substr(0, kMaxClueChars);
  con_.SelectWindow(1, kLineRow, 80, kLineRow);
  con_.SetAttr(0x07);
  con_.ClearWindow();
  con_.SelectWindow(1, 1, 80, 25);
  if (clue.empty()) return;
  c_.SetClue(key, clue);
}

void ComposeScreen::ShowKeys() {
  const WindowDef& window = screens_.LargeWindow;
  std::uint8_t high = 0, normal = 0;
  windows_.OpenWindow(window);
  // Gives back the two colours of the window, so it must run before they are used.
  windows_.SetWindowColours(window, 1, high, normal);
  con_.SetAttr(normal);
  static constexpr const char* kLines[] = {
      " Arrows: move.  Tab, Shift-Tab: next, previous entry.",
      " Space: across or down.  Home, End: the entry's ends.",
      " A..Z: letter.  Backspace: clear, back.  Del: clear.",
      " . : block (and its partner).  F2: symmetry.",
      " Ctrl-L: lock or unlock the entry (theme entry).",
      " 1..9: write that suggestion.  PgUp, PgDn: more.",
      " F3: clue.  F4: numbers or letters.",
      " F5: fill the grid.  F6: fill the entry.  Esc stops.",
      " Ctrl-Z: undo.  Ctrl-Y: redo.",
      " Ctrl-S: save.  F7: save under another name.",
      " Esc, Ctrl-Q: leave.",
  };
  con_.EndLine();
  for (const char* l : kLines) con_.WriteLine(l);
  con_.EndLine();
  PromptKey(con_, "Press any key to proceed...", 2, high, normal);
  windows_.CloseWindow();
}

// Fills either the current entry or the whole grid. For one entry it writes the first word, in the
// order of the list, that is not in the grid and leaves each crossing a word. For the whole grid
// it hands the work to the word list's own search and puts the letters in only when that succeeds.
void ComposeScreen::Fill(bool entryOnly) {
  if (host_.words == nullptr) {
    Bell();
    Message("No word list to fill from.");
    return;
  }
  const DraftGrid& g = c_.Grid();
  if (entryOnly) {
    const Entry* e = c_.Current();
    if (e == nullptr || g.locks.contains(e->key)) {
      Bell();
      return;
    }
    const std::string pattern = EntryPattern(g, *e);
    // As in a fill of the whole grid, no word goes in twice.
    const std::set<std::string> used = WordsInGrid(c_, e);
    // Tells the two failures apart: no unused word at all, or unused words of which none could go
    // in.
    bool unused = false;
    std::vector<std::string> words;
    // A request for no words, made for the count alone.
    const std::size_t total = host_.words->Fitting(pattern, 0, 0, words);
    // Fetched 256 at a time, so that a wide open pattern need not bring the whole list into memory
    // when an early word will do: 600 fits are read from 0, 256 and 512.
    for (std::size_t first = 0; first < total; first += 256) {
      words.clear();
      host_.words->Fitting(pattern, first, 256, words);
      for (const std::string& w : words) {
        // On a complete entry the pattern is the word it holds, and writing that again would
        // change nothing.
        if (w == pattern || used.contains(w)) continue;
        unused = true;
        // If WriteWord refuses, the search goes on with the next word.
        if (KeepsCrossingsFillable(*host_.words, c_, *e, w, used) && c_.WriteWord(w)) return;
      }
    }
    Bell();
    Message(total > 0 && !unused ? "Every word that fits " + pattern + " is in the grid already."
                                 : "No word fits " + pattern + " and leaves every crossing entry a word.");
    return;
  }
  // A lock keeps an entry from being filled, so an empty cell in one is told before the search
  // starts.
  for (int r = 1; r <= g.height; ++r)
    for (int col = 1; col <= g.width; ++col)
      if (g.At(r, col) == kEmptyCell && c_.Locked(r, col)) {
        Bell();
        Message("A locked entry has empty cells; unlock it or finish it first.");
        return;
      }
  // Written straight to the screen: Draw does not run again until the fill is over.
  Text(1, kStatusRow, Padded("Filling... (Esc stops)", 80), look_.high);
  FillCalls calls;
  calls.cancelled = [this] {
    // Takes all the waiting keys up to an Esc. Other keys typed during the fill are dropped here
    // and do not act later.
    while (con_.KeyWaiting()) {
      const host::BiosKey key = con_.ReadBiosKey();
      if (key.ch == kEscape) return true;
    }
    return false;
  };
  calls.progress = [this](int filled, int total) {
    Text(1, kStatusRow,
         Padded(
             "Filling... " + std::to_string(filled) + " of " + std::to_string(total) + " entries (Esc stops)",
             80),
         look_.high);
  };
  // The search gets the grid as a const reference and answers with letters. The grid itself
  // changes only in FillCells, so a stopped or failed fill leaves it alone.
  const FillAnswer answer = host_.words->Fill(g, calls);
  if (answer.cancelled) {
    Message("Fill stopped; the grid is as it was.");
  } else if (!answer.filled) {
    Bell();
    Message(Cut(answer.reason, 80));
  } else if (!c_.FillCells(answer.letters)) {
    Bell();
  }
}

std::string ComposeScreen::AskName(const std::string& why) {
  con_.SelectWindow(1, kLineRow, 80, kLineRow);
  con_.SetAttr(look_.normal);
  con_.ClearWindow();
  con_.Write(why);
  con_.SetAttr(look_.high);
  std::string name = con_.ReadLine();
  con_.SelectWindow(1, kLineRow, 80, kLineRow);
  con_.SetAttr(0x07);
  con_.ClearWindow();
  con_.SelectWindow(1, 1, 80, 25);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // "mini" becomes "mini.ipuz", while "mini.xwd" is left as typed. The cut to the longest file
  // name comes after this, so the added extension counts toward the limit.
  if (!name.empty() && name.find('.') == std::string::npos) name += ".ipuz";
  return name.substr(0, host::kMaxFileName);
}

// Writes the draft in the format its name asks for. On false, `refused` tells why: true when the
// grid cannot be put into a puzzle file, so that another format may help; false when the file
// layer failed. Neither the file name nor the modified state is touched; Saved does that.
bool ComposeScreen::WriteTo(const std::string& name, std::string& failure, bool& refused) {
  std::string bytes;
  refused = false;
  if (IsXwdName(name)) {
    std::vector<std::string> reasons;
    if (!WriteXwdDraft(c_.Grid(), doc_, bytes, reasons)) {
      failure = reasons.empty() ? "the grid cannot be a puzzle file" : reasons.front();
      refused = true;
      return false;
    }
  } else {
    bytes = WriteIpuzDraft(c_.Grid(), doc_);
  }
  std::unique_ptr<host::ReplacementFile> file;
  // Each step runs only if the one before went well, so the first error is the one reported. The
  // new bytes take the place of the named file only at Commit.
  int error = host_.files.CreateReplacement(name, file);
  if (error == host::kDosOk) error = file->Write(bytes.data(), bytes.size());
  if (error == host::kDosOk) error = file->Commit();
  if (error != host::kDosOk) {
    failure = "Cannot save puzzle: " + host::ErrorReason(error);
    return false;
  }
  return true;
}

// An empty answer means no save, whether the user gave no name, the extension is not one that can
// be written, or overwriting was declined.
std::string ComposeScreen::AskNewName(const std::string& why) {
  std::string name = AskName(why);
  if (name.empty()) return name;
  if (!IsIpuzName(name) && !IsXwdName(name)) {
    Bell();
    Message("Compose saves .ipuz and .xwd files only.");
    return {};
  }
  // The draft's own file is not asked about here, as it is expected to exist.
  if (name != host_.fileName &&
      host::TestFile(host_.files, name, 'R', host::OpenMode::kReadOnly) == host::kDosOk) {
    con_.SelectWindow(1, kLineRow, 80, kLineRow);
    con_.SetAttr(look_.normal);
    con_.ClearWindow();
    const std::uint8_t answer = AskYesNo(con_, 'L', "File exists, overwrite (y|n)? ");
    con_.SetAttr(0x07);
    con_.ClearWindow();
    con_.SelectWindow(1, 1, 80, 25);
    if (!InYesKeys(answer)) return {};
  }
  return name;
}

// The bookkeeping after a written file. The stamp is taken after the commit, so that our own write
// is not mistaken for another program's at the next save. The new name becomes the one later saves
// go to.
void ComposeScreen::Saved(const std::string& name) {
  host_.files.Stamp(name, onDisk_);
  host_.fileName = name;
  c_.MarkSaved();
  Message("Saved " + host::ShortName(name) + ".");
}

// Settles the name, checks for a foreign change, writes, and on a refused puzzle file offers ipuz
// once. True only when a file was written; each other way out leaves the draft modified as before.
bool ComposeScreen::Save(bool askName) {
  std::string name = host_.fileName;
  if (askName || name.empty()) {
    name = AskNewName("Save as (.ipuz or .xwd): ");
    if (name.empty()) return false;
  }
  // Another program may have written the file since it was opened or saved here.
  host::FileStamp now;
  // Asked only for the draft's own file, and only when both stamps could be had. A file deleted
  // since then has no stamp now, so it is written again without a question.
  if (name == host_.fileName && onDisk_.known && host_.files.Stamp(name, now) == host::kDosOk &&
      now != onDisk_) {
    con_.SelectWindow(1, kLineRow, 80, kLineRow);
    con_.SetAttr(look_.normal);
    con_.ClearWindow();
    const std::uint8_t answer = AskYesNo(con_, 'L', "File changed on disk, overwrite (y|n)? ");
    con_.SetAttr(0x07);
    con_.ClearWindow();
    con_.SelectWindow(1, 1, 80, 25);
    if (!InYesKeys(answer)) {
      name = AskNewName("Save as (.ipuz or .xwd): ");
      if (name.empty()) return false;
    }
  }
  std::string failure;
  bool refused = false;
  if (WriteTo(name, failure, refused)) {
    Saved(name);
    return true;
  }
  Bell();
  if (refused) {
    // A puzzle file cannot hold this grid yet; an ipuz file can.
    Message(Cut(failure, 80));
    Draw();
    name = AskNewName("Not saved as .xwd; save as .ipuz: ");
    if (name.empty()) return false;
    // Only ipuz will do in this second round, since the puzzle format has just refused this same
    // grid.
    if (!IsIpuzName(name)) {
      Bell();
      Message("Not saved: " + Cut(failure, 70));
      return false;
    }
    if (WriteTo(name, failure, refused)) {
      Saved(name);
      return true;
    }
    Bell();
  }
  Message(Cut(failure, 80));
  return false;
}

// An unchanged draft is left at once. A changed one needs a yes to two questions, and a no to the
// first skips the second.
bool ComposeScreen::AskLeave() {
  if (!c_.Modified()) return true;
  std::uint8_t high = 0, normal = 0;
  windows_.OpenWindow(screens_.ConfirmWindow);
  windows_.SetWindowColours(screens_.ConfirmWindow, 4, high, normal);
  con_.EndLine();
  con_.SetAttr(high);
  bool leave = false;
  if (AskYesNo(con_, 'L', "  Quit without saving current puzzle (y|n)?") == 'Y') {
    con_.EndLine();
    con_.EndLine();
    leave = AskYesNo(con_, 'L', "  Are you sure (y|n)?") == 'Y';
  }
  windows_.CloseWindow();
  return leave;
}

}  // namespace

// Collects the words of the complete entries. A dot in a pattern is an empty cell, so "C.T" is
// left out and "CAT" goes in. The set holds a word once even if two entries have it. `except` may
// be null, and then no entry is left out.
std::set<std::string> WordsInGrid(const Composition& c, const Entry* except) {
  std::set<std::string> used;
  for (const Entry& e : c.Entries()) {
    if (except != nullptr && e.key == except->key) continue;
    std::string word = EntryPattern(c.Grid(), e);
    if (word.find('.') == std::string::npos) used.insert(std::move(word));
  }
  return used;
}

namespace {

// A dot takes any letter: "CAT" and "COT" fit "C.T", "CATS" does not because the lengths differ.
bool FitsPattern(std::string_view word, std::string_view pattern) {
  if (word.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (pattern[i] != '.' && pattern[i] != word[i]) return false;
  return true;
}

// Whether a word of the list fits `pattern` that is none of `used` and none of
// `placed`.
bool FillableAvoiding(const ComposeWords& words, const std::string& pattern,
                      const std::set<std::string>& used, const std::vector<std::string>& placed) {
  auto avoided = [&](const std::string& w) {
    return used.contains(w) || std::find(placed.begin(), placed.end(), w) != placed.end();
  };
  // Counts the avoided words that fit. Some may not be in the word list at all, so this is the
  // most fits that avoidance can take away, not an exact number.
  std::size_t blocked = 0;
  for (const std::string& w : used)
    if (FitsPattern(w, pattern)) ++blocked;
  // A word in both collections is counted once, by the loop above.
  for (const std::string& w : placed)
    if (!used.contains(w) && FitsPattern(w, pattern)) ++blocked;
  if (blocked == 0) return words.Fillable(pattern);
  // Only when no more words fit than are avoided may every fit be one of them.
  const std::size_t fitting = words.CountFitting(pattern);
  // With 3 fits and 1 avoided word, at least one fit must be free, and the words need not be
  // fetched. With 1 fit and 1 avoided word they may or may not be the same, so the fits are
  // compared one by one; there are never more of them than `blocked`.
  if (fitting > blocked) return true;
  std::vector<std::string> fits;
  words.Fitting(pattern, 0, fitting, fits);
  // all_of is true for an empty list, so a pattern that nothing fits gives false here as well.
  return !std::all_of(fits.begin(), fits.end(), avoided);
}

}  // namespace

// Tries `word` in `entry` on a copy of the grid and asks whether each crossing it changes still
// has a word that is not in the grid. The word is expected to fit the letters already there, and
// `used` to leave out the entry itself. A word of the wrong length or one already used is refused
// at once.
bool KeepsCrossingsFillable(const ComposeWords& words, const Composition& c, const Entry& entry,
                            std::string_view word, const std::set<std::string>& used) {
  if (static_cast<int>(word.size()) != entry.length) return false;
  // The word, and the crossings it completes: words of the grid as well.
  std::vector<std::string> placed = {std::string(word)};
  if (used.contains(placed.front())) return false;
  DraftGrid grid = c.Grid();
  for (int i = 0; i < entry.length; ++i)
    grid.At(entry.RowOf(i), entry.ColOf(i)) = static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)]);
  for (int i = 0; i < entry.length; ++i) {
    const int r = entry.RowOf(i), col = entry.ColOf(i);
    // Only a cell that was empty changes its crossing: with "C.T" and "CAT", just the crossing of
    // the A is checked.
    if (c.Grid().At(r, col) != kEmptyCell) continue;
    const Entry* crossing = c.EntryThrough(r, col, !entry.key.across);
    if (crossing == nullptr) continue;
    // The crossing comes from the real composition and its letters from the copy. That works
    // because a word changes no blocks, so entries keep their places.
    std::string pattern = EntryPattern(grid, *crossing);
    if (!FillableAvoiding(words, pattern, used, placed)) return false;
    // A crossing completed by this word is itself a word of the grid from now on. If two crossings
    // would both become "ERA", the second is refused.
    if (pattern.find('.') == std::string::npos) placed.push_back(std::move(pattern));
  }
  return true;
}

// Writes ipuz whatever the draft's own format is, since a puzzle file may refuse an unfinished
// grid. It gives no message and leaves the file name, stamp and modified state as they were.
bool ComposeScreen::WriteIpuzTo(const std::string& name) {
  const std::string bytes = WriteIpuzDraft(c_.Grid(), doc_);
  std::unique_ptr<host::ReplacementFile> file;
  if (host_.files.CreateReplacement(name, file) != host::kDosOk || !file) return false;
  // Left uncommitted on a failed write, the temporary file goes and an older rescue stays.
  if (file->Write(bytes.data(), bytes.size()) != host::kDosOk) return false;
  return file->Commit() == host::kDosOk;
}

// Tries the draft's folder first, then the settings folder under the same base name, and stops at
// the first that takes the file.
std::string ComposeScreen::Rescue() {
  std::string beside = ComposeRescueName(host_.fileName);
  // The name for an untitled draft has no folder, so the current one is put before it and the
  // report can tell the full path.
  if (host_.fileName.empty()) {
    const std::string folder = host_.files.CurrentFolder();
    if (!folder.empty()) beside = folder + "/" + beside;
  }
  if (WriteIpuzTo(beside)) return beside;
  const std::string folder = host_.settings == nullptr ? std::string() : host_.settings->Folder();
  if (folder.empty()) return {};
  const std::size_t slash = beside.find_last_of("/\\");
  // Only the part after the last slash is kept: "puz/mini.save.ipuz" goes to "mini.save.ipuz" in
  // the settings folder.
  const std::string kept = folder + "/" + (slash == std::string::npos ? beside : beside.substr(slash + 1));
  return WriteIpuzTo(kept) ? kept : std::string();
}

// "puz/mini.xwd" gives "puz/mini.save.ipuz". The name depends on the draft's path alone, so that
// WaitingRescue finds at the next opening what Rescue wrote beside the draft.
std::string ComposeRescueName(std::string_view draftPath) {
  if (draftPath.empty()) return "lexigrid.save.ipuz";
  const std::size_t slash = draftPath.find_last_of("/\\");
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = draftPath.rfind('.');
  std::string name(draftPath);
  // Only a dot inside the file name starts an extension. In "a.b/mini" the dot belongs to the
  // folder, and in ".mini" it begins the name, so both are kept whole.
  if (dot != std::string_view::npos && dot > base) name.erase(dot);
  return name + ".save.ipuz";
}

// A rescue counts only if it was written after the draft, so one that a later save has overtaken
// is not announced. An untitled draft has no file to compare with and gives an empty string.
std::string WaitingRescue(host::FileSystem& files, const std::string& draftName) {
  if (draftName.empty()) return {};
  std::string rescue = ComposeRescueName(draftName);
  return host::WrittenAfter(files, rescue, draftName) ? rescue : std::string();
}

// Lays the figures on the left and the list name on the right, in exactly `width` characters. It
// tries double gaps with the whole name, then single gaps with the name shortened if need be, and
// last the figures alone.
std::string ComposeStatusLine(const std::vector<std::string>& figures, std::string_view listName,
                              std::size_t width) {
  auto join = [&](std::string_view gap) {
    std::string line;
    for (const std::string& figure : figures) {
      if (!line.empty()) line += gap;
      line += figure;
    }
    return line;
  };
  const std::string wide = join("  "), close = join(" ");
  std::string line, name(listName);
  // At width 80, figures of 60 characters leave room for a name of 18, as 60 + 2 + 18 = 80; with
  // 19 the gaps close up.
  if (!name.empty() && wide.size() + 2 + name.size() <= width) {
    line = wide;
  } else if (!name.empty() && close.size() + 1 + 2 <= width) {
    line = close;
    const std::size_t room = width - close.size() - 1;
    // If the close figures take 54 of 80, the room is 25: a name of 30 is cut to 24 characters and
    // a "~". The branch condition keeps the room at 2 or more, so room - 1 cannot wrap.
    if (name.size() > room) name = name.substr(0, room - 1) + "~";
  } else {
    name.clear();
    line = wide.size() <= width ? wide : close;
  }
  // Pads the figures up to the name, or cuts them when even the close form is wider than the line.
  line.resize(width - name.size(), ' ');
  return line + name;
}

// Takes the longest of three forms that fits: with the command to open the rescue, with the path
// alone, or with the front of the path cut off.
std::string WaitingRescueLine(const std::string& rescue, std::size_t width) {
  const std::string kept = "Unsaved work was kept in ";
  std::string line = kept + rescue + " (lexigrid compose " + rescue + ")";
  if (line.size() <= width) return line;
  line = kept + rescue + ".";
  if (line.size() <= width) return line;
  // The 4 is for the three dots and the full stop. At width 80 the opening words take 25, so the
  // last 51 characters of the path are shown; its end is kept because the file name is there. A
  // width too small for that leaves no path instead of wrapping below zero.
  const std::size_t room = width > kept.size() + 4 ? width - kept.size() - 4 : 0;
  return kept + "..." + rescue.substr(rescue.size() - std::min(room, rescue.size())) + ".";
}

int RunCompose(ComposeHost& host) {
  // Declared outside the try block so that the handler can still reach the draft after Run has
  // been left by the exception.
  ComposeScreen screen(host);
  try {
    return screen.Run();
  } catch (const host::TerminationRequested&) {
    if (screen.Modified()) {
      const std::string kept = screen.Rescue();
      // Left in the host for the caller to tell, as the screen may still be taken over here.
      host.endingReport = kept.empty() ? "lexigrid: the unsaved puzzle could not be written anywhere"
                                       : "lexigrid: the unsaved puzzle was written to " + kept;
    }
    // The request still has to end the program; the rescue only comes first.
    throw;
  }
}

}  // namespace lexigrid::compose
