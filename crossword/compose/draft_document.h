// The files a composition is read from and written to.  A draft is an ipuz
// file: its document is kept whole as it was read, and a save writes back only
// what the compose screen edits (the dimensions, the grid, the solution, the
// across and down clues and our own key for locked entries), so that every
// other field (circles, notes, author, extensions of other programs) stays.
// A Lexigrid puzzle file opens too, and is written only from a complete grid
// that passes the puzzle check, since it has no empty cells or blocks as such.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/compose/draft_grid.h"

namespace lexigrid::compose {

// The key under which the locked entries stand in an ipuz file: a list of
// {"row": R, "col": C, "dir": "across"|"down"}, rows and columns from 1.
inline constexpr std::string_view kLocksKey = "org.lexigrid:locks";

struct DraftDocument {
  nlohmann::json ipuz = nlohmann::json::object();
  std::string title;  // CP437, for the screen
};

// The document of a new draft of the given size.
DraftDocument NewDraftDocument(int width, int height);

// An ipuz crossword as a draft.  False with the reason when it is not an ipuz
// crossword, or its grid does not match its dimensions or is larger than the
// screen takes (3 to 23 cells a side).
bool ReadIpuzDraft(std::string_view bytes, DraftGrid& grid, DraftDocument& doc, std::string& reason);
// The ipuz file of a draft (UTF-8 JSON, ending in a line end).
std::string WriteIpuzDraft(const DraftGrid& grid, const DraftDocument& doc);

// A Lexigrid puzzle file as a draft: its words become letters and every cell no
// word covers a block.  False with the check's error lines (or one line saying
// the bytes hold no puzzle) when the puzzle cannot be opened so.
bool ReadXwdDraft(std::string_view bytes, DraftGrid& grid, DraftDocument& doc,
                  std::vector<std::string>& lines);
// The puzzle file of a draft.  False, with the reasons, when the grid is not
// square from 13 to 23 cells, has empty cells, or the check finds an error in
// the puzzle it makes (warnings do not count).
bool WriteXwdDraft(const DraftGrid& grid, const DraftDocument& doc, std::string& bytes,
                   std::vector<std::string>& reasons);

// Whether a host path ends in ".ipuz" or ".xwd", letter case aside.
bool IsIpuzName(std::string_view path);
bool IsXwdName(std::string_view path);

}  // namespace lexigrid::compose
