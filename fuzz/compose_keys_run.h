// Any bytes as a shape and the keys typed into the compose screen on it, for
// the fuzz target and for the regression tests of what it found.  The keys are
// every key of the screen but the ones that save or leave; after them the line
// or window left open is closed, everything is undone, and the grid must be the
// first one again: nothing typed escapes the history.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/file_layer.h"
#include "common/scripted_terminal.h"
#include "crossword/compose/compose_screen.h"
#include "crossword/compose/filler_words.h"

namespace compose_fuzz {
namespace {

// A disk that has nothing and takes nothing.
class NoFiles : public host::FileSystem {
 public:
  int Open(std::string_view, host::OpenMode, std::unique_ptr<host::File>&) override {
    return host::kDosFileNotFound;
  }
  int Create(std::string_view, std::unique_ptr<host::File>&) override { return host::kDosAccessDenied; }
  int CreateReplacement(std::string_view, std::unique_ptr<host::ReplacementFile>&) override {
    return host::kDosAccessDenied;
  }
  int TestCreate(std::string_view) override { return host::kDosAccessDenied; }
};

struct Key {
  std::uint8_t ch;
  std::uint8_t scan;
};

// Few letters, so that words repeat and entries fill up.
constexpr Key kKeys[] = {
    {'a', 0}, {'e', 0}, {'s', 0}, {'t', 0}, {'R', 0}, {'.', 0}, {' ', 0}, {8, 0},  {9, 0},
    {12, 0},  {26, 0},  {25, 0},  {13, 0},  {'1', 0}, {'2', 0}, {'9', 0}, {0, 72}, {0, 80},
    {0, 75},  {0, 77},  {0, 15},  {0, 71},  {0, 79},  {0, 83},  {0, 59},  {0, 60}, {0, 61},
    {0, 62},  {0, 63},  {0, 64},  {0, 73},  {0, 81},  {'.', 0}, {26, 0},  {0, 77}, {0, 80},
};

// A small list, so that suggestions, their numbers and fills have words to
// work with; made once.
const lexigrid::compose::FillerWords& Words() {
  static const lexigrid::compose::FillerWords* words = [] {
    std::vector<lexigrid::filler::ListEntry> entries;
    for (const char* w :
         {"AT",  "TA",  "AS",   "ES",   "RE",   "ER",   "ART",  "EAT",  "SAT",   "TEA",   "SEA",   "ERA",
          "RAT", "TAR", "STAR", "RATE", "SEAT", "TEAR", "EAST", "REST", "TREAT", "STARE", "TASTE", "RATES"})
      entries.push_back({w, 50});
    return new lexigrid::compose::FillerWords(lexigrid::filler::WordList::FromEntries(entries), "fuzz");
  }();
  return *words;
}

}  // namespace

// The fault found, or null when the keys left nothing amiss.
inline const char* RunComposeKeys(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return nullptr;
  const int width = data[0] % 21 + 3, height = data[1] % 21 + 3;
  data += 2;
  size -= 2;
  lexigrid::compose::DraftGrid first = lexigrid::compose::DraftGrid::Empty(width, height);
  const std::size_t shapeBytes = (first.cells.size() + 7) / 8;
  for (std::size_t i = 0; i < first.cells.size() && i / 8 < size && i / 8 < shapeBytes; ++i)
    if (data[i / 8] >> (i % 8) & 1 && (data[i / 8] & 0x81) == 0x81)
      first.cells[i] = lexigrid::compose::kBlockCell;
  const std::size_t skip = std::min(size, shapeBytes);
  data += skip;
  size -= skip;

  host::ScriptedTerminal terminal;
  for (std::size_t i = 0; i < size; ++i) {
    const Key& k = kKeys[data[i] % (sizeof kKeys / sizeof kKeys[0])];
    if (k.ch == 0)
      terminal.Extended(k.scan);
    else
      terminal.Key(k.ch);
  }
  // Closes a clue line or the keys window, then undoes every step and leaves.
  terminal.Key(13);
  for (std::size_t i = 0; i <= size + 1; ++i) terminal.Key(26);
  terminal.Key(27).Type("yy");

  NoFiles files;
  lexigrid::compose::ComposeHost host{
      terminal, files, "", first, lexigrid::compose::NewDraftDocument(width, height), &Words(), nullptr, {}};
  try {
    lexigrid::compose::RunCompose(host);
  } catch (const host::ScriptExhausted&) {
    return "the screen still waited for a key after the last undo";
  }
  if (host.grid != first) return "undoing every step did not give back the first grid";
  return nullptr;
}

}  // namespace compose_fuzz
