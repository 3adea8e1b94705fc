// Writes the seed files of the fuzz targets: puzzles and settings blocks made by
// the program's own writers, damaged copies of them, and typed lines.
//   fuzz_seeds <corpus folder>   (fuzz/corpus)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/commands/exchange_grid.h"
#include "crossword/commands/ipuz_format.h"
#include "crossword/commands/puz_format.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_state.h"

namespace {

namespace fs = std::filesystem;
using lexigrid::PuzzleState;
using lexigrid::WordRec;

bool Put(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void Post(PuzzleState& state, char kind, int row, int col, std::string_view word, std::string_view clue) {
  WordRec rec;
  rec.Kind = static_cast<std::uint8_t>(kind);
  rec.Row = static_cast<std::uint8_t>(row);
  rec.Col = static_cast<std::uint8_t>(col);
  rec.Len = static_cast<std::uint8_t>(word.size());
  rec.SetWord(word);
  rec.SetClue(clue);
  lexigrid::PostWord(state, rec);
}

// A small crossing puzzle with clues and one word on the move list.
PuzzleState SmallPuzzle() {
  PuzzleState state;
  state.Title = "SEED PUZZLE";
  state.Size = 15;
  Post(state, 'A', 1, 1, "CROSS", "Angry");
  Post(state, 'A', 3, 1, "OASIS", "Desert stop");
  Post(state, 'A', 5, 3, "TRAIN", "Coach");
  Post(state, 'D', 1, 1, "CLOT", "Lump");
  Post(state, 'D', 1, 5, "SPIRE", "Steeple");
  Post(state, 'D', 10, 15, "ABCDEF", "Letters at the edge");
  Post(state, 'M', 0, 0, "SPARE", "Taken off the grid");
  return state;
}

// The largest grid with a word along every row and down every column.
PuzzleState FullPuzzle() {
  PuzzleState state;
  state.Title = std::string(40, 'T');
  state.Size = 23;
  const std::string word(23, 'W');
  for (int i = 1; i <= 23; ++i) {
    Post(state, 'A', i, 1, word, std::string(63, static_cast<char>('a' + i % 26)));
    Post(state, 'D', 1, i, word, "\xE1\xDB\xC9 high bytes");
  }
  return state;
}

std::string Damaged(std::string bytes) {
  // The header's size far beyond any grid.
  bytes[3] = static_cast<char>(200);
  // The second record starts outside the grid, the third claims more letters
  // than its field holds, the fourth has a string length byte of 255.
  bytes[96 + 1] = static_cast<char>(30);
  bytes[2 * 96 + 3] = static_cast<char>(99);
  bytes[3 * 96 + 4] = static_cast<char>(255);
  bytes[3 * 96 + 28] = static_cast<char>(255);
  return bytes;
}

std::string StateBlock(void (*adjust)(PuzzleState&)) {
  PuzzleState state;
  if (adjust != nullptr) adjust(state);
  return lexigrid::EncodeStateBlock(state);
}

// A crossword as another program's file holds it: rows of letters with '#' for
// blocks, a clue for every run in file order.
lexigrid::ExchangePuzzle Crossword(const std::vector<std::string>& rows, const std::string& title) {
  lexigrid::ExchangePuzzle p;
  p.height = static_cast<int>(rows.size());
  p.width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows)
    for (char c : row) p.cells.push_back(c == '#' ? std::string() : std::string(1, c));
  p.title = title;
  p.author = "Seed Maker";
  p.copyright = "(c) nobody";
  int n = 0;
  for (const lexigrid::GridRun& run : lexigrid::FindRuns(p.width, p.height, p.WhiteCells()))
    p.clues.push_back({run, "Clue " + std::to_string(++n) + (run.across ? " across" : " down")});
  return p;
}

// A 13 x 13 grid of crossing words with blocks between them.
std::vector<std::string> SmallGrid() {
  return {
      "CAT#OWL#SKY#A", "O#A#R#E#E#N#N", "WAN#BEE#ASH#T", "#############", "ELM#OAK#END#A",
      "L#A#K#E#E#O#B", "MAT#SEA#WED#C", "#############", "PIN#RUG#BOX#D", "E#O#A#U#O#I#E",
      "GNU#TOE#ART#F", "#############", "ZIP#JAM#HEX#G",
  };
}

std::string Puz(const lexigrid::ExchangePuzzle& p) {
  std::string bytes;
  lexigrid::ExchangeReport report;
  if (!lexigrid::WritePuz(p, bytes, report)) std::fprintf(stderr, "fuzz_seeds: WritePuz refused a seed\n");
  return bytes;
}

std::string Ipuz(const lexigrid::ExchangePuzzle& p) {
  std::string text;
  lexigrid::ExchangeReport report;
  if (!lexigrid::WriteIpuz(p, text, report)) std::fprintf(stderr, "fuzz_seeds: WriteIpuz refused a seed\n");
  return text;
}

// An extra section of a .puz file: name, length, checksum, data, NUL.
std::string PuzSection(std::string_view name, std::string_view data) {
  const std::uint16_t sum = lexigrid::PuzChecksum(data, 0);
  std::string out(name);
  for (unsigned value : {static_cast<unsigned>(data.size()), static_cast<unsigned>(sum)}) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
  }
  return out + std::string(data) + '\0';
}

