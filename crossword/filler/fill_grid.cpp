/*
 * Reads a crossword's shape from plain text or ipuz JSON into a grid of blocks, empty cells and
 * capital letters, and writes it out again. Both parsers clear the grid first and, when they
 * refuse the input, give a message that opens with a row and column counted from 1, so the grid is
 * to be used only after true. The runs and the shape text rely on cells being stored row by row:
 * cell (r, c), counted from 0, has the index r * cols + c.
 */
#include "crossword/filler/fill_grid.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "crossword/filler/ipuz_json.h"

namespace lexigrid::filler {
namespace {

std::string Cell(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

// What one cell of an ipuz grid says: kBlock, kEmpty, a letter, or 0 when it is
// none of these.
char IpuzCell(const nlohmann::json& v, bool solution) {
  if (v.is_null()) return kBlock;  // an omitted cell
  if (v.is_number_integer()) return kEmpty;
  if (v.is_object()) {
    // A "value" counts as a letter even in the puzzle grid: {"value": "A"} gives A there, while
    // {"cell": "A"} gives an empty cell.
    if (v.contains("value")) return IpuzCell(v["value"], true);
    if (v.contains("cell")) return IpuzCell(v["cell"], solution);
    return kEmpty;
  }
  // Fractions, booleans and arrays end here and are refused by the caller.
  if (!v.is_string()) return 0;
  std::string s = v.get<std::string>();
  if (s == "#") return kBlock;
  if (s.empty() || s == "." || s == "?" || s == " " || s == "0") return kEmpty;
  // Outside a solution a lone letter is only a label, so the cell is empty.
  if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return solution ? s[0] : kEmpty;
  if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z')
    return solution ? static_cast<char>(s[0] - 'a' + 'A') : kEmpty;
  if (!solution && s.find_first_not_of("0123456789") == std::string::npos) return kEmpty;  // a clue number
  return 0;
}

}  // namespace

// Lists the across runs from the top row down, then the down runs from the left column on. A row
// "AB#C" gives one run, of length 2 from column 0; the C alone is too short to be one.
std::vector<GridRun> FindRuns(const FillGrid& grid) {
  std::vector<GridRun> runs;
  for (int across = 1; across >= 0; --across) {
    int lines = across ? grid.rows : grid.cols, span = across ? grid.cols : grid.rows;
    for (int line = 0; line < lines; ++line) {
      int k = 0;
      while (k < span) {
        auto white = [&](int at) { return (across ? grid.At(line, at) : grid.At(at, line)) != kBlock; };
        if (!white(k)) {
          ++k;
          continue;
        }
        int start = k;
        while (k < span && white(k)) ++k;
        if (k - start < 2) continue;
        GridRun run;
        run.across = across != 0;
        run.row = across ? line : start;
        run.col = across ? start : line;
        run.length = k - start;
        // Steps by 1 across and by `cols` down: in a grid 5 wide, a down run of 3 from row 1 in
        // column 2 has the cells 7, 12 and 17.
        for (int i = start; i < k; ++i)
          run.cells.push_back(across ? line * grid.cols + i : i * grid.cols + line);
        runs.push_back(std::move(run));
      }
    }
  }
  return runs;
}

// Runs count from 0 and the text from 1: an across run with col 2 and length 4 reads "columns 3 to
// 6".
std::string DescribeRun(const FillGrid& grid, const GridRun& run) {
  std::string letters;
  for (int c : run.cells) letters.push_back(grid.cells[static_cast<std::size_t>(c)]);
  int first = run.across ? run.col + 1 : run.row + 1;
  std::string where = run.across ? "row " + std::to_string(run.row + 1) + " across (columns "
                                 : "column " + std::to_string(run.col + 1) + " down (rows ";
  return where + std::to_string(first) + " to " + std::to_string(first + run.length - 1) + ") `" + letters +
         "`";
}

bool ParseShapeText(std::string_view text, FillGrid& grid, std::string& error) {
  grid = FillGrid{};
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // After a last line without a newline this passes the end and stops the loop; a final newline
    // adds no row either.
    pos = end + 1;
  }
  // Blank lines at the end are no rows.
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos) lines.pop_back();
  if (lines.empty()) {
    error = "row 1, column 1: the shape is empty";
    return false;
  }
  int cols = static_cast<int>(lines[0].size());
  for (std::size_t r = 0; r < lines.size(); ++r) {
    int row = static_cast<int>(r) + 1;
    std::string_view line = lines[r];
    for (std::size_t c = 0; c < line.size(); ++c) {
      char ch = line[c];
      bool ok = ch == '#' || ch == '.' || ch == '?' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
      if (!ok) {
        // A byte that is not printable ASCII is shown in hex, so that a control byte or a piece of
        // a UTF-8 character never goes raw into the message. The longest text, such as "the byte
        // 0xC3", takes 14 bytes with its terminator.
        const unsigned char byte = static_cast<unsigned char>(ch);
        char shown[16];
        if (byte >= 0x20 && byte < 0x7F)
          std::snprintf(shown, sizeof shown, "'%c'", ch);
        else
          std::snprintf(shown, sizeof shown, "the byte 0x%02X", byte);
        error = Cell(row, static_cast<int>(c) + 1) + ": " + shown +
                " is none of # (a block), . or ? (an empty cell) and a letter";
        return false;
      }
      if (static_cast<int>(c) >= kMaxGridSide) {
        error = Cell(row, static_cast<int>(c) + 1) + ": a shape is at most 23 cells wide";
        return false;
      }
    }
    if (static_cast<int>(line.size()) != cols) {
      // Points at the first cell missing or too many: against a width of 5, a row of 3 gives
      // column 4 and a row of 7 gives column 6.
      error = Cell(row, std::min<int>(cols, static_cast<int>(line.size())) + 1) + ": the row has " +
              std::to_string(line.size()) + " cells where the first has " + std::to_string(cols);
      return false;
    }
    if (row > kMaxGridSide) {
      error = Cell(row, 1) + ": a shape is at most 23 cells high";
      return false;
    }
  }
  int rows = static_cast<int>(lines.size());
  if (cols < kMinGridSide) {
    error = Cell(1, cols + 1) + ": a shape is at least 2 cells wide";
    return false;
  }
  if (rows < kMinGridSide) {
    error = Cell(rows + 1, 1) + ": a shape is at least 2 cells high";
    return false;
  }
  // Filled only once all rows have passed, so that a refusal leaves the grid cleared.
  grid = FillGrid::Blank(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      char ch = lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (ch == '?') ch = kEmpty;
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      grid.At(r, c) = ch;
    }
  return true;
}

