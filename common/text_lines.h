// The lines of a text file as both programs read them (Folium's files, Lexigrid's
// program information text): a line ends at CR LF, LF or CR,
// keeps its first 80 characters (the rest of a longer line is skipped), and the
// text ends at the end of the file or at its first Ctrl-Z.  The file is read in
// large pieces, and a line is handed out as a view into them wherever it lies
// whole inside one piece.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/file_layer.h"

namespace host {

// The longest line kept, in characters.
inline constexpr std::size_t kLineLength = 80;

// How the bytes of a text stand for its characters: one byte a character of
// code page 437, or UTF-8, where a line is cut after 80 characters rather than
// bytes and keeps the bytes of its characters whole.
enum class TextEncoding { kCp437, kUtf8 };

// Whether the text of `file` (up to its first Ctrl-Z) is valid UTF-8: the test
// that tells a text written in this host's usual encoding from a PC one.  Reads
// the file to that point; a read error answers false.
bool IsUtf8Text(File& file);

// A text line made ready for a row of the screen: each tab as blanks up to the
// next multiple of 8 columns, cut to the 80 columns of a row.
std::string ExpandTabs(std::string_view line);

class TextLines {
 public:
  explicit TextLines(File& file, std::size_t pieceSize = std::size_t{1} << 18)
      : TextLines(file, TextEncoding::kCp437, pieceSize) {}
  TextLines(File& file, TextEncoding encoding, std::size_t pieceSize = std::size_t{1} << 18);

  // The next line; false at the end of the text.  The view stays valid until the
  // next call.  A read error ends the text as the end of the file does.
  bool Next(std::string_view& line);
  // The read error that ended the text, kDosOk when none did.
  int Error() const { return error_; }
  // Whether the text has ended: the file is read to its end, or a Ctrl-Z comes
  // next.  Looks ahead without taking a line.
  bool AtEnd();
  // Asked whenever a line runs on past the end of a piece: true ends the text
  // there, so that a reader can be stopped (by Esc) even inside a line that
  // runs on for many pieces.
  void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }
  // Whether the stop ended the text.
  bool Stopped() const { return stopped_; }

 private:
  bool Fill();
  // How many of the `length` bytes at `p` the line keeps, counting the
  // characters kept into kept_.
  std::size_t Keep(const char* p, std::size_t length);

  File& file_;
  TextEncoding encoding_;
  std::size_t kept_ = 0;  // characters of the current line kept so far
  bool cut_ = false;      // the rest of the current line is left out
  std::size_t size_;
  std::unique_ptr<char[]> piece_;
  std::size_t at_ = 0, filled_ = 0;
  std::string carry_;  // the kept part of a line that runs across the end of a piece
  bool ended_ = false;
  int error_ = kDosOk;
  bool skipLineFeed_ = false;  // the last line ended with a CR
  std::function<bool()> stop_;
  bool stopped_ = false;
};

}  // namespace host
