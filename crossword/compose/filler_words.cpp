/*
 * Answers pattern queries and fills whole grids from one word list, through a pattern index built
 * over it. LoadComposeWords reads the list and hands it to the constructor, which keeps list and
 * index together. Fill translates the draft's cells for the search, then turns the result back
 * into letters.
 */
#include "crossword/compose/filler_words.h"

#include <cstdlib>
#include <filesystem>

#include "crossword/filler/fill_search.h"

namespace lexigrid::compose {

// The member order in the class matters: list_ must be initialised before index_, which is built
// from *list_.
FillerWords::FillerWords(filler::WordList list, std::string name)
    : list_(std::make_unique<filler::WordList>(std::move(list))),
      index_(std::make_unique<filler::PatternIndex>(*list_)),
      name_(std::move(name)) {}

std::size_t FillerWords::Fitting(std::string_view pattern, std::size_t first, std::size_t count,
                                 std::vector<std::string>& words) const {
  const filler::WordSet set = index_->Matching(pattern);
  if (set.Length() == 0) return 0;
  const filler::LengthWords& all = list_->OfLength(set.Length());
  std::size_t seen = 0;
  // The walk goes on past the requested page because the total is returned: with first 20, count
  // 10 and 45 matches, words 20 to 29 are appended and 45 comes back.
  set.ForEach([&](std::size_t word) {
    if (seen >= first && seen < first + count) words.emplace_back(all.Word(word));
    ++seen;
  });
  return seen;
}

bool FillerWords::Fillable(std::string_view pattern) const {
  return index_->Fillable(pattern);
}

std::size_t FillerWords::CountFitting(std::string_view pattern) const {
  return index_->CountMatching(pattern);
}

FillAnswer FillerWords::Fill(const DraftGrid& grid, const FillCalls& calls) const {
  filler::FillGrid shape = filler::FillGrid::Blank(grid.height, grid.width);
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const std::uint8_t c = grid.cells[i];
    shape.cells[i] = c == kBlockCell   ? filler::kBlock
                     : c == kEmptyCell ? filler::kEmpty
                                       : static_cast<char>(c);
  }
  filler::FillOptions options;
  options.cancelled = calls.cancelled;
  if (calls.progress)
    options.progress = [&](const filler::FillProgress& p) { calls.progress(p.runsFilled, p.runsTotal); };
  const filler::FillResult result = filler::FillGridWords(shape, *index_, options);
  FillAnswer answer;
  answer.cancelled = result.outcome == filler::FillOutcome::kCancelled;
  answer.filled = result.Filled();
  if (!answer.filled) {
    answer.reason = result.message.empty() ? "no fill found" : result.message;
    return answer;
  }
  // Cells that held a block or a letter stay kEmptyCell, since Composition::FillCells refuses
  // letters for them.
  answer.letters.assign(grid.cells.size(), kEmptyCell);
  for (std::size_t i = 0; i < grid.cells.size(); ++i)
    if (grid.cells[i] == kEmptyCell) answer.letters[i] = static_cast<std::uint8_t>(result.grid.cells[i]);
  return answer;
}

std::unique_ptr<FillerWords> LoadComposeWords(const ListOptions& options, std::FILE* err) {
  filler::WordList list;
  if (LoadListOption(options, list, err) != 0) return nullptr;
  // The name is the path's last part, without its folders.
  return std::make_unique<FillerWords>(std::move(list),
                                       std::filesystem::path(ListPath(options)).filename().string());
}

}  // namespace lexigrid::compose
