#include "crossword/puzzle/info_viewer.h"

#include <memory>
#include <string>

#include "common/cp437.h"
#include "common/file_prompt.h"
#include "common/posix_file_system.h"
#include "common/text_lines.h"
#include "crossword/screen/prompts.h"

namespace lexigrid {

int PageText(host::Console& con, const ScreenArea& area, host::File& file, host::TextEncoding encoding) {
  OpenScreenArea(con, area);
  con.SetAttr(area.NormAttr);
  // A stop shows the page's lines, an empty line and the prompt, the last row
  // written; a terminal that shows only a band of the screen, which follows
  // that row, needs a page as many lines shorter as it has rows fewer.
  auto pageLength = [&] { return (area.Bottom - area.Top) - 2 - (host::kScreenRows - con.ShownRows()); };
  // The band may lie anywhere when paging starts: the first page starts as
  // many rows lower, so that all of it lies in every band that shows its
  // prompt.
  con.MoveCursor(1, 1 + (host::kScreenRows - con.ShownRows()));
  const int promptIndent = ((area.Right - area.Left) - 46) / 2;
  host::TextLines lines(file, encoding);
  std::string_view line;
  int count = 0;
  while (lines.Next(line)) {
    con.Write(host::ExpandTabs(encoding == host::TextEncoding::kUtf8 ? host::Utf8ToCp437(line) : line));
    con.EndTextLine();
    if (++count > pageLength()) {
      con.EndLine();
      if (PromptKey(con, "Press any key to proceed, or <Esc> to abort...", promptIndent, area.HighAttr,
                    area.NormAttr) == kEsc)
        return host::kDosOk;
      count = 0;
    }
  }
  if (lines.Error() != host::kDosOk) return lines.Error();
  if (count > 0) {
    con.EndLine();
    PromptKey(con, "Press any key to proceed...", ((area.Right - area.Left) - 27) / 2, area.HighAttr,
              area.NormAttr);
  }
  return host::kDosOk;
}

void ShowInfoFile(host::Console& con, WindowStack& windows, const WindowDef& window, host::FileSystem& files,
                  const ScreenArea& area, PuzzleState& state, std::string_view installedFile) {
  // The viewer only reads the file, so a file the user may not write (an
  // installed one) is as good as any.
  constexpr host::OpenMode kRead = host::OpenMode::kReadOnly;
  std::string path;
  if (!state.InfoPath.empty() && host::FileAvailable(con, files, state.InfoPath, 'r', kRead)) {
    path = state.InfoPath;
  } else if (!installedFile.empty() && host::FileAvailable(con, files, installedFile, 'r', kRead)) {
    // The installed text is found afresh every time rather than stored, so that
    // the program installed elsewhere later finds its own; InfoPath keeps what
    // the user typed, which wins again once its file is back.
    path = installedFile;
  } else {
    std::uint8_t high = 0, normal = 0;
    windows.OpenWindow(window);
    windows.SetWindowColours(window, 1, high, normal);
    con.SetAttr(high);
    con.EndLine();
    for (std::string_view text : {"Program information file not presently accessible.",
                                  "When prompted, enter the full path to Lexi.Txt."}) {
      con.Write(text, CentreWidth(text, window.Left, window.Right));
      con.EndLine();
    }
    con.EndLine();
    con.SetAttr(normal);
    state.InfoPath.clear();
    const bool show =
        host::PrepFile(con, files, state.InfoPath, 'R', ".Txt", 2, high, normal, kRead) == host::kPrepOk;
    if (!show) {
      con.EndLine();
      PromptKey(con, "Press any key to proceed...", 2, high, normal);
    }
    windows.CloseWindow();
    if (!show) return;
    path = state.InfoPath;
  }

  // A text that is valid UTF-8 is read as this host writes text; any other is
  // taken as a PC text in code page 437.
  host::TextEncoding encoding = host::TextEncoding::kCp437;
  std::unique_ptr<host::File> file;
  if (files.Open(path, kRead, file) == host::kDosOk) {
    if (host::IsUtf8Text(*file)) encoding = host::TextEncoding::kUtf8;
    file->Close();
  }
  int error = files.Open(path, kRead, file);
  if (error == host::kDosOk) {
    error = PageText(con, area, *file, encoding);
    const int closed = file->Close();
    if (error == host::kDosOk) error = closed;
  }
  if (error != host::kDosOk) {
    // The puzzle is not put at risk for a text that cannot be read.
    con.SetAttr(area.HighAttr);
    con.EndLine();
    con.Write("  Cannot read the information file: ");
    con.Write(host::ErrorReason(error));
    con.WriteLine(".");
    PromptKey(con, "Press any key to proceed...", 2, area.HighAttr, NormalAttr(area));
  }
}

}  // namespace lexigrid
