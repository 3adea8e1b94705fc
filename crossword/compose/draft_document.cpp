/*
 * Turns file bytes into a draft grid with its document and back, for ipuz JSON and for xwd puzzle
 * files. Reading ipuz validates the JSON first, takes blocks from the puzzle grid and letters from
 * the solution, and only then attaches clues and locks, since both hang on entries that
 * FindEntries derives from the finished blocks. Writing ipuz starts from the stored document and
 * replaces the grids, clue lists and locks in it. The xwd side goes through a PuzzleState both
 * ways, and an error from CheckPuzzle refuses it. The grid holds CP437 while JSON holds UTF-8, so
 * text is converted whenever it passes between them.
 */
#include "crossword/compose/draft_document.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/cp437.h"
#include "crossword/commands/exchange_grid.h"
#include "crossword/filler/ipuz_json.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"

namespace lexigrid::compose {
namespace {

using Json = nlohmann::json;

// Gives string and integer cells one form, so that a mark can be compared whether the file writes
// it as "0" or 0. Null, objects and fractions have no text.
std::optional<std::string> CellText(const Json& cell) {
  if (cell.is_string()) return cell.get<std::string>();
  if (cell.is_number_integer()) return std::to_string(cell.get<long long>());
  return std::nullopt;
}

// The file's own mark for a kind of cell, or the fallback when the field is missing or is neither
// a string nor an integer.
std::string Mark(const Json& doc, const char* name, const char* fallback) {
  if (auto mark = doc.find(name); mark != doc.end())
    if (auto text = CellText(*mark)) return *text;
  return fallback;
}

// The value of a grid cell, looking inside {"cell": ...} or {"value": ...}.
const Json& Inner(const Json& cell, const char* key) {
  // The result refers into the argument, so it lives only as long as the document that holds the
  // cell.
  if (cell.is_object())
    if (auto inner = cell.find(key); inner != cell.end()) return *inner;
  return cell;
}

// The first letter of a solution cell, as the capital CP437 byte; empty for none.
std::uint8_t SolutionLetter(const Json& cell, const std::string& block) {
  // An object is searched for "value" first and then for "cell". One with neither yields the
  // object itself, which is no string and so counts as empty.
  const Json* value = &Inner(cell, "value");
  if (cell.is_object() && !cell.contains("value")) value = &Inner(cell, "cell");
  if (!value->is_string()) return kEmptyCell;
  const std::string text = value->get<std::string>();
  if (text.empty() || text == block) return kEmptyCell;
  // Converting before taking the first byte matters: an accented letter is several bytes in UTF-8
  // but one in CP437. A cell of several letters keeps the first, so "QU" becomes Q.
  const std::string cp437 = host::Utf8ToCp437(text);
  if (cp437.empty()) return kEmptyCell;
  const auto c = static_cast<std::uint8_t>(cp437[0]);
  // Control characters and the space are no letters, and a byte equal to kBlockCell would put a
  // block where the puzzle grid has a white cell.
  if (c < 0x21 || c == kBlockCell) return kEmptyCell;
  // Only the ASCII range goes through toupper; higher bytes stay as the conversion gave them.
  return c < 0x80 ? static_cast<std::uint8_t>(std::toupper(c)) : c;
}

std::string ClueUtf8(const std::string& cp437) {
  return host::Cp437ToUtf8Text(cp437);
}

// The cut comes after the conversion, so the limit counts characters of one byte each and cannot
// split a UTF-8 sequence.
std::string ClueCp437(const std::string& utf8) {
  return host::Utf8ToCp437(utf8).substr(0, kMaxClueChars);
}

// The clues of one direction by number, from [n, text], {"number": n, "clue": text}.
std::map<int, std::string> ReadClues(const Json& doc, bool across) {
  std::map<int, std::string> out;
  const auto clues = doc.find("clues");
  if (clues == doc.end() || !clues->is_object()) return out;
  const std::string want = across ? "Across" : "Down";
  for (auto it = clues->begin(); it != clues->end(); ++it) {
    const std::string& key = it.key();
    // Takes the plain key and labelled ones such as "Across:Horizontal", but not a longer word
    // that merely starts the same way.
    if (key != want && key.rfind(want + ":", 0) != 0) continue;
    if (!it->is_array()) continue;
    for (const Json& clue : *it) {
      std::optional<long long> number;
      std::string text;
      if (clue.is_array() && clue.size() >= 2) {
        if (clue[0].is_number_integer()) number = clue[0].get<long long>();
        if (clue[0].is_string()) {
          const std::string n = clue[0].get<std::string>();
          // Numbers may also be written as strings. Digits only and at most five of them keep
          // stoll from throwing: "12" is read as 12, "12a" is passed over.
          if (!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
              n.size() < 6)
            number = std::stoll(n);
        }
        if (clue[1].is_string()) text = clue[1].get<std::string>();
      } else if (clue.is_object()) {
        if (auto n = clue.find("number"); n != clue.end() && n->is_number_integer())
          number = n->get<long long>();
        if (auto t = clue.find("clue"); t != clue.end() && t->is_string()) text = t->get<std::string>();
      }
      // The emplace keeps the first clue of a number and ignores later ones. Empty texts are
      // skipped before that, so they cannot take the place of a real clue.
      if (number && *number > 0 && *number < 100000 && !text.empty())
        out.emplace(static_cast<int>(*number), ClueCp437(text));
    }
  }
  return out;
}

}  // namespace

// Holds just the fields a new file needs besides its content; WriteIpuzDraft adds the grids and
// clues when the draft is saved.
DraftDocument NewDraftDocument(int width, int height) {
  DraftDocument doc;
  doc.ipuz = Json::object();
  doc.ipuz["version"] = "http://ipuz.org/v2";
  doc.ipuz["kind"] = Json::array({"http://ipuz.org/crossword#1"});
  doc.ipuz["title"] = "UNTITLED";
  doc.ipuz["dimensions"] = {{"width", width}, {"height", height}};
  doc.title = "UNTITLED";
  return doc;
}

bool ReadIpuzDraft(std::string_view bytes, DraftGrid& grid, DraftDocument& doc, std::string& reason) {
  // The depth is checked on the text, before parsing, so that a document nested too deeply is
  // never built.
  if (!filler::IpuzNestsWithinBounds(filler::IpuzJsonText(bytes))) {
    reason = "its JSON nests deeper than " + std::to_string(filler::kMostIpuzNesting) + " levels";
    return false;
  }
  Json file = filler::ParseIpuzJson(bytes);
  if (file.is_discarded() || !file.is_object()) {
    reason = "it is not an ipuz file";
    return false;
  }
  bool crossword = false;
  // The kind is compared by its beginning, so any version of the crossword kind is accepted, and
  // one matching item in the list is enough.
  if (auto kind = file.find("kind"); kind != file.end() && kind->is_array())
    for (const Json& k : *kind)
      if (k.is_string() && k.get<std::string>().rfind("http://ipuz.org/crossword", 0) == 0) crossword = true;
  if (!crossword) {
    reason = "it is not an ipuz crossword";
    return false;
  }
  const auto dims = file.find("dimensions");
  if (dims == file.end() || !dims->is_object() || !dims->contains("width") || !dims->contains("height") ||
      !(*dims)["width"].is_number_integer() || !(*dims)["height"].is_number_integer()) {
    reason = "its dimensions are missing";
    return false;
  }
  // The sizes are read as long long and range-checked before they are narrowed to int below, so a
  // huge number cannot wrap into an acceptable one.
  const long long width = (*dims)["width"].get<long long>(), height = (*dims)["height"].get<long long>();
  if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) {
    reason = "its grid is " + std::to_string(width) + " x " + std::to_string(height) +
             "; compose takes 3 to 23 cells a side";
    return false;
  }
  const std::string block = Mark(file, "block", "#");
  // Returns the named grid only if it has exactly `height` rows of `width` cells each, which is
  // what makes the unchecked indexing in the loop below valid. The pointer leads into `file`.
  auto rows = [&](const char* name) -> const Json* {
    const auto g = file.find(name);
    if (g == file.end() || !g->is_array() || static_cast<long long>(g->size()) != height) return nullptr;
    for (const Json& row : *g)
      if (!row.is_array() || static_cast<long long>(row.size()) != width) return nullptr;
    return &*g;
  };
  const Json* puzzle = rows("puzzle");
  if (puzzle == nullptr) {
    reason = "its puzzle grid does not match its dimensions";
    return false;
  }
  // A file without a solution is accepted and opens with every white cell empty; a solution of the
  // wrong shape is refused rather than read in part.
  const Json* solution = file.contains("solution") ? rows("solution") : nullptr;
  if (file.contains("solution") && solution == nullptr) {
    reason = "its solution does not match its dimensions";
    return false;
  }
  // Every refusal lies above this line, so a false return leaves the caller's grid and document
  // untouched.
  grid = DraftGrid::Empty(static_cast<int>(width), static_cast<int>(height));
  for (int r = 1; r <= grid.height; ++r) {
    for (int c = 1; c <= grid.width; ++c) {
      const Json& cell = Inner((*puzzle)[r - 1][c - 1], "cell");
      // The puzzle grid alone decides what is a block. The solution is consulted for white cells
      // only, and a block mark found there reads as an empty cell.
      const std::optional<std::string> value = CellText(cell);
      // A cell that is no cell at all (null) is taken as a block.
      if (cell.is_null() || (value && *value == block)) {
        grid.At(r, c) = kBlockCell;
        continue;
      }
      if (solution != nullptr) grid.At(r, c) = SolutionLetter((*solution)[r - 1][c - 1], block);
    }
  }
  // Must follow the loop above, because entries and their numbers depend on where all the blocks
  // are.
  const std::vector<Entry> entries = FindEntries(grid);
  for (bool across : {true, false}) {
    const std::map<int, std::string> clues = ReadClues(file, across);
    // Clues are matched by the number FindEntries gives, not by the numbers printed in the puzzle
    // cells. A clue whose number has no entry in that direction is not put into the grid.
    for (const Entry& e : entries)
      if (e.key.across == across)
        if (auto clue = clues.find(e.number); clue != clues.end()) grid.clues[e.key] = clue->second;
  }
  if (auto locks = file.find(kLocksKey); locks != file.end() && locks->is_array()) {
    for (const Json& lock : *locks) {
      if (!lock.is_object()) continue;
      const auto row = lock.find("row"), col = lock.find("col"), dir = lock.find("dir");
      if (row == lock.end() || col == lock.end() || dir == lock.end() || !row->is_number_integer() ||
          !col->is_number_integer() || !dir->is_string())
        continue;
      const EntryKey key{static_cast<int>(row->get<long long>()), static_cast<int>(col->get<long long>()),
                         dir->get<std::string>() == "across"};
      // A lock is taken only when an entry starts at exactly that cell in that direction; others
      // are dropped without failing the load.
      if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; }))
        grid.locks.insert(key);
    }
  }
  // Moved last, since `puzzle` and `solution` point into `file` until here.
  doc.ipuz = std::move(file);
  doc.title.clear();
  // The cut to 40 characters affects the screen's title only. The full title stays in the JSON,
  // and WriteIpuzDraft writes that one.
  if (auto title = doc.ipuz.find("title"); title != doc.ipuz.end() && title->is_string())
    doc.title = host::Utf8ToCp437(title->get<std::string>()).substr(0, 40);
  return true;
}

