#include "crossword/commands/exchange_grid.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "common/cp437.h"
#include "crossword/puzzle/numbering.h"

namespace lexigrid {
namespace {

bool WhiteAt(int width, int height, const std::vector<bool>& white, int row, int col) {
  return row >= 1 && row <= height && col >= 1 && col <= width &&
         white[static_cast<std::size_t>((row - 1) * width + (col - 1))];
}

// The code point as a capital when the capital has a CP437 form: answers are
// kept in capitals, as the grid editor keeps them.
char32_t Capital(char32_t code) {
  if (code >= U'a' && code <= U'z') return code - 0x20;
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7 && host::UnicodeToCp437(code - 0x20)) return code - 0x20;
  return code;
}

std::string Hex4(char32_t code);

// Unicode text as CP437 bytes.  A character without a CP437 form becomes '?'
// and is collected in `missing`, each once, separated by ", ".  A form that is
// a control byte (the PC's glyphs of 0x01 to 0x1F and 0x7F, such as the
// bullet's 0x07) counts as none, so no control byte reaches a title or a clue;
// control characters are named by their code ("U+0001").  A tab or a line end
// is spacing, and becomes a blank.
std::string ToCp437(std::string_view utf8, std::string& missing) {
  std::u32string codes;
  if (!DecodeUtf8(utf8, codes)) {
    // Not UTF-8 after all: every byte stands for itself as ISO-8859-1.
    codes.clear();
    DecodeUtf8(Latin1ToUtf8(utf8), codes);
  }
  std::string out;
  for (char32_t code : codes) {
    if (code == U'\t' || code == U'\n' || code == U'\r') {
      out.push_back(' ');
      continue;
    }
    const std::optional<std::uint8_t> byte = host::UnicodeToCp437(code);
    if (byte && *byte >= 0x20 && *byte != 0x7F) {
      out.push_back(static_cast<char>(*byte));
      continue;
    }
    out.push_back('?');
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const std::string name = control ? "U+" + Hex4(code) : EncodeUtf8(std::u32string(1, code));
    const std::string listed = ", " + missing + ", ";
    if (listed.find(", " + name + ", ") == std::string::npos) missing += (missing.empty() ? "" : ", ") + name;
  }
  return out;
}

// Letters and digits of code page 437: the ASCII ones, the accented Latin
// letters and the Greek ones.
bool IsCp437LetterOrDigit(std::uint8_t byte) {
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
    return true;
  return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || (byte >= 0xE0 && byte <= 0xEB) ||
         byte == 0xED || byte == 0xEE;
}

std::string Hex4(char32_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
  return text;
}

// In double quotes, with a quote or a backslash inside escaped by a backslash
// and a line end or a tab written as \n, \r or \t, so that where the text ends
// is never in doubt and the line stays one line.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
      case '\\':
        out.push_back('\\');
        out.push_back(c);
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out += "\\u" + Hex4(static_cast<unsigned char>(c));
        } else {
          out.push_back(c);
        }
    }
  }
  return out + "\"";
}

// Converts a title or clue, cut to `limit` characters, with the warnings that go
// with it; `what` names it in them ("the title", "the clue of 3 down").
std::string ImportText(std::string_view utf8, std::size_t limit, const std::string& what,
                       ExchangeReport& report) {
  std::string missing;
  std::string text = ToCp437(utf8, missing);
  if (!missing.empty())
    report.warnings.push_back(what + " has characters without a CP437 form, written as \"?\": " + missing);
  if (text.size() > limit) {
    report.warnings.push_back(what + " is cut to " + std::to_string(limit) +
                              " characters: " + Quoted(Cp437ToUnicode(text.substr(limit))) + " is left out");
    text.resize(limit);
  }
  return text;
}

}  // namespace

std::vector<bool> ExchangePuzzle::WhiteCells() const {
  std::vector<bool> white(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) white[i] = !cells[i].empty();
  return white;
}

std::vector<GridRun> FindRuns(int width, int height, const std::vector<bool>& white) {
  std::vector<GridRun> runs;
  int number = 0;
  for (int row = 1; row <= height; ++row) {
    for (int col = 1; col <= width; ++col) {
      if (!WhiteAt(width, height, white, row, col)) continue;
      const bool across =
          !WhiteAt(width, height, white, row, col - 1) && WhiteAt(width, height, white, row, col + 1);
      const bool down =
          !WhiteAt(width, height, white, row - 1, col) && WhiteAt(width, height, white, row + 1, col);
      if (!across && !down) continue;
      ++number;
      if (across) {
        int length = 1;
        while (WhiteAt(width, height, white, row, col + length)) ++length;
        runs.push_back({true, number, row, col, length});
      }
      if (down) {
        int length = 1;
        while (WhiteAt(width, height, white, row + length, col)) ++length;
        runs.push_back({false, number, row, col, length});
      }
    }
  }
  return runs;
}

