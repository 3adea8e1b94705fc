#include "crossword/puzzle/load_save.h"

#include <memory>
#include <string>
#include <utility>

#include "common/file_prompt.h"
#include "common/posix_file_system.h"
#include "crossword/puzzle/xwd_file.h"
#include "crossword/screen/prompts.h"

namespace lexigrid {
namespace {

constexpr std::string_view kPuzzleExtension = ".Xwd";

// Whether the puzzle's file was replaced or written by someone else since the
// puzzle was loaded from it or saved to it.
bool ChangedOnDisk(LoadSaveContext& s, const std::string& name) {
  if (!s.state.OnDisk.known) return false;
  host::FileStamp now;
  return s.files.Stamp(name, now) == host::kDosOk && now != s.state.OnDisk;
}

// One line with the reason a load or save could not be finished.
void ReportFailure(host::Console& con, std::string_view what, int error) {
  con.Write("  ");
  con.Write(what);
  con.Write(host::ErrorReason(error));
  con.WriteLine(".");
}

// Loads the named file; false when it was refused (the line saying why is
// written).  The file is read into a puzzle of its own that takes the place of
// the one in memory only once all of it has been read, so a refused load leaves
// the puzzle, its title, size, FileName and Modified exactly as they were.
bool Load(LoadSaveContext& s, const std::string& name) {
  std::unique_ptr<host::File> file;
  if (int error = s.files.Open(name, host::OpenMode::kReadOnly, file); error != host::kDosOk) {
    if (error == host::kDosNotAFile) {
      s.con.WriteLine("  File empty or of incorrect type.");
    } else {
      ReportFailure(s.con, "Cannot read puzzle: ", error);
    }
    return false;
  }
  const PuzzleLoad load = LoadPuzzle(s.state, *file);
  file->Close();
  if (load.readError != host::kDosOk) {
    ReportFailure(s.con, "Cannot read puzzle: ", load.readError);
    return false;
  }
  if (!load.Loaded()) {
    s.con.WriteLine("  File empty or of incorrect type.");
    return false;
  }
  s.state.FileName = name;
  s.fileFolder = s.files.CurrentFolder();
  s.files.Stamp(name, s.state.OnDisk);
  return true;
}

// Saves through the replacement the dialog made: a temporary file that takes the
// old one's place only when every record is written (or, in a folder that takes
// no new file, the old one written over once every record is ready), so a failed
// save leaves the old file, FileName and Modified as they were.  `made` is the
// outcome of making the replacement.
bool Save(LoadSaveContext& s, const std::string& name, std::unique_ptr<host::ReplacementFile> file,
          int made) {
  int error = made;
  if (error == host::kDosOk) error = SavePuzzle(s.state, *file);
  if (error == host::kDosOk) error = file->Commit();
  if (error != host::kDosOk) {
    ReportFailure(s.con, "Cannot save puzzle: ", error);
    return false;
  }
  s.state.Modified = false;
  // The puzzle's own file keeps its name as typed and its folder; a new name
  // is the current folder's.
  if (name != PuzzlePath(s.state, s.fileFolder) || s.fileFolder.empty()) {
    s.state.FileName = name;
    s.fileFolder = s.files.CurrentFolder();
  }
  s.files.Stamp(name, s.state.OnDisk);
  return true;
}

}  // namespace

std::string PuzzlePath(const PuzzleState& state, const std::string& fileFolder) {
  const std::string& name = state.FileName;
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || name[0] == '~');
  if (absolute || fileFolder.empty()) return name;
  return fileFolder + "/" + name;
}

void ReloadLastPuzzle(host::FileSystem& files, PuzzleState& state, const std::string& fileFolder) {
  std::unique_ptr<host::File> file;
  const std::string path = PuzzlePath(state, fileFolder);
  if (host::TestFile(files, path, 'R') != host::kDosOk ||
      files.Open(path, host::OpenMode::kReadOnly, file) != host::kDosOk) {
    state.FileName.clear();
    state.Title.clear();
    return;
  }
  const PuzzleLoad load = LoadPuzzle(state, *file);
  file->Close();
  if (!load.Loaded()) {
    state.FileName.clear();
    state.Title.clear();
    return;
  }
  files.Stamp(path, state.OnDisk);
}

