// Looking words up by pattern straight from a list's text, without building the
// list or its index: the quicker way for one lookup (`lexigrid words`).  The
// text comes in pieces of any size, as a file is read; the lookup keeps the
// unfinished last line of a piece for the next one.
//
// Most lines never reach the parser.  A pass over the text, 64 bytes at a time,
// marks the line ends, the bytes that are not letters and, for the fixed letters
// of each pattern, where each letter stands; shifting those marks by the letters'
// places gives, for each pattern, the few lines of plain letters that may fit it
// (the right length, the right letters at the ends).  Only those are checked one
// by one, and only the lines with other bytes (accents, scores, blanks, CR) are
// parsed whole; a line ending in "'s" is a possessive, skipped at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/filler/byte_marks.h"
#include "crossword/filler/word_list.h"

namespace lexigrid::filler {

class TextLookup {
 public:
  using Marking = filler::Marking;
  // The patterns must be valid (ValidWordPattern).  `piece` is the size of the
  // pieces the buffer takes at a time (a longer line grows it).
  explicit TextLookup(const std::vector<std::string>& patterns, std::optional<int> minScore = std::nullopt,
                      std::size_t piece = 64 * 1024, Marking marking = Marking::kQuickest);

  // Where the next bytes of the text go, and how many fit; then Took(n) with the
  // number written there.
  char* Room(std::size_t& size);
  void Took(std::size_t n);
  // The same for bytes held elsewhere.
  void Add(std::string_view bytes);

  // The text ends here (a last line without a line end counts as a line).  The
  // entries that fit any pattern are then Entry(0) to Entry(Count() - 1), as
  // FindWords orders them (best score first, then alphabetically), each once
  // with its best score, those below the minimum score left out.
  void Finish();
  std::size_t Count() const { return matches_.size(); }
  ListEntry Entry(std::size_t i) const;

  // Whether some line seen so far was a usable entry (a word of 2 to 23 letters
  // scoring at least the minimum): false does not prove that the list has none,
  // only that the lookup did not meet one.
  bool SawUsableEntry() const { return usable_; }

 private:
  // Where a pattern's marks meet in a line that may fit it.
  enum class Anchor {
    kEnd,     // the line end: a pattern without stars, or the cells after the last
    kLead,    // the last of the cells before the first star
    kInside,  // the last of the cells of a run between two stars
  };
  struct Plan {
    std::string pattern;    // as given
    bool anyWord = false;   // no letter in it: any word of at least its cells
    std::size_t cells = 0;  // besides the stars
    Anchor anchor = Anchor::kEnd;
    int lead = 0;                              // the cells before the first star, for kLead
    int lineShift = 0;                         // a line end this many bytes before the anchor; 0 for none
    std::vector<std::pair<int, int>> letters;  // (letter slot, bytes before the anchor)
  };
  // A word found, its letters packed five bits each (1 for A) so that the
  // numbers order like the words: the first 12 letters, then the rest.
  struct Match {
    std::uint64_t head = 0, rest = 0;
    int score = 0;
  };
  void Scan(const char* begin, std::size_t size);
  void Probe(const char* begin, std::size_t size);
  void PlainLine(const Plan& plan, const char* s, std::size_t n);
  void OtherLine(const char* s, std::size_t n);
  void Keep(std::string_view letters, int score);

  std::vector<Plan> plans_;
  std::vector<char> wanted_;      // the letter of each slot, small
  std::uint32_t fitLengths_ = 0;  // a bit for each length some pattern can fit
  std::size_t minFit_ = 0;        // the shortest
  std::optional<int> minScore_;
  std::vector<char> buffer_;  // kPad bytes, the held text and room, kPad bytes more
  std::size_t room_ = 0;      // the bytes for text
  std::size_t held_ = 0;      // the bytes of a line not yet ended, at the front
  bool usable_ = false;
  std::vector<Match> matches_;
  std::vector<std::uint64_t> marks_;  // of the blocks of the text scanned
  std::vector<const char*> done_;     // for each plan, the lines before it are taken
  MarkFunction mark_ = nullptr;
};

// The whole lookup on a text held in memory.
std::vector<ListEntry> FindWordsInText(std::string_view text, const std::vector<std::string>& patterns,
                                       std::optional<int> minScore = std::nullopt);

}  // namespace lexigrid::filler