std::string WriteIpuzDraft(const DraftGrid& grid, const DraftDocument& doc) {
  Json file = doc.ipuz.is_object() ? doc.ipuz : Json::object();
  if (!file.contains("version")) file["version"] = "http://ipuz.org/v2";
  if (!file.contains("kind")) file["kind"] = Json::array({"http://ipuz.org/crossword#1"});
  const std::string block = Mark(file, "block", "#");
  // Kept as JSON rather than text, so that a number stays a number when it is written back into
  // the cells.
  const Json emptyMark = file.contains("empty") ? file["empty"] : Json(0);
  const std::vector<Entry> entries = FindEntries(grid);
  // Zero means that no entry starts in the cell. Where an across and a down entry start together
  // they share a number, so storing it twice does no harm.
  std::vector<int> numbers(grid.cells.size(), 0);
  for (const Entry& e : entries) numbers[grid.Index(e.key.row, e.key.col)] = e.number;

  // The old grids keep their cells' styles where the grid is the same size.
  const Json oldPuzzle = file.value("puzzle", Json());
  auto oldCell = [&](int r, int c) -> const Json* {
    if (!oldPuzzle.is_array() || oldPuzzle.size() != static_cast<std::size_t>(grid.height)) return nullptr;
    const Json& row = oldPuzzle[static_cast<std::size_t>(r - 1)];
    if (!row.is_array() || row.size() != static_cast<std::size_t>(grid.width)) return nullptr;
    return &row[static_cast<std::size_t>(c - 1)];
  };
  Json puzzle = Json::array(), solution = Json::array();
  for (int r = 1; r <= grid.height; ++r) {
    Json prow = Json::array(), srow = Json::array();
    for (int c = 1; c <= grid.width; ++c) {
      const std::uint8_t cell = grid.At(r, c);
      Json value;
      if (cell == kBlockCell)
        value = block;
      else if (numbers[grid.Index(r, c)] != 0)
        value = numbers[grid.Index(r, c)];
      else
        value = emptyMark;
      const Json* old = oldCell(r, c);
      // A styled white cell keeps its other fields and gets a new "cell" only: a circled cell
      // numbered 4 may become a circled 7. A cell that is now a block is written as the plain
      // mark, without its old style.
      if (old != nullptr && old->is_object() && cell != kBlockCell) {
        Json kept = *old;
        kept["cell"] = value;
        prow.push_back(std::move(kept));
      } else {
        prow.push_back(std::move(value));
      }
      // An empty cell is written as null, which SolutionLetter reads back as empty.
      if (cell == kBlockCell)
        srow.push_back(block);
      else if (cell == kEmptyCell)
        srow.push_back(Json(nullptr));
      else
        srow.push_back(host::Cp437ToUtf8Text(std::string(1, static_cast<char>(cell))));
    }
    puzzle.push_back(std::move(prow));
    solution.push_back(std::move(srow));
  }
  file["dimensions"] = {{"width", grid.width}, {"height", grid.height}};
  file["puzzle"] = std::move(puzzle);
  file["solution"] = std::move(solution);

  // Clue lists of other directions stay. The labelled across and down lists go too, since
  // ReadClues has already merged them and leaving them would repeat their clues.
  Json clues = file.contains("clues") && file["clues"].is_object() ? file["clues"] : Json::object();
  for (auto it = clues.begin(); it != clues.end();) {
    const std::string& key = it.key();
    if (key == "Across" || key == "Down" || key.rfind("Across:", 0) == 0 || key.rfind("Down:", 0) == 0)
      it = clues.erase(it);
    else
      ++it;
  }
  Json across = Json::array(), down = Json::array();
  for (const Entry& e : entries) {
    auto clue = grid.clues.find(e.key);
    // Each entry is listed even without a clue. The empty text is skipped on reading, so it comes
    // back as no clue.
    const std::string text = clue == grid.clues.end() ? "" : ClueUtf8(clue->second);
    (e.key.across ? across : down).push_back(Json::array({e.number, text}));
  }
  clues["Across"] = std::move(across);
  clues["Down"] = std::move(down);
  file["clues"] = std::move(clues);

  Json locks = Json::array();
  for (const EntryKey& k : grid.locks)
    locks.push_back({{"row", k.row}, {"col", k.col}, {"dir", k.across ? "across" : "down"}});
  // Erasing the key matters when the document was loaded with locks that have since been released;
  // otherwise they would return at the next load.
  if (locks.empty())
    file.erase(std::string(kLocksKey));
  else
    file[std::string(kLocksKey)] = std::move(locks);
  // With the replace handler, invalid UTF-8 in a string is written as the replacement character
  // instead of making dump throw and the save fail.
  return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool ReadXwdDraft(std::string_view bytes, DraftGrid& grid, DraftDocument& doc,
                  std::vector<std::string>& lines) {
  PuzzleState state;
  if (const PuzzleLoad load = PuzzleFromBytes(bytes, state); !load.Loaded()) {
    lines.push_back(
        "error: the file holds no puzzle" +
        (load.notPuzzle.empty() ? std::string(" (it is empty or of another kind)") : ": " + load.notPuzzle));
    return false;
  }
  bool failed = false;
  // Goes through all findings before refusing, so the caller gets every error at once. Warnings do
  // not stop the load.
  for (const CheckFinding& finding : CheckPuzzle(state)) {
    if (!finding.error) continue;
    lines.push_back(FindingLine(finding));
    failed = true;
  }
  if (failed) return false;
  const int size = std::clamp<int>(state.Size, kMinSide, kMaxSide);
  grid = DraftGrid::Empty(size, size);
  // The file lists words, not blocks, so the grid starts solid and each placed word opens its own
  // cells.
  std::fill(grid.cells.begin(), grid.cells.end(), kBlockCell);
  std::map<EntryKey, std::string> clues;
  auto place = [&](const WordRec& w, bool across) {
    const std::string word = w.WordText();
    // The shorter of the stated length and the actual text bounds the loop, so the word is never
    // read past its end.
    const int length = std::min<int>(w.Len, static_cast<int>(word.size()));
    for (int i = 0; i < length; ++i) {
      const int r = across ? w.Row : w.Row + i, c = across ? w.Col + i : w.Col;
      if (grid.Inside(r, c)) grid.At(r, c) = static_cast<std::uint8_t>(word[static_cast<std::size_t>(i)]);
    }
    if (!w.ClueText().empty()) clues[EntryKey{w.Row, w.Col, across}] = w.ClueText();
  };
  bool first = true;
  for (const WordRec& w : state.AcrossList) {
    // A first across record at column 0 is no word of the grid, whose columns count from 1, and is
    // passed over.
    const bool header = first && w.Col == 0;
    first = false;
    if (!header) place(w, true);
  }
  for (const WordRec& w : state.DownList) place(w, false);
  // Clues wait until both lists are placed, because only then are the entries final. One is kept
  // only if an entry starts at its word's cell in the same direction.
  for (const Entry& e : FindEntries(grid))
    if (auto clue = clues.find(e.key); clue != clues.end()) grid.clues[e.key] = clue->second;
  // This format brings no JSON of its own, so the draft gets a fresh document, whose placeholder
  // title is then replaced in both places.
  doc = NewDraftDocument(size, size);
  doc.title = state.Title;
  doc.ipuz["title"] = host::Cp437ToUtf8Text(state.Title);
  return true;
}

bool WriteXwdDraft(const DraftGrid& grid, const DraftDocument& doc, std::string& bytes,
                   std::vector<std::string>& reasons) {
  if (grid.width != grid.height || grid.width < 13 || grid.width > 23) {
    reasons.push_back("a puzzle file holds a square grid of 13 to 23 cells; this one is " +
                      std::to_string(grid.width) + " x " + std::to_string(grid.height));
    return false;
  }
  // Counted after the size check and before any conversion, since an empty cell has no counterpart
  // in the exchange puzzle.
  const auto empty = std::count(grid.cells.begin(), grid.cells.end(), kEmptyCell);
  if (empty > 0) {
    reasons.push_back("the grid has " + std::to_string(empty) +
                      (empty == 1 ? " empty cell" : " empty cells") + ", which a puzzle file cannot hold");
    return false;
  }
  ExchangePuzzle ex;
  ex.width = grid.width;
  ex.height = grid.height;
  for (std::uint8_t c : grid.cells)
    ex.cells.push_back(c == kBlockCell ? std::string()
                                       : host::Cp437ToUtf8Text(std::string(1, static_cast<char>(c))));
  ex.title = host::Cp437ToUtf8Text(doc.title);
  // Runs are found again from the white cells, and each looks up its clue by start cell and
  // direction; one without a clue passes an empty text.
  for (const GridRun& run : FindRuns(ex.width, ex.height, ex.WhiteCells())) {
    auto clue = grid.clues.find(EntryKey{run.row, run.col, run.across});
    ex.clues.push_back(ExchangeClue{run, clue == grid.clues.end() ? "" : ClueUtf8(clue->second)});
  }
  PuzzleState state;
  ExchangeReport report;
  if (!PuzzleFromExchange(ex, state, report)) {
    for (const std::string& e : report.errors) reasons.push_back("error: " + e);
    return false;
  }
  state.Title = doc.title.substr(0, kMaxTitleChars);
  bool failed = false;
  // The finished puzzle is checked like a loaded one. `bytes` is assigned only after it passes, so
  // a refusal leaves it as it was.
  for (const CheckFinding& finding : CheckPuzzle(state)) {
    if (!finding.error) continue;
    reasons.push_back(FindingLine(finding));
    failed = true;
  }
  if (failed) return false;
  bytes = PuzzleToBytes(state);
  return true;
}

namespace {
// Only the path is lowered, so `ext` must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool EndsWith(std::string_view path, std::string_view ext) {
  if (path.size() < ext.size()) return false;
  const std::string_view tail = path.substr(path.size() - ext.size());
  return std::equal(tail.begin(), tail.end(), ext.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
}  // namespace

bool IsIpuzName(std::string_view path) {
  return EndsWith(path, ".ipuz");
}
bool IsXwdName(std::string_view path) {
  return EndsWith(path, ".xwd");
}

}  // namespace lexigrid::compose