std::string RunName(const GridRun& run) {
  return std::to_string(run.number) + (run.across ? " across" : " down");
}

std::string CellName(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

bool ExchangeFromPuzzle(const PuzzleState& state, ExchangePuzzle& out, ExchangeReport& report) {
  const PuzzleGrids grids = NumberPuzzle(state);
  const int size = state.Size;
  out = ExchangePuzzle{};
  out.width = out.height = size;
  out.title = Cp437ToUnicode(state.Title);
  std::vector<bool> white;
  for (int row = 1; row <= size; ++row) {
    for (int col = 1; col <= size; ++col) {
      const std::size_t at = GridIndex(row, col);
      const bool letter = grids.NumberGrid[at] != kBlackSquare;
      white.push_back(letter);
      out.cells.push_back(letter ? Cp437ToUnicode(std::string(1, static_cast<char>(grids.LetterGrid[at])))
                                 : std::string());
    }
  }

  // The grid's runs by direction and start cell, each to be claimed by a word.
  using Start = std::tuple<bool, int, int>;
  std::map<Start, GridRun> runs;
  for (const GridRun& run : FindRuns(size, size, white))
    runs.emplace(Start{run.across, run.row, run.col}, run);
  std::map<Start, std::string> clues;

  auto takeWord = [&](const WordRec& w, bool across) {
    const std::string dir = across ? "across" : "down";
    const std::string name =
        "the " + dir + " word " + Quoted(Cp437ToUnicode(w.WordText())) + " at " + CellName(w.Row, w.Col);
    if (!WordInGrid(w, size)) {
      report.errors.push_back(name + " does not lie inside the grid");
      return;
    }
    const int dr = across ? 0 : 1, dc = across ? 1 : 0;
    for (int i = 0; i < w.Len; ++i) {
      const int row = w.Row + dr * i, col = w.Col + dc * i;
      const std::uint8_t mine = i < static_cast<int>(kMaxWordChars) ? w.Word[i + 1] : 0;
      const std::uint8_t grid = grids.LetterGrid[GridIndex(row, col)];
      if (mine != grid) {
        report.errors.push_back(name + " has " +
                                Quoted(Cp437ToUnicode(std::string(1, static_cast<char>(mine)))) + " at " +
                                CellName(row, col) + " where a crossing word has " +
                                Quoted(Cp437ToUnicode(std::string(1, static_cast<char>(grid)))));
        return;
      }
    }
    // The run the word's letters belong to, from the cell before its first.
    int first = 0;
    while (WhiteAt(size, size, white, w.Row - dr * (first + 1), w.Col - dc * (first + 1))) ++first;
    int length = 0;
    while (WhiteAt(size, size, white, w.Row + dr * (length - first), w.Col + dc * (length - first))) ++length;
    auto run = runs.find(Start{across, w.Row, w.Col});
    if (w.Len < 2) {
      report.errors.push_back(name + " has a single letter, and other programs take a word for two or more");
    } else if (first > 0 || run == runs.end() || run->second.length != w.Len) {
      report.errors.push_back(name + " does not stand alone: its letters are part of " +
                              std::to_string(length) + " letters in a row from " +
                              CellName(w.Row - dr * first, w.Col - dc * first));
    } else {
      clues[run->first] = Cp437ToUnicode(w.ClueText());
    }
  };
  for (const WordRec& w : AcrossWords(state)) takeWord(w, true);
  for (const WordRec& w : state.DownList) takeWord(w, false);

  for (const auto& [start, run] : runs) {
    if (clues.count(start)) continue;
    const int dr = run.across ? 0 : 1, dc = run.across ? 1 : 0;
    report.errors.push_back("the " + std::to_string(run.length) + " letters " +
                            (run.across ? "across" : "down") + " from " + CellName(run.row, run.col) +
                            " to " +
                            CellName(run.row + dr * (run.length - 1), run.col + dc * (run.length - 1)) +
                            " are no word of the puzzle");
  }
  if (report.Failed()) return false;

  for (const GridRun& listed : FindRuns(size, size, white)) {
    GridRun run = listed;
    run.number = grids.NumberGrid[GridIndex(run.row, run.col)];
    out.clues.push_back({run, clues[Start{run.across, run.row, run.col}]});
  }
  return true;
}

bool PuzzleFromExchange(const ExchangePuzzle& in, PuzzleState& state, ExchangeReport& report) {
  if (in.width != in.height) {
    report.errors.push_back("the grid is " + std::to_string(in.width) + " cells wide and " +
                            std::to_string(in.height) + " high, and a Lexigrid puzzle is square");
    return false;
  }
  if (in.width < 13 || in.width > 23) {
    report.errors.push_back("the grid is " + std::to_string(in.width) + " x " + std::to_string(in.height) +
                            " cells, and a Lexigrid puzzle has 13 to 23 cells a side");
    return false;
  }
  const int size = in.width;

  // The letter of each white cell, in CP437.
  std::vector<std::uint8_t> letters(in.cells.size(), 0);
  for (int row = 1; row <= size; ++row) {
    for (int col = 1; col <= size; ++col) {
      const std::string& cell = in.Cell(row, col);
      if (cell.empty()) continue;
      std::u32string codes;
      if (!DecodeUtf8(cell, codes)) DecodeUtf8(Latin1ToUtf8(cell), codes);
      if (codes.size() > 1) {
        report.warnings.push_back("the rebus " + Quoted(cell) + " at " + CellName(row, col) +
                                  " keeps only its first letter, " + Quoted(EncodeUtf8(codes.substr(0, 1))));
      }
      const char32_t code = Capital(codes.empty() ? U' ' : codes[0]);
      // A cell holds a letter or a digit: a blank, a control character, the
      // block character or anything else the PC's character set has no letter
      // for would make a word no editor could have typed.
      const std::optional<std::uint8_t> byte = host::UnicodeToCp437(code);
      if (!byte || !IsCp437LetterOrDigit(*byte)) {
        report.errors.push_back(
            "the cell at " + CellName(row, col) + " holds " +
            Quoted(code < 0x20 || code == 0x7F ? "U+" + Hex4(code) : EncodeUtf8(std::u32string(1, code))) +
            ", which is no letter or digit of the PC's character set");
        return false;
      }
      const std::string letter(1, static_cast<char>(*byte));
      letters[static_cast<std::size_t>((row - 1) * size + (col - 1))] = static_cast<std::uint8_t>(letter[0]);
    }
  }
  if (!in.circled.empty()) {
    for (int row = 1; row <= size; ++row)
      for (int col = 1; col <= size; ++col)
        if (in.circled[static_cast<std::size_t>((row - 1) * size + (col - 1))])
          report.warnings.push_back("the circle at " + CellName(row, col) + " is left out");
  }

  state.Size = static_cast<std::int16_t>(size);
  state.Title = ImportText(in.title, kMaxTitleChars, "the title", report);
  // A puzzle file has no place for these: each one that is there is told, with
  // its text, so that it can be kept by hand.
  for (const auto& [what, text] :
       {std::pair{"the author", &in.author}, std::pair{"the copyright", &in.copyright},
        std::pair{"the notes", &in.notes}}) {
    if (text->find_first_not_of(" \t\r\n") != std::string::npos)
      report.warnings.push_back(std::string(what) + " " + Quoted(*text) +
                                " is left out: a Lexigrid puzzle has no place for it");
  }
  for (const ExchangeClue& clue : in.clues) {
    const GridRun& run = clue.run;
    std::string word;
    for (int i = 0; i < run.length; ++i) {
      const int row = run.across ? run.row : run.row + i;
      const int col = run.across ? run.col + i : run.col;
      word.push_back(static_cast<char>(letters[static_cast<std::size_t>((row - 1) * size + (col - 1))]));
    }
    WordRec rec;
    rec.Kind = run.across ? 'A' : 'D';
    rec.Row = static_cast<std::uint8_t>(run.row);
    rec.Col = static_cast<std::uint8_t>(run.col);
    rec.Len = static_cast<std::uint8_t>(run.length);
    rec.SetWord(word);
    rec.SetClue(ImportText(clue.text, kMaxClueChars, "the clue of " + RunName(run), report));
    PostWord(state, rec);
  }
  ComputeLayout(state);
  return true;
}

std::string Cp437ToUnicode(std::string_view cp437) {
  return host::Cp437ToUtf8Glyphs(cp437);
}

bool DecodeUtf8(std::string_view text, std::u32string& codes) {
  codes.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra;
    char32_t code;
    if (lead < 0x80) {
      extra = 0, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    codes.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string EncodeUtf8(std::u32string_view codes) {
  std::string out;
  for (char32_t code : codes) host::AppendUtf8(out, code);
  return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) host::AppendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  // 0x80 to 0x9F; 0 where Windows-1252 leaves the byte unused.
  static constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (char c : bytes) {
    const std::uint8_t byte = static_cast<std::uint8_t>(c);
    const char32_t code = byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : byte;
    host::AppendUtf8(out, code);
  }
  return out;
}

bool Utf8ToLatin1(std::string_view text, std::string& bytes, std::string& bad) {
  bytes.clear();
  std::u32string codes;
  if (!DecodeUtf8(text, codes)) {
    bad = "(bytes that are not UTF-8)";
    return false;
  }
  for (char32_t code : codes) {
    if (code > 0xFF || (code >= 0x7F && code < 0xA0) || code < 0x20) {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
      bad = (code < 0x20 ? std::string() : EncodeUtf8(std::u32string(1, code)) + " ") + "(" + number + ")";
      return false;
    }
    bytes.push_back(static_cast<char>(code));
  }
  return true;
}

}  // namespace lexigrid
