#include "crossword/puzzle/puzzle_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "common/cp437.h"
#include "crossword/puzzle/numbering.h"

namespace lexigrid {
namespace {

// One word of the across or the down list, as the check sees it.
struct Word {
  const WordRec* rec = nullptr;
  bool across = true;
  int row = 0, col = 0;
  int len = 0;      // the cells it claims
  int letters = 0;  // the letters its word field holds
  bool inGrid = false;
  int number = 0;      // its clue number; 0 when it lies outside the grid
  std::string answer;  // the letters as UTF-8

  int RowAt(int i) const { return across ? row : row + i; }
  int ColAt(int i) const { return across ? col + i : col; }
  // The letter at its i-th cell (from 0); 0 beyond its letters.
  std::uint8_t LetterAt(int i) const { return i < letters ? rec->Word[1 + i] : 0; }
  // Where along the word the cell lies: 0 at the start; -1 when it is not the word's.
  int IndexOf(int r, int c) const {
    const int i = across ? c - col : r - row;
    return (across ? r == row : c == col) && i >= 0 && i < len ? i : -1;
  }
};

const char* DirectionName(bool across) {
  return across ? "across" : "down";
}

std::string Cell(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

// "4 across CAT", or "the across word CAT" for one that has no number.
std::string Name(const Word& w) {
  std::string name = w.number > 0 ? std::to_string(w.number) + " " + DirectionName(w.across)
                                  : std::string("the ") + DirectionName(w.across) + " word";
  if (!w.answer.empty()) name += " " + w.answer;
  return name;
}

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<const Word*>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += Name(*words[i]);
  }
  return text;
}

std::string Glyph(std::uint8_t byte) {
  return host::Cp437ToUtf8Glyphs(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

bool BlankClue(const WordRec& rec) {
  const std::string clue = rec.ClueText();
  return clue.find_first_not_of(' ') == std::string::npos;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The letters of code page 437: the ASCII ones, the accented Latin letters and
// the Greek ones.
bool IsLetter(std::uint8_t byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || (byte >= 0xE0 && byte <= 0xEB) ||
         byte == 0xED || byte == 0xEE;
}

struct Located {
  int row, col;
  CheckFinding finding;
};

class Checker {
 public:
  explicit Checker(const PuzzleState& state) {
    // The grids come from the same preparation as the printed blank, so the
    // numbers named here are the numbers printed.
    size_ = std::clamp<int>(state.Size, 0, kGridSide);
    grids_ = NumberPuzzle(state, size_);

    for (const WordRec& rec : AcrossWords(state)) Add(rec, true);
    for (const WordRec& rec : state.DownList) Add(rec, false);
    for (const Word& w : words_) {
      if (!w.inGrid) continue;
      for (int i = 0; i < w.len; ++i) Covering(w.RowAt(i), w.ColAt(i)).push_back(&w);
    }
  }

  std::vector<CheckFinding> Run() {
    for (const Word& w : words_) {
      CheckRecord(w);
      CheckCharacters(w);
    }
    for (int r = 1; r <= size_; ++r)
      for (int c = 1; c <= size_; ++c) CheckLetters(r, c);
    for (int line = 1; line <= size_; ++line) {
      CheckRuns(true, line);
      CheckRuns(false, line);
    }
    CheckClues();
    CheckRepeats();
    CheckConnected();
    CheckSymmetry();
    CheckNumberCount();

    std::stable_sort(found_.begin(), found_.end(), [](const Located& a, const Located& b) {
      if (a.row != b.row) return a.row < b.row;
      if (a.col != b.col) return a.col < b.col;
      return a.finding.error && !b.finding.error;
    });
    std::vector<CheckFinding> findings;
    findings.reserve(found_.size());
    for (Located& f : found_) findings.push_back(std::move(f.finding));
    return findings;
  }

 private:
  void Add(const WordRec& rec, bool across) {
    Word w;
    w.rec = &rec;
    w.across = across;
    w.row = rec.Row;
    w.col = rec.Col;
    w.len = rec.Len;
    w.letters = std::min<int>(rec.Word[0], static_cast<int>(kMaxWordChars));
    w.inGrid = WordInGrid(rec, size_);
    if (w.inGrid) w.number = grids_.NumberGrid[GridIndex(w.row, w.col)];
    w.answer = host::Cp437ToUtf8Glyphs(rec.WordText());
    words_.push_back(std::move(w));
  }

  void Report(bool error, int row, int col, const std::string& what) {
    found_.push_back({row, col, {error, Cell(row, col) + ": " + what}});
  }

  bool White(int r, int c) const {
    return CellInGrid(r, c, size_) && grids_.NumberGrid[GridIndex(r, c)] != kBlackSquare;
  }
  std::vector<const Word*>& Covering(int r, int c) { return covering_[GridIndex(r, c)]; }

  // Damaged records: cells outside the grid, a length that is not its letters',
  // a word of one letter.
  void CheckRecord(const Word& w) {
    if (!w.inGrid && w.len > 0) {
      Report(true, w.row, w.col,
             Name(w) + " (" + std::to_string(w.len) + " cells) does not fit in the " + std::to_string(size_) +
                 " x " + std::to_string(size_) + " grid");
    }
    if (w.len != w.letters) {
      Report(true, w.row, w.col,
             Name(w) + " is " + std::to_string(w.len) + (w.len == 1 ? " cell" : " cells") + " long but has " +
                 std::to_string(w.letters) + (w.letters == 1 ? " letter" : " letters"));
    } else if (w.len == 1 && w.inGrid) {
      Report(true, w.row, w.col, Name(w) + " is a word of one letter");
    }
  }

  // A word is letters.  A blank would print as an empty white square and be
  // no answer at all; a digit or a symbol is a matter for the setter.  Each
  // is told at its first cell.
  void CheckCharacters(const Word& w) {
    int blankAt = -1, otherAt = -1;
    std::string others;
    for (int i = 0; i < w.letters; ++i) {
      const std::uint8_t ch = w.LetterAt(i);
      if (IsLetter(ch)) continue;
      if (ch == ' ') {
        if (blankAt < 0) blankAt = i;
        continue;
      }
      if (otherAt < 0) otherAt = i;
      const std::string quoted = "\"" + Glyph(ch) + "\"";
      if (others.find(quoted) == std::string::npos) others += (others.empty() ? "" : ", ") + quoted;
    }
    if (blankAt >= 0)
      Report(true, w.RowAt(blankAt), w.ColAt(blankAt),
             Name(w) + " holds a blank, which prints as an empty white square");
    if (otherAt >= 0)
      Report(false, w.RowAt(otherAt), w.ColAt(otherAt), Name(w) + " holds what is no letter: " + others);
  }

  // Words that put different letters into one cell; each is held against the
  // first word there.
  void CheckLetters(int r, int c) {
    const std::vector<const Word*>& here = Covering(r, c);
    if (here.size() < 2) return;
    // A cell beyond a damaged word's letters holds none of its own.
    const Word* first = nullptr;
    std::uint8_t expected = 0;
    for (const Word* w : here) {
      const std::uint8_t letter = w->LetterAt(w->IndexOf(r, c));
      if (letter == 0 || letter == expected) continue;
      if (first == nullptr) {
        first = w;
        expected = letter;
        continue;
      }
      Report(true, r, c,
             Name(*first) + " and " + Name(*w) + " disagree on this cell (" + Glyph(expected) + " against " +
                 Glyph(letter) + ")");
    }
  }

  // Every run of two or more letter cells along a row (across) or a column
  // (down) must be exactly one word of that direction.
  void CheckRuns(bool across, int line) {
    auto rowOf = [&](int at) { return across ? line : at; };
    auto colOf = [&](int at) { return across ? at : line; };
    int at = 1;
    while (at <= size_) {
      if (!White(rowOf(at), colOf(at))) {
        ++at;
        continue;
      }
      int end = at;
      while (end + 1 <= size_ && White(rowOf(end + 1), colOf(end + 1))) ++end;
      if (end > at) CheckRun(across, line, at, end);
      at = end + 1;
    }
  }

  void CheckRun(bool across, int line, int first, int last) {
    auto rowOf = [&](int at) { return across ? line : at; };
    auto colOf = [&](int at) { return across ? at : line; };
    auto startOf = [&](const Word* w) { return across ? w->col : w->row; };
    auto endOf = [&](const Word* w) { return startOf(w) + w->len - 1; };

    // The run's words of its own direction, by where they start.
    std::vector<const Word*> own;
    for (int at = first; at <= last; ++at)
      for (const Word* w : Covering(rowOf(at), colOf(at)))
        if (w->across == across && std::find(own.begin(), own.end(), w) == own.end()) own.push_back(w);
    std::sort(own.begin(), own.end(), [&](const Word* a, const Word* b) { return startOf(a) < startOf(b); });
    if (own.size() == 1 && startOf(own[0]) == first && endOf(own[0]) == last) return;

    std::vector<std::string> why;
    for (std::size_t i = 0; i < own.size(); ++i) {
      for (std::size_t j = i + 1; j < own.size(); ++j) {
        if (endOf(own[j]) <= endOf(own[i])) {
          why.push_back(Name(*own[j]) + " lies inside " + Name(*own[i]));
        } else if (startOf(own[j]) <= endOf(own[i])) {
          why.push_back(Name(*own[i]) + " and " + Name(*own[j]) + " overlap");
        } else if (startOf(own[j]) == endOf(own[i]) + 1) {
          why.push_back(Name(*own[i]) + " and " + Name(*own[j]) + " touch end to end");
        }
      }
    }
    // Stretches of the run that no word of its direction covers, and the
    // crossing words whose letters make them.
    int at = first;
    while (at <= last) {
      auto covered = [&](int cell) {
        return std::any_of(own.begin(), own.end(),
                           [&](const Word* w) { return cell >= startOf(w) && cell <= endOf(w); });
      };
      if (covered(at)) {
        ++at;
        continue;
      }
      int end = at;
      while (end + 1 <= last && !covered(end + 1)) ++end;
      std::vector<const Word*> crossing;
      for (int cell = at; cell <= end; ++cell)
        for (const Word* w : Covering(rowOf(cell), colOf(cell)))
          if (w->across != across && std::find(crossing.begin(), crossing.end(), w) == crossing.end())
            crossing.push_back(w);
      const Word* before = nullptr;
      const Word* after = nullptr;
      for (const Word* w : own) {
        if (endOf(w) == at - 1) before = w;
        if (startOf(w) == end + 1 && after == nullptr) after = w;
      }
      const std::string list = NameList(crossing);
      if (before != nullptr && after != nullptr) {
        why.push_back(Name(*before) + " and " + Name(*after) + " are joined by " + list);
      } else if (before != nullptr) {
        why.push_back(Name(*before) + " runs on into " + list);
      } else if (after != nullptr) {
        why.push_back(list + (crossing.size() == 1 ? " runs" : " run") + " on into " + Name(*after));
      } else {
        why.push_back(list + " lie side by side");
      }
      at = end + 1;
    }

    std::string letters;
    for (int cell = first; cell <= last; ++cell)
      letters += Glyph(grids_.LetterGrid[GridIndex(rowOf(cell), colOf(cell))]);
    std::string text = std::string("the ") + DirectionName(across) + " run " + letters +
                       " is not exactly one " + DirectionName(across) + " word: ";
    for (std::size_t i = 0; i < why.size(); ++i) text += (i > 0 ? "; " : "") + why[i];
    Report(true, rowOf(first), colOf(first), text);
  }

  void CheckClues() {
    for (const Word& w : words_)
      if (BlankClue(*w.rec)) Report(false, w.row, w.col, Name(w) + " has no clue");
  }

  // An answer used a second time is held against its first use in reading order.
  void CheckRepeats() {
    std::vector<const Word*> order;
    for (const Word& w : words_)
      if (!w.answer.empty()) order.push_back(&w);
    std::stable_sort(order.begin(), order.end(), [](const Word* a, const Word* b) {
      return a->row != b->row ? a->row < b->row : a->col < b->col;
    });
    std::map<std::string, const Word*> firstUse;
    for (const Word* w : order) {
      auto [it, fresh] = firstUse.emplace(UpperAscii(w->rec->WordText()), w);
      if (!fresh) Report(false, w->row, w->col, Name(*w) + " repeats the answer of " + Name(*it->second));
    }
  }

  // The white cells should make one area.  The largest piece (the first of equal
  // ones in reading order) is the grid; every other piece is told at its first
  // cell, where a word of it starts.
  void CheckConnected() {
    std::array<int, kGridCells> piece{};
    piece.fill(-1);
    struct Piece {
      int row, col, cells;
    };
    std::vector<Piece> pieces;
    std::vector<std::pair<int, int>> stack;
    for (int r = 1; r <= size_; ++r) {
      for (int c = 1; c <= size_; ++c) {
        if (!White(r, c) || piece[GridIndex(r, c)] >= 0) continue;
        const int id = static_cast<int>(pieces.size());
        pieces.push_back({r, c, 0});
        stack.assign(1, {r, c});
        piece[GridIndex(r, c)] = id;
        while (!stack.empty()) {
          const auto [y, x] = stack.back();
          stack.pop_back();
          ++pieces.back().cells;
          constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          for (const auto& step : kSteps) {
            const int ny = y + step[0], nx = x + step[1];
            if (!White(ny, nx) || piece[GridIndex(ny, nx)] >= 0) continue;
            piece[GridIndex(ny, nx)] = id;
            stack.push_back({ny, nx});
          }
        }
      }
    }
    if (pieces.size() < 2) return;
    std::size_t main = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i)
      if (pieces[i].cells > pieces[main].cells) main = i;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i == main) continue;
      const Piece& p = pieces[i];
      const std::vector<const Word*>& here = Covering(p.row, p.col);
      if (here.empty()) continue;
      const Word* named = here.front();
      for (const Word* w : here)
        if (w->across) {
          named = w;
          break;
        }
      Report(false, p.row, p.col,
             Name(*named) + " and the white cells joined to it (" + std::to_string(p.cells) +
                 (p.cells == 1 ? " cell" : " cells") + " in all) are cut off from the rest of the grid");
    }
  }

  // The black squares should mirror left to right (lateral) or stay the same
  // under a half turn (diagonal).  Told at the first cell that breaks either.
  void CheckSymmetry() {
    auto black = [&](int r, int c) { return !White(r, c); };
    auto firstBreak = [&](int& row, int& col, bool lateral) {
      for (row = 1; row <= size_; ++row)
        for (col = 1; col <= size_; ++col) {
          const int pr = lateral ? row : size_ + 1 - row;
          if (black(row, col) != black(pr, size_ + 1 - col)) return true;
        }
      return false;
    };
    int lr = 0, lc = 0, dr = 0, dc = 0;
    if (!firstBreak(lr, lc, true) || !firstBreak(dr, dc, false)) return;

    auto colour = [&](int r, int c) { return black(r, c) ? "black" : "white"; };
    const bool lateralFirst = lr < dr || (lr == dr && lc <= dc);
    const int row = lateralFirst ? lr : dr, col = lateralFirst ? lc : dc;
    auto image = [&](bool lateral) {
      return std::string(lateral ? "its mirror image, " : "its half-turn image, ") +
             Cell(lateral ? row : size_ + 1 - row, size_ + 1 - col);
    };
    std::string text = "the black squares are neither laterally nor diagonally symmetric: this cell is " +
                       std::string(colour(row, col)) + " but " + image(lateralFirst) + ", is " +
                       colour(lateralFirst ? row : size_ + 1 - row, size_ + 1 - col);
    if (lr == dr && lc == dc) {
      text += ", and so is " + image(false);
    } else {
      const int r = lateralFirst ? dr : lr, c = lateralFirst ? dc : lc;
      const int pr = lateralFirst ? size_ + 1 - r : r, pc = size_ + 1 - c;
      text += "; " + Cell(r, c) + " is " + colour(r, c) + " but its " +
              (lateralFirst ? "half-turn" : "mirror") + " image, " + Cell(pr, pc) + ", is " + colour(pr, pc);
    }
    Report(false, row, col, text);
  }

  void CheckNumberCount() {
    int count = 0, r0 = 0, c0 = 0;
    for (int r = 1; r <= size_; ++r)
      for (int c = 1; c <= size_; ++c) {
        const std::uint16_t n = grids_.NumberGrid[GridIndex(r, c)];
        if (n == kBlackSquare || n == kLetterCell) continue;
        ++count;
        if (n == kMaxNumberedCells + 1) r0 = r, c0 = c;
      }
    if (count <= kMaxNumberedCells) return;
    const Word* named = nullptr;
    for (const Word* w : Covering(r0, c0))
      if (w->row == r0 && w->col == c0 && (named == nullptr || w->across)) named = w;
    if (named == nullptr) return;
    Report(false, r0, c0,
           "the grid has " + std::to_string(count) + " numbered cells, more than " +
               std::to_string(kMaxNumberedCells) + "; " + Name(*named) + " is the first beyond");
  }

  PuzzleGrids grids_;
  int size_ = 0;
  std::vector<Word> words_;
  std::array<std::vector<const Word*>, kGridCells> covering_;
  std::vector<Located> found_;
};

}  // namespace

std::vector<CheckFinding> CheckPuzzle(const PuzzleState& state) {
  return Checker(state).Run();
}

std::string FindingLine(const CheckFinding& finding) {
  return (finding.error ? "error: " : "warning: ") + finding.text;
}

}  // namespace lexigrid
