/*
 * Reports command problems on `err` as exit statuses, loads puzzles, tests output paths and finds
 * names the file layer can use. The functions that return a status have already printed their
 * message when it is not 0, so a caller only has to return it or, as CheckCommand does, put its
 * own in its place. ReadPuzzleFile fills the state that CheckPuzzle examines, and WriteFindings
 * prints the result. No state is kept between calls.
 */
#include "crossword/commands/command_support.h"

#include <filesystem>
#include <system_error>

#include "common/cp437.h"
#include "common/host_files.h"
#include "common/posix_file_system.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"

namespace lexigrid {

int UsageError(std::FILE* err, const std::string& problem, std::string_view usage) {
  // A string_view need not end in a null byte, so its length goes along as the precision, which
  // printf takes as an int.
  std::fprintf(err, "error: %s\n%.*s\n", problem.c_str(), static_cast<int>(usage.size()), usage.data());
  return 2;
}

int Failure(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "error: %s\n", problem.c_str());
  return 1;
}

std::string NotAPuzzleLine(const std::string& path, const PuzzleLoad& load) {
  return "not a Lexigrid puzzle: " + path + ": " + load.notPuzzle;
}

int ReadPuzzleFile(const std::string& path, PuzzleState& state, std::FILE* err, bool withMoveList) {
  std::string reason;
  PuzzleLoad load;
  // A false return means the file could not be read, and only then is `reason` printed; a file
  // that was read but is no puzzle shows in `load` instead.
  if (!LoadHostPuzzle(path, state, load, reason, withMoveList)) {
    std::fprintf(err, "error: cannot read %s: %s\n", path.c_str(), reason.c_str());
    return 1;
  }
  if (!load.Loaded()) {
    std::fprintf(err, "error: %s\n", NotAPuzzleLine(path, load).c_str());
    return 2;
  }
  return 0;
}

int GuardOutput(const std::string& input, const std::string& output, bool force, ForceFor rule,
                std::FILE* err) {
  if (output == "-") return 0;
  // Tested ahead of `force`, as are the target kinds below, so --force overrides neither.
  if (host::SameHostFile(input, output)) {
    std::fprintf(err, "error: %s is the input file %s; an output never replaces its input\n", output.c_str(),
                 input.c_str());
    return 2;
  }
  switch (host::HostTargetOf(output)) {
    case host::HostTarget::kNone:
    case host::HostTarget::kDevice:
      return 0;
    case host::HostTarget::kDirectory:
      std::fprintf(err, "error: cannot write %s: Is a directory\n", output.c_str());
      return 1;
    case host::HostTarget::kRefused:
      std::fprintf(err, "error: cannot write %s: not a regular file or a device\n", output.c_str());
      return 1;
    case host::HostTarget::kRegular:
      break;
  }
  if (force) return 0;
  if (rule == ForceFor::kAnyFile) {
    std::fprintf(err, "error: %s exists; give --force to replace it\n", output.c_str());
    return 1;
  }
  std::string bytes, reason;
  PuzzleState probe;
  // The bytes are parsed only after a successful read, into a scratch state that is thrown away; a
  // file that yields no puzzle falls through to 0.
  if (host::ReadHostFile(output, bytes, reason) && PuzzleFromBytes(bytes, probe).Loaded()) {
    std::fprintf(err, "error: %s holds a Lexigrid puzzle; give --force to replace it\n", output.c_str());
    return 1;
  }
  return 0;
}

void WarnOfCheckErrors(const PuzzleState& state, std::FILE* err) {
  for (const CheckFinding& finding : CheckPuzzle(state))
    if (finding.error) std::fprintf(err, "warning: %s\n", finding.text.c_str());
}

bool WriteFindings(const std::vector<CheckFinding>& findings, std::FILE* to) {
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string piece;
  bool errors = false;
  for (const CheckFinding& finding : findings) {
    errors = errors || finding.error;
    piece += finding.error ? "error: " : "warning: ";
    piece += finding.text;
    piece += '\n';
    // Tested after a whole line is added, so a piece can pass 65536 bytes by part of a line but
    // never splits one; the write after the loop takes the remainder.
    if (piece.size() >= kPiece) {
      std::fwrite(piece.data(), 1, piece.size(), to);
      piece.clear();
    }
  }
  std::fwrite(piece.data(), 1, piece.size(), to);
  std::fflush(to);
  return errors;
}

std::string PuzzleFileName(const std::string& path, const host::PosixFileSystem& files) {
  // Tried in order, so the path from the working folder counts only when the given one fails: from
  // /home/a, /home/a/b/x.xwd becomes b/x.xwd.
  std::vector<std::string> candidates = {path};
  if (!path.empty() && path[0] == '/') {
    std::error_code failed;
    const std::filesystem::path relative = std::filesystem::proximate(path, failed);
    if (!failed && !relative.empty()) candidates.push_back(relative.string());
  }
  for (const std::string& candidate : candidates) {
    const std::string name = host::Utf8ToCp437(candidate);
    // Measured after conversion, so an "é" of two UTF-8 bytes counts as one.
    if (name.empty() || name.size() > kMaxPathChars) continue;
    // The file layer must come back to the very same path: no character lost
    // to the code page, no "\" read as a folder, no "~/" read as the home.
    std::string reached;
    // HostPath has to run before the last comparison, since it fills `reached`.
    if (host::Cp437ToUtf8Text(name) != candidate || files.HostPath(name, reached) != host::kDosOk ||
        reached != candidate)
      continue;
    return name;
  }
  return {};
}

}  // namespace lexigrid
