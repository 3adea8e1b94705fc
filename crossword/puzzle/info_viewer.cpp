#include "crossword/puzzle/info_viewer.h"

#include <memory>
#include <string>
#include <vector>

#include "common/file_prompt.h"
#include "common/posix_file_system.h"
#include "crossword/screen/prompts.h"

namespace lexigrid {
namespace {

constexpr std::size_t kLineChars = 80;
constexpr char kCtrlZ = 26;

// Lines of a text file as the viewer reads them: ended by CR LF, LF or CR, cut
// to 80 characters (the rest of a longer line is skipped), the text ending at the
// file's end or at its first Ctrl-Z.
class TextLines {
 public:
  explicit TextLines(host::File& file) : file_(file), buffer_(16384) {}

  // False at the end of the text; `error` holds a read error then, if any.
  bool Next(std::string& line) {
    line.clear();
    if (stopped_) return false;
    bool any = false;
    for (;;) {
      if (at_ == filled_ && !Fill()) return any;
      const char c = buffer_[at_++];
      if (c == kCtrlZ) {
        stopped_ = true;
        return any;
      }
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        skipLineFeed_ = c == '\r';
        return true;
      }
      any = true;
      if (line.size() < kLineChars) line.push_back(c);
    }
  }
  int error = host::kDosOk;

 private:
  bool Fill() {
    if (ended_) return false;
    std::size_t got = 0;
    error = file_.Read(buffer_.data(), buffer_.size(), got);
    at_ = 0;
    filled_ = got;
    if (error != host::kDosOk || got == 0) ended_ = true;
    return !ended_;
  }

  host::File& file_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, filled_ = 0;
  bool ended_ = false;
  bool stopped_ = false;  // a Ctrl-Z was read
  bool skipLineFeed_ = false;
};

}  // namespace

int PageText(host::Console& con, const ScreenArea& area, host::File& file) {
  OpenScreenArea(con, area);
  con.SetAttr(area.NormAttr);
  const int pageLength = (area.Bottom - area.Top) - 2;
  const int promptIndent = ((area.Right - area.Left) - 46) / 2;
  TextLines lines(file);
  std::string line;
  int count = 0;
  while (lines.Next(line)) {
    con.WriteLine(line);
    if (++count > pageLength) {
      con.EndLine();
      if (PromptKey(con, "Press any key to proceed, or <Esc> to abort...", promptIndent, area.HighAttr,
                    area.NormAttr) == kEsc)
        return host::kDosOk;
      count = 0;
    }
  }
  if (lines.error != host::kDosOk) return lines.error;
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

  std::unique_ptr<host::File> file;
  int error = files.Open(path, kRead, file);
  if (error == host::kDosOk) {
    error = PageText(con, area, *file);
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
