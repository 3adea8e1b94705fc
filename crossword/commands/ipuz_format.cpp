/*
 * Reads the JSON of an ipuz crossword into an ExchangePuzzle and writes one back as JSON text.
 * ReadIpuz checks nesting and kind, then hands the object to ReadFile, which must go in order:
 * dimensions, block mark, grids, then clues, because the clues are matched to runs found from the
 * cells. Small helpers bring the several JSON forms of a cell or a clue to one form. WriteIpuz
 * lays out the text by hand and leaves the quoting of strings to the JSON library. Reasons for a
 * failure go into the report, and the result is then false.
 */
#include "crossword/commands/ipuz_format.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "crossword/filler/ipuz_json.h"

namespace lexigrid {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kCrosswordKind = "http://ipuz.org/crossword";

// Writes the value on one line with non-ASCII characters kept as UTF-8. The replace handler puts a
// replacement character for malformed UTF-8, where the default would throw, and WriteIpuz catches
// nothing.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes a single string or a list of them and passes over entries of other types. An empty result
// means that the file names no kind.
std::vector<std::string> Kinds(const Json& file) {
  std::vector<std::string> kinds;
  const auto kind = file.find("kind");
  if (kind == file.end()) return kinds;
  if (kind->is_string()) kinds.push_back(kind->get<std::string>());
  if (kind->is_array())
    for (const Json& k : *kind)
      if (k.is_string()) kinds.push_back(k.get<std::string>());
  return kinds;
}

// A text of the file; one of another type (a number, an array, an object) is
// left out with a warning naming it, never turned into text.
std::string StringField(const Json& file, const char* name, ExchangeReport& report) {
  // A missing or null field is an ordinary empty text and gives no warning.
  const auto field = file.find(name);
  if (field == file.end() || field->is_null()) return "";
  if (field->is_string()) return field->get<std::string>();
  report.warnings.push_back(std::string("its ") + name + " is not text and is left out");
  return "";
}

// A cell's value as text, for comparing with the block and empty marks.
std::optional<std::string> CellText(const Json& cell) {
  // Numbers become text so that both spellings compare equal: a block mark of 0 matches a cell
  // written 0 or "0". Fractions, true, false and null have no text here.
  if (cell.is_string()) return cell.get<std::string>();
  if (cell.is_number_integer()) return std::to_string(cell.get<long long>());
  return std::nullopt;
}

struct PuzzleCell {
  bool white = false;
  bool circled = false;
};

// A cell of the puzzle grid: a clue number, the empty mark, a label, the block
// mark, null (no cell), or an object with the cell and its style.
PuzzleCell ReadPuzzleCell(const Json& cell, const std::string& block) {
  PuzzleCell out;
  const Json* value = &cell;
  if (cell.is_object()) {
    const auto style = cell.find("style");
    if (style != cell.end() && style->is_object()) {
      const auto shape = style->find("shapebg");
      out.circled = shape != style->end() && shape->is_string() && shape->get<std::string>() == "circle";
    }
    const auto inner = cell.find("cell");
    // An object that carries only a style, without "cell", is a white cell.
    if (inner == cell.end()) {
      out.white = true;
      return out;
    }
    value = &*inner;
  }
  if (value->is_null()) return out;
  const std::optional<std::string> text = CellText(*value);
  // Whatever is not the block mark is white, also a value without a text form. With the mark "#",
  // the cells 0, 12 and "A" are white and "#" is not.
  out.white = !(text && *text == block);
  if (!out.white) out.circled = false;
  return out;
}

// The letters of a cell of the solution; empty for a block or no letter.
std::string ReadSolutionCell(const Json& cell, const std::string& block) {
  const Json* value = &cell;
  if (cell.is_object()) {
    // "value" is preferred and "cell" is the fallback; an object with neither has no letter, which
    // ReadFile refuses for a white cell.
    auto inner = cell.find("value");
    if (inner == cell.end()) inner = cell.find("cell");
    if (inner == cell.end()) return "";
    value = &*inner;
  }
  if (!value->is_string()) return "";
  std::string letters = value->get<std::string>();
  // A block mark reads as no letter, so a cell that is white in the puzzle grid but a block in the
  // solution makes the import fail.
  return letters == block ? "" : letters;
}

// One clue: [number, text], {"number": n, "clue": text} or a bare text.
struct ReadClue {
  // Held as text, so 12 and "12" are the same number; empty when the entry gives none.
  std::optional<std::string> number;
  std::string text;
};

// Does not fail on an odd entry: a bare string has no number, [5] has a number and an empty text,
// and an entry of another type gives an empty clue. Each still counts when ReadFile compares the
// number of clues with the number of runs.
ReadClue ReadClueEntry(const Json& entry) {
  ReadClue clue;
  auto number = [](const Json& n) -> std::optional<std::string> {
    if (n.is_number_integer()) return std::to_string(n.get<long long>());
    if (n.is_string()) return n.get<std::string>();
    return std::nullopt;
  };
  if (entry.is_string()) {
    clue.text = entry.get<std::string>();
  } else if (entry.is_array()) {
    if (!entry.empty()) clue.number = number(entry[0]);
    if (entry.size() > 1 && entry[1].is_string()) clue.text = entry[1].get<std::string>();
  } else if (entry.is_object()) {
    if (auto n = entry.find("number"); n != entry.end()) clue.number = number(*n);
    if (auto t = entry.find("clue"); t != entry.end() && t->is_string()) clue.text = t->get<std::string>();
  }
  return clue;
}

bool ReadFile(const Json& file, ExchangePuzzle& puzzle, ExchangeReport& report) {
  const auto fail = [&report](const std::string& reason) {
    report.errors.push_back(reason);
    return false;
  };
  const auto dimensions = file.find("dimensions");
  if (dimensions == file.end() || !dimensions->is_object() || !dimensions->contains("width") ||
      !dimensions->contains("height") || !(*dimensions)["width"].is_number_integer() ||
      !(*dimensions)["height"].is_number_integer())
    return fail("its dimensions are missing");
  // Read as long long and checked for range before the cast, so a huge number cannot wrap into a
  // valid int.
  const long long width = (*dimensions)["width"].get<long long>();
  const long long height = (*dimensions)["height"].get<long long>();
  if (width < 1 || height < 1 || width > 255 || height > 255) return fail("its dimensions are out of range");
  puzzle.width = static_cast<int>(width);
  puzzle.height = static_cast<int>(height);

  // Stays "#" unless the file names another mark as a string or a whole number.
  std::string block = "#";
  if (auto mark = file.find("block"); mark != file.end())
    if (auto text = CellText(*mark)) block = *text;
  // Returns the named grid only when it has exactly `height` rows of `width` entries each, else
  // null. The loops below rely on this when they index the rows without a check.
  auto grid = [&](const char* name) -> const Json* {
    const auto rows = file.find(name);
    if (rows == file.end() || !rows->is_array() || rows->size() != static_cast<std::size_t>(height))
      return nullptr;
    for (const Json& row : *rows)
      if (!row.is_array() || row.size() != static_cast<std::size_t>(width)) return nullptr;
    return &*rows;
  };
  const Json* cells = grid("puzzle");
  if (!cells) return fail("its puzzle grid does not match its dimensions");
  if (!file.contains("solution")) return fail("it has no solution");
  const Json* solution = grid("solution");
  if (!solution) return fail("its solution does not match its dimensions");

  bool anyCircle = false;
  std::vector<bool> circled;
  for (int row = 0; row < puzzle.height; ++row) {
    for (int col = 0; col < puzzle.width; ++col) {
      // The puzzle grid alone decides which cells are white; the solution is read only for those,
      // and each needs at least one letter.
      const PuzzleCell cell = ReadPuzzleCell((*cells)[row][col], block);
      std::string letters;
      if (cell.white) {
        letters = ReadSolutionCell((*solution)[row][col], block);
        if (letters.empty())
          return fail("its solution has no letter for the white cell at " + CellName(row + 1, col + 1));
      }
      puzzle.cells.push_back(letters);
      circled.push_back(cell.circled);
      anyCircle = anyCircle || cell.circled;
    }
  }
  // The vector stays empty without circles, as ExchangePuzzle expects.
  if (anyCircle) puzzle.circled = circled;

  puzzle.title = StringField(file, "title", report);
  puzzle.author = StringField(file, "author", report);
  puzzle.copyright = StringField(file, "copyright", report);
  puzzle.notes = StringField(file, "notes", report);

  // The clues of each direction; the key may carry a label after a colon.
  std::vector<ReadClue> across, down;
  if (const auto clues = file.find("clues"); clues != file.end() && clues->is_object()) {
    for (const auto& [key, list] : clues->items()) {
      // "Across:Left to right" gives "Across"; a key without a colon is taken whole. Several keys
      // of one direction add to the same list in turn.
      const std::string direction = key.substr(0, key.find(':'));
      std::vector<ReadClue>* into = direction == "Across" ? &across : direction == "Down" ? &down : nullptr;
      if (!into) {
        report.warnings.push_back("its clues under \"" + key + "\" are left out");
        continue;
      }
      if (!list.is_array()) return fail("its " + direction + " clues are not a list");
      for (const Json& entry : list) into->push_back(ReadClueEntry(entry));
    }
  }

  // The numbers come from the grid itself, not from those printed in its cells; the clues must fit
  // them.
  const std::vector<GridRun> runs = FindRuns(puzzle.width, puzzle.height, puzzle.WhiteCells());
  std::map<std::pair<bool, int>, std::string> texts;
  for (bool isAcross : {true, false}) {
    const std::vector<ReadClue>& list = isAcross ? across : down;
    const char* dir = isAcross ? "across" : "down";
    std::vector<GridRun> mine;
    for (const GridRun& run : runs)
      if (run.across == isAcross) mine.push_back(run);
    // Too many clues fail as well as too few, and the equal sizes make it possible to index `list`
    // by position below. A file without clues fails here as soon as its grid has a run.
    if (list.size() != mine.size())
      return fail("it has " + std::to_string(list.size()) + " " + dir + " clues for the " +
                  std::to_string(mine.size()) + " " + dir + " words of its grid");
    // Numbers are used only when every clue of the direction has one; a single clue without a
    // number makes the whole list go by position.
    bool numbered = true;
    for (const ReadClue& clue : list) numbered = numbered && clue.number.has_value();
    std::map<std::string, std::string> byNumber;
    // emplace keeps the first clue of a repeated number. With runs 1 and 4 and clues numbered 1
    // and 1, the counts agree, but the search for 4 below fails.
    if (numbered)
      for (const ReadClue& clue : list) byNumber.emplace(*clue.number, clue.text);
    for (std::size_t i = 0; i < mine.size(); ++i) {
      if (!numbered) {
        texts[{isAcross, mine[i].number}] = list[i].text;
        continue;
      }
      const auto found = byNumber.find(std::to_string(mine[i].number));
      if (found == byNumber.end()) return fail("it has no clue for " + RunName(mine[i]));
      texts[{isAcross, mine[i].number}] = found->second;
    }
  }
  // Going through `runs` again restores the order ExchangePuzzle requires: by number, across
  // before down.
  for (const GridRun& run : runs) puzzle.clues.push_back({run, texts[{run.across, run.number}]});
  return true;
}

}  // namespace

