// The compose screen's words from the grid filler: a list, its pattern index,
// and the filler's search for F5, with the same rules as `lexigrid fill`.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "crossword/commands/word_list_option.h"
#include "crossword/compose/compose_words.h"
#include "crossword/filler/pattern_index.h"
#include "crossword/filler/word_list.h"

namespace lexigrid::compose {

class FillerWords : public ComposeWords {
 public:
  FillerWords(filler::WordList list, std::string name);
  FillerWords(const FillerWords&) = delete;
  FillerWords& operator=(const FillerWords&) = delete;

  const std::string& Name() const override { return name_; }
  std::size_t Fitting(std::string_view pattern, std::size_t first, std::size_t count,
                      std::vector<std::string>& words) const override;
  bool Fillable(std::string_view pattern) const override;
  std::size_t CountFitting(std::string_view pattern) const override;
  FillAnswer Fill(const DraftGrid& grid, const FillCalls& calls) const override;

 private:
  std::unique_ptr<filler::WordList> list_;
  std::unique_ptr<filler::PatternIndex> index_;
  std::string name_;
};

// The list `lexigrid fill` would use: --list, else the user's list in the data
// folder, else the system's.  Null with one line on `err` when it cannot be read.
std::unique_ptr<FillerWords> LoadComposeWords(const ListOptions& options, std::FILE* err);

}  // namespace lexigrid::compose
