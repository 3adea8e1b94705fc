// The lines of a text file as both programs read them (Folium's files, Lexigrid's
// program information text): a line ends at CR LF, LF or CR,
// keeps its first 80 characters (the rest of a longer line is skipped), and the
// text ends at the end of the file or at its first Ctrl-Z.  The file is read in
// large pieces, and a line is handed out as a view into them wherever it lies
// whole inside one piece.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_layer.h"

namespace host {

// The longest line kept.
inline constexpr std::size_t kLineLength = 80;

class TextLines {
 public:
  explicit TextLines(File& file, std::size_t pieceSize = std::size_t{1} << 18);

  // The next line; false at the end of the text.  The view stays valid until the
  // next call.  A read error ends the text as the end of the file does.
  bool Next(std::string_view& line);
  // The read error that ended the text, kDosOk when none did.
  int Error() const { return error_; }
  // Whether the text has ended: the file is read to its end, or a Ctrl-Z comes
  // next.  Looks ahead without taking a line.
  bool AtEnd();

 private:
  bool Fill();

  File& file_;
  std::size_t size_;
  std::unique_ptr<char[]> piece_;
  std::size_t at_ = 0, filled_ = 0;
  std::string carry_;  // the kept part of a line that runs across the end of a piece
  bool ended_ = false;
  int error_ = kDosOk;
  bool skipLineFeed_ = false;  // the last line ended with a CR
};

}  // namespace host
