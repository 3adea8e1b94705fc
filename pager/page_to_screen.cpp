// The screen pager, and its stand-in without a terminal: the text copied to
// standard output.
#include "common/cp437.h"
#include "common/text_lines.h"
#include "pager/folium.h"

namespace folium {
namespace {

constexpr std::uint8_t kEsc = 27;
// Lines of the file on one page of the screen.
constexpr int kPageLines = 23;
constexpr std::size_t kPiece = std::size_t{1} << 16;

// A prompt on row 25 from column 18, a blank on either side, in the prompt's
// attribute; leaves row 25 the text window.  The row is cleared first, so that
// nothing from before (the end of a longer prompt, a line of text that scrolled
// there) stands beside it.
void ShowPrompt(host::Console& con, std::string_view text) {
  con.SelectWindow(1, host::kScreenRows, host::kScreenColumns, host::kScreenRows);
  con.SetAttr(kTextAttr);
  con.ClearWindow();
  con.MoveCursor(18, 1);
  con.SetAttr(kPromptAttr);
  con.Write(' ');
  con.Write(text);
  con.Write(' ');
}

// Without a terminal: the lines of the text, in UTF-8, each ended by a line feed.
void CopyText(FoliumRun& run, host::File& inFile) {
  host::TextLines lines(inFile);
  std::string piece;
  std::string_view line;
  while (lines.Next(line)) {
    piece.append(line);
    piece.push_back('\n');
    if (piece.size() >= kPiece) {
      run.host.output.Write(host::Cp437ToUtf8Text(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) run.host.output.Write(host::Cp437ToUtf8Text(piece));
}

}  // namespace

void PageToScreen(FoliumRun& run, host::File& inFile) {
  if (run.con == nullptr) {
    CopyText(run, inFile);
    return;
  }
  host::Console& con = *run.con;
  con.SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows);
  con.SetAttr(kTextAttr);
  con.ClearWindow();
  host::TextLines lines(inFile);
  std::string_view line;
  int count = 0;
  while (!lines.AtEnd()) {
    lines.Next(line);
    con.WriteLine(line);
    if (++count == kPageLines) {
      ShowPrompt(con, "Press any key to proceed, or <Esc> to abort...");
      if (con.ReadBiosKey().ch == kEsc) return;
      // The prompt stays on row 25 while the next page fills the rows above.
      count = 0;
      con.SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows - 1);
      con.SetAttr(kTextAttr);
      con.ClearWindow();
    }
  }
  // Lines that are on the screen and not yet confirmed.
  if (count > 0) {
    ShowPrompt(con, "Press any key to proceed...");
    con.ReadBiosKey();
  }
}

}  // namespace folium
