// The screen pager, and its stand-in without a terminal: the text copied to
// standard output.
#include <memory>

#include "common/cp437.h"
#include "common/text_lines.h"
#include "pager/folium.h"

namespace folium {
namespace {

constexpr std::uint8_t kEsc = 27;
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

// A text that is valid UTF-8 is read as this host writes text; any other is a PC
// text in code page 437.  The test reads the file through once on its own.
host::TextEncoding EncodingOf(FoliumRun& run) {
  std::unique_ptr<host::File> file;
  if (run.host.files.Open(run.state.FileSpec, host::OpenMode::kReadOnly, file) != host::kDosOk)
    return host::TextEncoding::kCp437;
  const bool utf8 = host::IsUtf8Text(*file);
  file->Close();
  return utf8 ? host::TextEncoding::kUtf8 : host::TextEncoding::kCp437;
}

// Without a terminal: the lines of the text, in UTF-8, each ended by a line feed;
// a UTF-8 text's characters pass unchanged.
void CopyText(FoliumRun& run, host::File& inFile) {
  const host::TextEncoding encoding = EncodingOf(run);
  host::TextLines lines(inFile, encoding);
  std::string piece;
  std::string_view line;
  auto flush = [&] {
    run.host.output.Write(encoding == host::TextEncoding::kUtf8 ? piece : host::Cp437ToUtf8Text(piece));
    piece.clear();
  };
  while (lines.Next(line)) {
    piece.append(line);
    piece.push_back('\n');
    if (piece.size() >= kPiece) flush();
  }
  if (!piece.empty()) flush();
  if (lines.Error() != host::kDosOk) ReportFailure(run, ReadFailureLine(run, lines.Error()));
}

}  // namespace

void PageToScreen(FoliumRun& run, host::File& inFile) {
  if (run.con == nullptr) {
    CopyText(run, inFile);
    return;
  }
  host::Console& con = *run.con;
  const host::TextEncoding encoding = EncodingOf(run);
  con.SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows);
  con.SetAttr(kTextAttr);
  con.ClearWindow();
  // A page is 23 lines in rows 1 to 23.  A terminal lower than the screen shows
  // only a band of it, which at a stop ends with the prompt's row 25: there a
  // page has as many lines fewer as the terminal has rows, and starts as many
  // rows lower, so that every line of it is in sight.
  int pageLines = 0;
  auto startPage = [&] {
    const int shown = con.ShownRows();
    pageLines = shown - 2;
    con.SelectWindow(1, host::kScreenRows + 1 - shown, host::kScreenColumns, host::kScreenRows - 1);
    con.SetAttr(kTextAttr);
  };
  startPage();
  host::TextLines lines(inFile, encoding);
  // Esc ends the paging even inside a line that runs on and on.
  lines.SetStop([&con] { return con.KeyWaiting() && con.ReadBiosKey().ch == kEsc; });
  std::string_view line;
  int count = 0;
  while (!lines.AtEnd()) {
    lines.Next(line);
    if (lines.Stopped()) return;
    con.Write(host::ExpandTabs(encoding == host::TextEncoding::kUtf8 ? host::Utf8ToCp437(line) : line));
    con.EndTextLine();
    if (++count >= pageLines) {
      ShowPrompt(con, "Press any key to proceed, or <Esc> to abort...");
      if (con.ReadBiosKey().ch == kEsc) return;
      // The prompt stays on row 25 while the next page fills the rows above.
      count = 0;
      con.SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows - 1);
      con.SetAttr(kTextAttr);
      con.ClearWindow();
      startPage();
    }
  }
  if (lines.Stopped()) return;
  if (lines.Error() != host::kDosOk) {
    ReportFailure(run, ReadFailureLine(run, lines.Error()));
    return;
  }
  // Lines that are on the screen and not yet confirmed.
  if (count > 0) {
    ShowPrompt(con, "Press any key to proceed...");
    con.ReadBiosKey();
  }
}

}  // namespace folium