bool WriteIpuz(const ExchangePuzzle& puzzle, std::string& text, ExchangeReport& report) {
  // The number to print in each starting cell. Across and down runs that start in one cell share a
  // number, so the second entry stores the same value.
  std::map<std::pair<int, int>, int> numbers;
  for (const ExchangeClue& clue : puzzle.clues) numbers[{clue.run.row, clue.run.col}] = clue.run.number;

  std::string grid = "[", solution = "[";
  for (int row = 1; row <= puzzle.height; ++row) {
    grid += row > 1 ? ",\n    [" : "\n    [";
    solution += row > 1 ? ",\n    [" : "\n    [";
    for (int col = 1; col <= puzzle.width; ++col) {
      const std::string sep = col > 1 ? ", " : "";
      const std::string& cell = puzzle.Cell(row, col);
      if (cell.empty()) {
        grid += sep + "\"#\"";
        solution += sep + "\"#\"";
        continue;
      }
      // The loop goes on after this error, so every such cell is reported before the writer gives
      // up below.
      if (cell == "#")
        report.errors.push_back("the letter at " + CellName(row, col) +
                                " is \"#\", which an ipuz file takes for a block");
      const auto number = numbers.find({row, col});
      // A white cell that starts no run gets 0.
      grid += sep + std::to_string(number == numbers.end() ? 0 : number->second);
      solution += sep + Dump(Json(cell));
    }
    grid += "]";
    solution += "]";
  }
  grid += "\n  ]";
  solution += "\n  ]";
  // Leaves before `text` is touched.
  if (report.Failed()) return false;

  std::string across, down;
  for (const ExchangeClue& clue : puzzle.clues) {
    std::string& list = clue.run.across ? across : down;
    // Each clue becomes a pair such as [12,"text"] on its own line, with a comma before all but
    // the first.
    list += (list.empty() ? "\n      " : ",\n      ") + Dump(Json::array({clue.run.number, clue.text}));
  }
  // Ends each member with a comma, so "clues", the last one, is added without this helper.
  auto field = [](const char* name, const std::string& value) {
    return std::string("  \"") + name + "\": " + value + ",\n";
  };
  text = "{\n";
  text += field("version", "\"http://ipuz.org/v2\"");
  text += field("kind", "[\"http://ipuz.org/crossword#1\"]");
  text += field("origin", "\"Lexigrid\"");
  text += field("title", Dump(Json(puzzle.title)));
  text += field("author", Dump(Json(puzzle.author)));
  text += field("copyright", Dump(Json(puzzle.copyright)));
  text += field("dimensions", "{\"width\": " + std::to_string(puzzle.width) +
                                  ", \"height\": " + std::to_string(puzzle.height) + "}");
  text += field("puzzle", grid);
  text += field("solution", solution);
  // An empty list closes at once as []; otherwise the bracket stands on a line of its own.
  text += "  \"clues\": {\n    \"Across\": [" + across + (across.empty() ? "]" : "\n    ]") +
          ",\n    \"Down\": [" + down + (down.empty() ? "]" : "\n    ]") + "\n  }\n}\n";
  return true;
}

