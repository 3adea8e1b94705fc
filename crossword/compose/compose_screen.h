// The compose screen: one puzzle built cell by cell, with the words of a list
// that fit the current entry, fills, clues and undo, on the program's own
// screen and in its look.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/file_layer.h"
#include "common/settings_store.h"
#include "common/terminal.h"
#include "crossword/compose/compose_words.h"
#include "crossword/compose/draft_document.h"
#include "crossword/compose/draft_grid.h"

namespace lexigrid::compose {

struct ComposeHost {
  host::Terminal& terminal;
  host::FileSystem& files;
  // The name the draft is saved under, for `files` (CP437); empty asks for one.
  std::string fileName;
  // The draft to compose; the grid as it was left when the screen ends.
  DraftGrid grid;
  DraftDocument document;
  // The word list; null when there is none.
  const ComposeWords* words = nullptr;
  // Where a rescue file goes when the draft's own folder takes none; null for none.
  host::SettingsStore* settings = nullptr;
  // Set by a run that was made to end (the terminal's TerminationRequested,
  // passed on to the caller): where the unsaved draft went, a line for the
  // standard error (CP437); empty when nothing needed keeping.
  std::string endingReport;
};

// Runs the screen until the user leaves it; the exit status (0).  A
// TerminationRequested from the terminal goes on to the caller once a changed
// draft is kept in its rescue file.
int RunCompose(ComposeHost& host);

// The rescue file of a draft: "NAME.ipuz" and "NAME.xwd" both give
// "NAME.save.ipuz" in the same folder (an unfinished grid can only be an ipuz
// file); a name without an extension gets ".save.ipuz"; a draft without a name,
// "lexigrid.save.ipuz".
std::string ComposeRescueName(std::string_view draftPath);

// The rescue file of the draft named `draftName` when one is waiting: written
// after the draft's own file, or there while the draft's file is not.  Empty
// otherwise, and for a draft without a name.
std::string WaitingRescue(host::FileSystem& files, const std::string& draftName);

// The status line, `width` columns: the figures (size, words, ... the
// symmetry, whether there are unsaved changes) from the left, two spaces apart,
// and the word list's name at the right end.  When the name does not fit, the
// figures close up to one space apart, and then the name is shortened ("~" for
// the letters left out); where not even that leaves it room, it is left out.
// Figures too wide for the line close up as well.
std::string ComposeStatusLine(const std::vector<std::string>& figures, std::string_view listName,
                              std::size_t width);

// The line that tells of a waiting rescue file and how to open it, cut to
// `width` (from the left of the name, so that its end stays).
std::string WaitingRescueLine(const std::string& rescue, std::size_t width);

}  // namespace lexigrid::compose
