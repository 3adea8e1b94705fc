/*
 * Saves the puzzle under a second name derived from its own path, and later checks whether that
 * second file is the newer one. Writing and checking both build the name with RescueName, so a
 * change to its rule would leave earlier rescues unfound. A write goes to a replacement file and
 * counts only once committed. If it fails beside the puzzle, the settings folder is tried, and an
 * empty string reports that both failed.
 */
#include "crossword/main/rescue.h"

#include "crossword/puzzle/load_save.h"
#include "crossword/puzzle/xwd_file.h"

namespace lexigrid {
namespace {

constexpr std::string_view kUnnamedRescue = "lexigrid.save.Xwd";

std::size_t BaseStart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

bool WriteTo(host::FileSystem& files, const std::string& name, PuzzleState& state) {
  std::unique_ptr<host::ReplacementFile> file;
  if (files.CreateReplacement(name, file) != host::kDosOk || !file) return false;
  if (SavePuzzle(state, *file) != host::kDosOk) {
    // Left uncommitted, the temporary file goes and an older rescue stays.
    file.reset();
    return false;
  }
  return file->Commit() == host::kDosOk;
}

}  // namespace

std::string RescueName(std::string_view puzzlePath) {
  const std::size_t base = BaseStart(puzzlePath);
  const std::size_t dot = puzzlePath.rfind('.');
  std::string name(puzzlePath);
  // A dot starts an extension only when it lies after the first character of the base name. In
  // "v1.2/puzzle" the last dot belongs to the folder, so the suffix goes at the end.
  if (dot == std::string_view::npos || dot <= base) return name + ".save.Xwd";
  name.insert(dot, ".save");
  return name;
}

std::string WriteRescue(host::FileSystem& files, host::SettingsStore& settings, PuzzleState& state,
                        const std::string& fileFolder) {
  std::string beside;
  if (state.FileName.empty()) {
    const std::string folder = files.CurrentFolder();
    beside = folder.empty() ? std::string(kUnnamedRescue) : folder + "/" + std::string(kUnnamedRescue);
  } else {
    beside = RescueName(PuzzlePath(state, fileFolder));
  }
  if (WriteTo(files, beside, state)) return beside;
  const std::string folder = settings.Folder();
  if (folder.empty()) return {};
  const std::string kept = folder + "/" + beside.substr(BaseStart(beside));
  return WriteTo(files, kept, state) ? kept : std::string();
}

std::string NewerRescue(host::FileSystem& files, const std::string& puzzlePath) {
  if (puzzlePath.empty()) return {};
  std::string rescue = RescueName(puzzlePath);
  return host::WrittenAfter(files, rescue, puzzlePath) ? rescue : std::string();
}

}  // namespace lexigrid