// A line-input seed: the four window bytes (left, width, top, height, each
// taken modulo what is left of the screen) and the attribute, then the keys.
std::string Keys(int left, int width, int top, int height, int attr, std::string_view keys) {
  std::string seed;
  for (int value : {left, width, top, height, attr}) seed += static_cast<char>(value);
  return seed + std::string(keys);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path root(argv[1]);
  bool ok = true;

  const fs::path xwd = root / "fuzz_xwd_outputs";
  PuzzleState small = SmallPuzzle();
  const std::string smallBytes = lexigrid::PuzzleToBytes(small);
  PuzzleState full = FullPuzzle();
  ok &= Put(xwd, "small.xwd", smallBytes);
  ok &= Put(xwd, "full23.xwd", lexigrid::PuzzleToBytes(full));
  ok &= Put(xwd, "damaged.xwd", Damaged(smallBytes));
  ok &= Put(xwd, "truncated.xwd", smallBytes.substr(0, 3 * 96 + 40));
  ok &= Put(xwd, "header_only.xwd", smallBytes.substr(0, 96));
  // A file of thousands of records: the full grid, words that overwrite and
  // delete its words, and a long move list with clues of every length.
  PuzzleState many = FullPuzzle();
  for (int i = 0; i < 3000; ++i) {
    const int row = i % 23 + 1;
    const int col = (i * 7) % 23 + 1;
    const std::string word =
        std::string(static_cast<std::size_t>(i % 22 + 2), static_cast<char>('A' + i % 26));
    Post(many, i % 3 == 0 ? 'M' : (i % 3 == 1 ? 'A' : 'D'), row, col, word,
         std::string(static_cast<std::size_t>(i % 64), static_cast<char>('a' + i % 26)));
  }
  const std::string manyBytes = lexigrid::PuzzleToBytes(many);
  ok &= Put(xwd, "many_records.xwd", manyBytes);
  // The header moved off row 0 (still first in the across list) with a length
  // past every grid.
  std::string offRow = smallBytes;
  offRow[2] = 1;
  offRow[3] = static_cast<char>(241);
  ok &= Put(xwd, "header_off_row_zero.xwd", offRow);

  const fs::path block = root / "fuzz_state_block";
  ok &= Put(block, "fresh.dat", StateBlock(nullptr));
  ok &= Put(block, "set.dat", StateBlock([](PuzzleState& s) {
              s.Title = "MY PUZZLE";
              s.FileName = "~/puzzles/week1.xwd";
              s.InfoPath = "/usr/share/lexigrid";
              s.Size = 13;
              s.Printer = 4;
              s.DiagonalSym = true;
              s.BrightWords = false;
            }));
  std::string bad = StateBlock(nullptr);
  bad[1] = static_cast<char>(41);    // title length one past its field
  bad[42] = static_cast<char>(200);  // file name length far past its field
  bad[172] = static_cast<char>(99);  // size
  bad[175] = static_cast<char>(7);   // a flag
  bad[178] = static_cast<char>(9);   // printer
  ok &= Put(block, "damaged.dat", bad);
  ok &= Put(block, "short.dat", StateBlock(nullptr).substr(0, 100));

  const fs::path line = root / "fuzz_line_input";
  ok &= Put(line, "numbers.keys", Keys(0, 79, 0, 24, 0x07, "123\r$7FfF\r-2147483648\r+2147483648\r  42\r"));
  ok &= Put(line, "editing.keys", Keys(10, 5, 5, 2, 0x1E, "HELLO\x08\x08\x13P\r\x04\x04\x06\r\x1b\x01X\r"));
  ok &= Put(line, "extended.keys",
            Keys(20, 10, 3, 0, 0x70,
                 std::string("A\x00\x48"
                             "B\x00\x4B\r",
                             7)));
  ok &= Put(line, "wrap.keys",
            Keys(74, 3, 22, 2, 0x0F, std::string(200, 'Z') + "\r" + std::string(130, '\x08') + "\x06\x06\r"));

  const fs::path puz = root / "fuzz_puz_import";
  const lexigrid::ExchangePuzzle small13 = Crossword(SmallGrid(), "Seed crossword");
  const std::string smallPuz = Puz(small13);
  ok &= Put(puz, "small.puz", smallPuz);
  // Circled cells and a rebus in the first cell.
  std::string circles(13 * 13, '\0');
  circles[0] = static_cast<char>(0x80);
  circles[14] = static_cast<char>(0x80);
  std::string rebus(13 * 13, '\0');
  rebus[0] = 2;
  ok &=
      Put(puz, "sections.puz",
          smallPuz + PuzSection("GEXT", circles) + PuzSection("GRBS", rebus) + PuzSection("RTBL", " 1:CAT;"));
  std::string badSum = smallPuz;
  badSum[0] = static_cast<char>(badSum[0] ^ 0x55);
  ok &= Put(puz, "bad_checksum.puz", badSum);
  ok &= Put(puz, "truncated.puz", smallPuz.substr(0, smallPuz.size() / 2));
  ok &= Put(puz, "too_small.puz", Puz(Crossword({"CAT", "A#A", "TAT"}, "Three")));
  ok &= Put(puz, "latin1.puz", Puz(Crossword(SmallGrid(), "Caf\u00e9 na\u00efve \u00df")));

  const fs::path ipuz = root / "fuzz_ipuz_import";
  ok &= Put(ipuz, "small.ipuz", Ipuz(small13));
  lexigrid::ExchangePuzzle circled = small13;
  circled.circled.assign(13 * 13, false);
  circled.circled[0] = true;
  circled.title = "Circles \u263a and \u00e9";
  ok &= Put(ipuz, "circled.ipuz", Ipuz(circled));
  ok &= Put(ipuz, "wrapped.ipuz", "ipuz(" + Ipuz(small13) + ")");
  const std::string smallIpuz = Ipuz(small13);
  ok &= Put(ipuz, "truncated.ipuz", smallIpuz.substr(0, smallIpuz.size() / 2));
  ok &= Put(ipuz, "sudoku.ipuz",
            R"({"version": "http://ipuz.org/v2", "kind": ["http://ipuz.org/sudoku#1"], "puzzle": []})");
  // Arrays nested 70,000 deep, past what a recursive reader's stack takes.
  const std::size_t depth = 70000;
  ok &= Put(ipuz, "nested.ipuz",
            R"({"version": "http://ipuz.org/v2", "kind": ["http://ipuz.org/crossword#1"], "puzzle": )" +
                std::string(depth, '[') + std::string(depth, ']') + "}");

  // The command line's tools take any file: a puzzle, the crosswords of both
  // formats, and a puzzle file of many records.
  const fs::path commands = root / "fuzz_command_line";
  ok &= Put(commands, "small.xwd", smallBytes);
  ok &= Put(commands, "many_records.xwd", manyBytes);
  ok &= Put(commands, "small.puz", smallPuz);
  ok &= Put(commands, "latin1.puz", Puz(Crossword(SmallGrid(), "Caf\u00e9 na\u00efve \u00df")));
  ok &= Put(commands, "small.ipuz", smallIpuz);
  ok &= Put(commands, "circled.ipuz", Ipuz(circled));

  if (!ok) std::fprintf(stderr, "fuzz_seeds: cannot write the seeds under %s\n", argv[1]);
  return ok ? 0 : 1;
}