void LoadSaveDialog(LoadSaveContext& s, FileMode mode) {
  host::Console& con = s.con;
  const WindowDef& dialog = s.dialog;
  std::uint8_t high = 0, normal = 0;
  s.windows.OpenWindow(dialog);
  s.windows.SetWindowColours(dialog, 1, high, normal);
  con.EndLine();
  con.SetAttr(normal);

  const bool loading = mode == FileMode::kLoad;
  std::string name = s.state.FileName.empty() ? std::string() : PuzzlePath(s.state, s.fileFolder);
  if (!name.empty()) {
    if (loading) {
      if (s.state.Modified) {
        con.WriteLine("  Loading a new file will erase current puzzle!");
        con.EndLine();
        if (PromptKey(con, "Press any key to proceed, or <Esc> to abort...", 2, high, normal) == kEsc) {
          s.windows.CloseWindow();
          return;
        }
      }
      name.clear();
    } else if (host::TestFile(s.files, name, 'R') == host::kDosOk) {
      std::uint8_t key = AskYesNo(con, 'L', "  File exists, overwrite (y|n)? ");
      con.EndLine();
      con.EndLine();
      // Another program may have saved over the file since: that is asked too.
      if (InYesKeys(key) && ChangedOnDisk(s, name)) {
        key = AskYesNo(con, 'L', "  File changed on disk, overwrite (y|n)? ");
        con.EndLine();
        con.EndLine();
      }
      if (!InYesKeys(key)) name.clear();
    }
  }

  // A typed name that names an existing file gets the same question as the
  // puzzle's own file; n or Esc asks for another name.  A save that can only
  // write the file over in place, where a crash part of the way would leave it
  // damaged, says so and asks too, with the same keys.
  std::unique_ptr<host::ReplacementFile> replacement;
  int made = host::kDosOk;
  int prepared;
  for (;;) {
    const bool typed = name.empty();
    prepared = host::PrepFile(con, s.files, name, static_cast<char>(mode), kPuzzleExtension, 2, high, normal);
    if (loading || prepared != host::kPrepOk) break;
    bool lineEnded = !typed;
    if (typed && host::FileExists(s.files, name)) {
      con.EndLine();
      const std::uint8_t key = AskYesNo(con, 'L', "  File exists, overwrite (y|n)? ");
      con.EndLine();
      con.EndLine();
      lineEnded = true;
      if (!InYesKeys(key)) {
        name.clear();
        continue;
      }
    }
    made = s.files.CreateReplacement(name, replacement);
    if (made != host::kDosOk || !replacement->FolderTakesNoNewFile()) break;
    if (!lineEnded) con.EndLine();
    con.WriteLine("  Folder takes no new file; a crash may damage this one.");
    const std::uint8_t key = AskYesNo(con, 'L', "  Save over it in place (y|n)? ");
    con.EndLine();
    con.EndLine();
    if (InYesKeys(key)) break;
    replacement.reset();
    name.clear();
  }
  switch (prepared) {
    case host::kPrepOk:
      if (loading ? Load(s, name) : Save(s, name, std::move(replacement), made)) {
        s.windows.CloseWindow();
        return;
      }
      break;
    case host::kPrepNothingToDo:
      s.windows.CloseWindow();
      return;
    case host::kPrepAccessDenied:
      con.WriteLine("  If file is locked; unlock it, or choose another!");
      break;
    default:
      break;
  }
  con.EndLine();
  PromptKey(con, "Press any key to proceed...", 2, high, normal);
  s.windows.CloseWindow();
}

}  // namespace lexigrid