// Accepts any JSON object; whether it is a crossword is left to ReadIpuz, which can then say what
// is wrong.
bool LooksLikeIpuz(std::string_view bytes) {
  return filler::ParseIpuzJson(bytes).is_object();
}

// Empties `puzzle` first but adds to `report`. After a false result `puzzle` may be partly filled
// and must not be used.
bool ReadIpuz(std::string_view bytes, ExchangePuzzle& puzzle, ExchangeReport& report) {
  puzzle = ExchangePuzzle{};
  // Measured on the text ahead of the parse below, so a file nested too deep gets its own message.
  if (!filler::IpuzNestsWithinBounds(filler::IpuzJsonText(bytes))) {
    report.errors.push_back("its JSON nests deeper than " + std::to_string(filler::kMostIpuzNesting) +
                            " levels");
    return false;
  }
  const Json file = filler::ParseIpuzJson(bytes);
  if (!file.is_object()) {
    report.errors.push_back("it is not an ipuz file (no JSON object)");
    return false;
  }
  const std::vector<std::string> kinds = Kinds(file);
  if (kinds.empty()) {
    report.errors.push_back("it is not an ipuz file (it names no kind of puzzle)");
    return false;
  }
  bool crossword = false;
  // Compares only the beginning, so a version such as "#1" or a variant may follow. One crossword
  // kind among several is enough.
  for (const std::string& kind : kinds) crossword = crossword || kind.rfind(kCrosswordKind, 0) == 0;
  if (!crossword) {
    report.errors.push_back("it is an ipuz file of another kind of puzzle (" + kinds.front() +
                            "), not a crossword");
    return false;
  }
  // The JSON library throws when a value does not have the type asked for; that becomes an
  // ordinary error here and does not leave the reader.
  try {
    return ReadFile(file, puzzle, report);
  } catch (const Json::exception&) {
    report.errors.push_back("it is not a well-formed ipuz crossword");
    return false;
  }
}

}  // namespace lexigrid
