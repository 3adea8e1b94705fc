// What `lexigrid words` and `lexigrid fill` share: the options that choose the
// word list, and reading it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "common/host_files.h"
#include "crossword/filler/text_lookup.h"
#include "crossword/filler/word_list.h"

namespace lexigrid {

struct ListOptions {
  std::optional<std::string> path;  // --list
  std::optional<int> minScore;      // --min-score
};

// Takes --list FILE and --min-score N (either with its value as the next
// argument or after "=").  Returns true when `arg` was one of them (moving `i`
// past its value); a problem goes into `problem`.
bool TakeListOption(const std::vector<std::string>& args, std::size_t& i, ListOptions& options,
                    std::string& problem);

// The list the options name: --list, else $XDG_DATA_HOME/lexigrid/words.txt,
// else Debian's large English list, else /usr/share/dict/words.  Returns 0, or
// 1 after one "error: " line when it cannot be read or holds no usable word.
int LoadListOption(const ListOptions& options, filler::WordList& list, std::FILE* err);
// The path of that list.
std::string ListPath(const ListOptions& options);
// The list's bytes read a piece at a time into a lookup, for a command that
// only searches them (0, or 1 after the error line).
int ReadListInto(const ListOptions& options, filler::TextLookup& lookup, std::FILE* err);

// A whole number from a command line; false when the text is none.
bool ParseWholeNumber(const std::string& text, long long min, long long max, long long& value);

}  // namespace lexigrid
