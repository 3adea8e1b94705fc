#include "crossword/commands/puz_format.h"

#include <map>
#include <vector>

namespace lexigrid {
namespace {

constexpr std::string_view kMagic{"ACROSS&DOWN\0", 12};
constexpr std::size_t kMagicAt = 0x02;
constexpr std::size_t kCibSumAt = 0x0E;
constexpr std::size_t kMaskedLowAt = 0x10;
constexpr std::size_t kMaskedHighAt = 0x14;
constexpr std::size_t kVersionAt = 0x18;
constexpr std::size_t kCibAt = 0x2C;  // width, height, clue count, puzzle type, scrambled tag
constexpr std::size_t kCibBytes = 8;
constexpr std::size_t kHeaderBytes = 0x34;
constexpr std::string_view kMask = "ICHEATED";
constexpr std::uint16_t kNormalPuzzle = 0x0001;

std::uint16_t Short(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

void PutShort(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The texts of a file as they stand in it, without their NUL bytes.
struct PuzTexts {
  std::string title, author, copyright;
  std::vector<std::string> clues;
  std::string notes;
};

// The texts' part of the checksums: the title, author, copyright and notes each
// with its NUL when not empty, the clues without.
std::uint16_t TextSum(const PuzTexts& texts, bool withNotes, std::uint16_t sum) {
  auto withNul = [&sum](const std::string& text) {
    if (!text.empty()) sum = PuzChecksum(std::string_view(text.c_str(), text.size() + 1), sum);
  };
  withNul(texts.title);
  withNul(texts.author);
  withNul(texts.copyright);
  for (const std::string& clue : texts.clues) sum = PuzChecksum(clue, sum);
  if (withNotes) withNul(texts.notes);
  return sum;
}

// The four checksums of a file whose header, boards and texts are given.
struct PuzSums {
  std::uint16_t overall, cib;
  std::uint8_t low[4], high[4];
};

PuzSums ComputeSums(std::string_view header, std::string_view solution, std::string_view grid,
                    const PuzTexts& texts, bool withNotes) {
  PuzSums sums{};
  sums.cib = PuzChecksum(header.substr(kCibAt, kCibBytes), 0);
  sums.overall = TextSum(texts, withNotes, PuzChecksum(grid, PuzChecksum(solution, sums.cib)));
  const std::uint16_t parts[4] = {sums.cib, PuzChecksum(solution, 0), PuzChecksum(grid, 0),
                                  TextSum(texts, withNotes, 0)};
  for (int i = 0; i < 4; ++i) {
    sums.low[i] = static_cast<std::uint8_t>(kMask[static_cast<std::size_t>(i)] ^ (parts[i] & 0xFF));
    sums.high[i] = static_cast<std::uint8_t>(kMask[static_cast<std::size_t>(i + 4)] ^ (parts[i] >> 8));
  }
  return sums;
}

void PutSums(std::string& file, const PuzSums& sums) {
  PutShort(file, 0, sums.overall);
  PutShort(file, kCibSumAt, sums.cib);
  for (std::size_t i = 0; i < 4; ++i) {
    file[kMaskedLowAt + i] = static_cast<char>(sums.low[i]);
    file[kMaskedHighAt + i] = static_cast<char>(sums.high[i]);
  }
}

// The first of the four checksums that the file gets wrong, or null.
const char* WrongSum(std::string_view file, const PuzSums& sums) {
  if (Short(file, 0) != sums.overall) return "overall";
  if (Short(file, kCibSumAt) != sums.cib) return "header (CIB)";
  for (std::size_t i = 0; i < 4; ++i)
    if (static_cast<std::uint8_t>(file[kMaskedLowAt + i]) != sums.low[i]) return "masked low";
  for (std::size_t i = 0; i < 4; ++i)
    if (static_cast<std::uint8_t>(file[kMaskedHighAt + i]) != sums.high[i]) return "masked high";
  return nullptr;
}

// Reads the NUL-ended text at `at`; false when the file ends first.
// The runs of two or more white cells across and down: the words a grid holds.
std::size_t CountRuns(std::string_view solution, int width, int height) {
  auto white = [&](int row, int col) {
    return row >= 0 && row < height && col >= 0 && col < width &&
           solution[static_cast<std::size_t>(row * width + col)] != '.';
  };
  std::size_t runs = 0;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      if (!white(row, col)) continue;
      if (!white(row, col - 1) && white(row, col + 1)) ++runs;
      if (!white(row - 1, col) && white(row + 1, col)) ++runs;
    }
  }
  return runs;
}

bool TakeText(std::string_view file, std::size_t& at, std::string& text) {
  const std::size_t end = file.find('\0', at);
  if (end == std::string_view::npos) return false;
  text.assign(file.substr(at, end - at));
  at = end + 1;
  return true;
}

// The entries " 0:HEART; 1:DIAMOND;" of a rebus table by key.  A key is read
// with a bound: one beyond the keys a rebus cell can name (0 to 254) makes the
// table, and the file, refused (false).
bool RebusTable(std::string_view data, std::map<int, std::string>& table) {
  constexpr int kMostKey = 254;
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t end = data.find(';', at);
    if (end == std::string_view::npos) end = data.size();
    const std::string_view entry = data.substr(at, end - at);
    const std::size_t colon = entry.find(':');
    if (colon != std::string_view::npos) {
      int key = 0;
      bool digits = false;
      for (char c : entry.substr(0, colon)) {
        if (c >= '0' && c <= '9') {
          key = key * 10 + (c - '0');
          digits = true;
          if (key > kMostKey) return false;
        }
      }
      if (digits) table[key] = std::string(entry.substr(colon + 1));
    }
    at = end + 1;
  }
  return true;
}

}  // namespace