std::string ShapeText(const FillGrid& grid) {
  std::string out;
  // The extra one is each row's newline: a 5 by 5 grid takes 30 bytes.
  out.reserve(static_cast<std::size_t>(grid.rows * (grid.cols + 1)));
  for (int r = 0; r < grid.rows; ++r) {
    out.append(grid.cells.begin() + r * grid.cols, grid.cells.begin() + (r + 1) * grid.cols);
    out.push_back('\n');
  }
  return out;
}

// A quick look at the first character only; whether the JSON is valid is left to the parser.
bool LooksLikeIpuz(std::string_view bytes) {
  std::string_view json = IpuzJsonText(bytes);
  return !json.empty() && json.front() == '{';
}

bool ParseShapeIpuz(std::string_view bytes, FillGrid& grid, std::string& error) {
  grid = FillGrid{};
  // The depth is tested on the raw text, before the parser builds a document from it.
  if (!IpuzNestsWithinBounds(IpuzJsonText(bytes))) {
    error =
        "row 1, column 1: the ipuz file nests deeper than " + std::to_string(kMostIpuzNesting) + " levels";
    return false;
  }
  nlohmann::json doc = ParseIpuzJson(bytes);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "row 1, column 1: the ipuz file is not valid JSON";
    return false;
  }
  // Without a solution array the puzzle grid gives the shape, and IpuzCell is then told that plain
  // letters are labels.
  bool haveSolution = doc.contains("solution") && doc["solution"].is_array();
  const char* key = haveSolution ? "solution" : "puzzle";
  if (!doc.contains(key) || !doc[key].is_array()) {
    error = "row 1, column 1: the ipuz file has no solution grid";
    return false;
  }
  const nlohmann::json& rowsJson = doc[key];
  int rows = static_cast<int>(rowsJson.size());
  if (rows < kMinGridSide || rows > kMaxGridSide) {
    // Names the first row missing or too many: 1 row gives row 2, and 30 rows give row 24.
    error = Cell(std::min(rows + 1, kMaxGridSide + 1), 1) + ": a shape is 2 to 23 cells high";
    return false;
  }
  // The test above ensures that a first row exists. One that is no array counts as 0 wide and is
  // refused next.
  int cols = rowsJson[0].is_array() ? static_cast<int>(rowsJson[0].size()) : 0;
  if (cols < kMinGridSide || cols > kMaxGridSide) {
    error = Cell(1, std::min(cols + 1, kMaxGridSide + 1)) + ": a shape is 2 to 23 cells wide";
    return false;
  }
  const nlohmann::json* puzzleRows =
      haveSolution && doc.contains("puzzle") && doc["puzzle"].is_array() ? &doc["puzzle"] : nullptr;
  grid = FillGrid::Blank(rows, cols);
  for (int r = 0; r < rows; ++r) {
    const nlohmann::json& row = rowsJson[static_cast<std::size_t>(r)];
    if (!row.is_array() || static_cast<int>(row.size()) != cols) {
      error = Cell(r + 1, 1) + ": the row does not have " + std::to_string(cols) + " cells";
      grid = FillGrid{};
      return false;
    }
    for (int c = 0; c < cols; ++c) {
      // The puzzle grid may be smaller than the solution, so its bounds are tested for each cell;
      // beyond them the solution alone decides.
      char cell = IpuzCell(row[static_cast<std::size_t>(c)], haveSolution);
      // A solution that leaves a cell out but the puzzle marks it: the puzzle's
      // block is the one that counts.
      if (puzzleRows && r < static_cast<int>(puzzleRows->size()) &&
          (*puzzleRows)[static_cast<std::size_t>(r)].is_array() &&
          c < static_cast<int>((*puzzleRows)[static_cast<std::size_t>(r)].size())) {
        const nlohmann::json& p = (*puzzleRows)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        // Only a plain "#" overrides, and it does so even where the solution has a letter.
        if (p.is_string() && p.get<std::string>() == "#") cell = kBlock;
      }
      if (cell == 0) {
        error = Cell(r + 1, c + 1) + ": the cell is none of a block, an empty cell and a letter";
        // Earlier cells are already written, so the grid is cleared again.
        grid = FillGrid{};
        return false;
      }
      grid.At(r, c) = cell;
    }
  }
  return true;
}

// Parses the whole document again so that its other members carry over; `out` is set only on
// success.
bool FillIpuzSolution(std::string_view bytes, const FillGrid& grid, std::string& out, std::string& error) {
  nlohmann::json doc = ParseIpuzJson(bytes);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the ipuz file is not valid JSON";
    return false;
  }
  nlohmann::json solution = nlohmann::json::array();
  for (int r = 0; r < grid.rows; ++r) {
    nlohmann::json row = nlohmann::json::array();
    for (int c = 0; c < grid.cols; ++c) {
      char ch = grid.At(r, c);
      row.push_back(ch == kBlock ? nlohmann::json("#") : nlohmann::json(std::string(1, ch)));
    }
    solution.push_back(row);
  }
  // Replaces an existing solution or adds one. Its cells are plain strings, even where the old
  // ones were objects.
  doc["solution"] = solution;
  out = doc.dump(1) + "\n";
  return true;
}

}  // namespace lexigrid::filler