std::uint16_t PuzChecksum(std::string_view bytes, std::uint16_t sum) {
  for (char c : bytes) {
    sum = static_cast<std::uint16_t>((sum & 1) ? (sum >> 1) + 0x8000 : sum >> 1);
    sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(c));
  }
  return sum;
}

bool LooksLikePuz(std::string_view bytes) {
  const std::size_t at = bytes.find(kMagic);
  return at != std::string_view::npos && at >= kMagicAt;
}

bool WritePuz(const ExchangePuzzle& puzzle, std::string& bytes, ExchangeReport& report) {
  auto latin1 = [&report](const std::string& text, const std::string& what) {
    std::string out, bad;
    if (!Utf8ToLatin1(text, out, bad))
      report.errors.push_back(
          what + " has a character with no ISO-8859-1 form, which a .puz file cannot hold: " + bad);
    return out;
  };
  PuzTexts texts;
  texts.title = latin1(puzzle.title, "the title");
  texts.author = latin1(puzzle.author, "the author");
  texts.copyright = latin1(puzzle.copyright, "the copyright");
  for (const ExchangeClue& clue : puzzle.clues)
    texts.clues.push_back(latin1(clue.text, "the clue of " + RunName(clue.run)));

  std::string solution, grid;
  for (int row = 1; row <= puzzle.height; ++row) {
    for (int col = 1; col <= puzzle.width; ++col) {
      const std::string& cell = puzzle.Cell(row, col);
      if (cell.empty()) {
        solution.push_back('.');
        grid.push_back('.');
        continue;
      }
      const std::string letter = latin1(cell, "the letter at " + CellName(row, col));
      if (letter == ".") {
        report.errors.push_back("the letter at " + CellName(row, col) +
                                " is \".\", which a .puz file takes for a block");
      }
      solution.push_back(letter.empty() ? '?' : letter[0]);
      grid.push_back('-');
    }
  }
  if (report.Failed()) return false;

  std::string header(kHeaderBytes, '\0');
  header.replace(kMagicAt, kMagic.size(), kMagic);
  header.replace(kVersionAt, 4, std::string_view("1.3\0", 4));
  header[kCibAt] = static_cast<char>(puzzle.width);
  header[kCibAt + 1] = static_cast<char>(puzzle.height);
  PutShort(header, kCibAt + 2, static_cast<std::uint16_t>(texts.clues.size()));
  PutShort(header, kCibAt + 4, kNormalPuzzle);
  PutShort(header, kCibAt + 6, 0);
  PutSums(header, ComputeSums(header, solution, grid, texts, true));

  bytes = header + solution + grid;
  auto append = [&bytes](const std::string& text) {
    bytes += text;
    bytes.push_back('\0');
  };
  append(texts.title);
  append(texts.author);
  append(texts.copyright);
  for (const std::string& clue : texts.clues) append(clue);
  append(texts.notes);
  return true;
}

bool ReadPuz(std::string_view bytes, ExchangePuzzle& puzzle, ExchangeReport& report) {
  puzzle = ExchangePuzzle{};
  const std::size_t magic = bytes.find(kMagic);
  if (magic == std::string_view::npos || magic < kMagicAt) {
    report.errors.push_back("it is not a .puz file");
    return false;
  }
  // Some files carry bytes of their own before the header.
  const std::string_view file = bytes.substr(magic - kMagicAt);
  const auto cutShort = [&report] {
    report.errors.push_back("the .puz file is cut short");
    return false;
  };
  if (file.size() < kHeaderBytes) return cutShort();
  const int width = static_cast<std::uint8_t>(file[kCibAt]);
  const int height = static_cast<std::uint8_t>(file[kCibAt + 1]);
  const std::size_t cells = static_cast<std::size_t>(width * height);
  const std::uint16_t clueCount = Short(file, kCibAt + 2);
  if (file.size() < kHeaderBytes + 2 * cells) return cutShort();
  const std::string_view solution = file.substr(kHeaderBytes, cells);
  const std::string_view grid = file.substr(kHeaderBytes + cells, cells);

  PuzTexts texts;
  std::size_t at = kHeaderBytes + 2 * cells;
  if (!TakeText(file, at, texts.title) || !TakeText(file, at, texts.author) ||
      !TakeText(file, at, texts.copyright))
    return cutShort();
  texts.clues.resize(clueCount);
  for (std::size_t i = 0; i < texts.clues.size(); ++i) {
    if (!TakeText(file, at, texts.clues[i])) {
      // A header that claims more clues than there are: say how many it
      // claims and what the file holds.
      report.errors.push_back("its header claims " + std::to_string(clueCount) + " clues, but its grid has " +
                              std::to_string(CountRuns(solution, width, height)) +
                              " words and the file ends after " + std::to_string(i) +
                              (i == 1 ? " text" : " texts") + " where the clues begin");
      return false;
    }
  }
  // The notes' NUL is missing in some old files.
  if (!TakeText(file, at, texts.notes)) {
    texts.notes.assign(file.substr(at));
    at = file.size();
  }

  // Version 1.3 counts the notes in the checksums; older versions leave them
  // out, so a file passes with either.
  const PuzSums withNotes = ComputeSums(file, solution, grid, texts, true);
  const PuzSums withoutNotes = ComputeSums(file, solution, grid, texts, false);
  if (const char* wrong = WrongSum(file, withNotes); wrong && WrongSum(file, withoutNotes)) {
    report.errors.push_back(std::string("its ") + wrong + " checksum is wrong: the file is damaged");
    return false;
  }
  if (Short(file, kCibAt + 6) != 0) {
    report.errors.push_back("its solution is scrambled (the puzzle is locked); unlock it first");
    return false;
  }

  const bool utf8 = file[kVersionAt] >= '2' && file[kVersionAt] <= '9';
  auto text = [utf8](const std::string& raw) {
    std::u32string codes;
    return utf8 && DecodeUtf8(raw, codes) ? raw : Cp1252ToUtf8(raw);
  };
  puzzle.width = width;
  puzzle.height = height;
  puzzle.title = text(texts.title);
  puzzle.author = text(texts.author);
  puzzle.copyright = text(texts.copyright);
  puzzle.notes = text(texts.notes);
  for (char c : solution) puzzle.cells.push_back(c == '.' ? std::string() : Cp1252ToUtf8(std::string(1, c)));

  // The extra sections: a name of four letters, the data's length and checksum,
  // the data and a NUL.
  std::string_view rebusCells;
  std::map<int, std::string> rebusTable;
  while (at + 8 <= file.size()) {
    const std::string_view name = file.substr(at, 4);
    bool letters = true;
    for (char c : name) letters = letters && c >= 'A' && c <= 'Z';
    if (!letters) break;  // what follows is no section
    const std::uint16_t length = Short(file, at + 4);
    if (at + 8 + length > file.size()) return cutShort();
    const std::string_view data = file.substr(at + 8, length);
    if (PuzChecksum(data, 0) != Short(file, at + 6)) {
      report.errors.push_back("the checksum of its " + std::string(name) +
                              " section is wrong: the file is damaged");
      return false;
    }
    if ((name == "GRBS" || name == "GEXT") && length != cells) {
      report.errors.push_back("its " + std::string(name) + " section does not fit the grid");
      return false;
    }
    if (name == "GRBS") rebusCells = data;
    if (name == "RTBL" && !RebusTable(data, rebusTable)) {
      report.errors.push_back("its rebus table has a key out of range (0 to 254)");
      return false;
    }
    if (name == "GEXT") {
      puzzle.circled.assign(cells, false);
      for (std::size_t i = 0; i < cells; ++i)
        puzzle.circled[i] = (static_cast<std::uint8_t>(data[i]) & 0x80) != 0;
    }
    at += 8 + length + 1;
  }
  for (std::size_t i = 0; i < rebusCells.size(); ++i) {
    const int mark = static_cast<std::uint8_t>(rebusCells[i]);
    if (mark == 0 || puzzle.cells[i].empty()) continue;
    auto entry = rebusTable.find(mark - 1);
    if (entry != rebusTable.end() && !entry->second.empty()) puzzle.cells[i] = text(entry->second);
  }

  const std::vector<GridRun> runs = FindRuns(width, height, puzzle.WhiteCells());
  if (runs.size() != texts.clues.size()) {
    report.errors.push_back("it has " + std::to_string(texts.clues.size()) + " clues for the " +
                            std::to_string(runs.size()) + " words of its grid");
    return false;
  }
  for (std::size_t i = 0; i < runs.size(); ++i) puzzle.clues.push_back({runs[i], text(texts.clues[i])});
  return true;
}

}  // namespace lexigrid
