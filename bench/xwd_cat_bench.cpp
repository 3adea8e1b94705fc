// Loading and saving a .Xwd file of 1,000,000 records side by side with `cat` of
// the same file, in one run.  The file is a full 23 x 23 puzzle (46 words of 23
// letters with clues) and a move list that makes up the rest, so that every
// record is kept on loading and written again on saving: the saved file has as
// many bytes as the loaded one.
//
// - Load as a whole process: `lexigrid check FILE`, which reads the file with the
//   program's loader, against `cat FILE > /dev/null`, for the file and for one
//   ten times its size (10,000,000 records, 960 MB), with the check's peak
//   resident memory against the file's size.
// - Load in the program: the file opened through the file layer and loaded, as
//   the main menu's load does, against the same cat.
// - Save: the puzzle written through the file layer to a new file, against
//   `cat FILE > COPY`.
// - Save as the program saves: a temporary file beside the target, synced to the
//   disk and renamed over it, against `cat FILE > COPY && sync COPY`.
//
// No command writes an .Xwd file of this size, so both saves are timed as calls
// in this process; each cat is timed as a process, from its start to its end,
// with the same clock.  The page cache is warm for both (one round first that is
// not counted), every target is removed before it is written, and the medians of
// the rounds are compared.  Goals: the check at most 3 times cat's time in at
// most 1.2 times the file's size of memory; the others at most 10 times cat's
// time.
// Usage: xwd_cat_bench [lexigrid] [records] [rounds] (default: the lexigrid
// beside this program, 1000000 records, 5 rounds).  Exit status 0 when every goal
// is met, 1 when one is missed, 2 when a step fails.  The lines that start with
// "result" are tab-separated for tools/bench: result, what, ours, theirs, ratio,
// goal, met.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/print_bench_puzzle.h"
#include "common/posix_file_system.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using lexigrid::kWordRecBytes;

constexpr double kGoalRatio = 10.0;
constexpr double kCheckGoalRatio = 3.0;
constexpr double kCheckMemoryGoal = 1.2;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The file: the header, the full grid's words, then move-list entries of every
// length with clues of every length.
bool WriteBigFile(const std::string& path, long records) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  std::uint8_t bytes[kWordRecBytes];
  bool ok = true;
  auto add = [&](const lexigrid::WordRec& rec) {
    lexigrid::EncodeWordRec(rec, 0, bytes);
    ok = ok && std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
  };
  auto letter = [](int row, int col) { return static_cast<char>('A' + (7 * row + 3 * col) % 26); };
  lexigrid::WordRec header;
  header.Kind = 'A';
  header.Len = 23;
  header.SetWord(" ");
  header.SetClue("ONE MILLION RECORDS");
  add(header);
  long written = 1;
  for (char kind : {'A', 'D'}) {
    for (int n = 1; n <= 23; ++n) {
      lexigrid::WordRec rec;
      rec.Kind = static_cast<std::uint8_t>(kind);
      rec.Row = static_cast<std::uint8_t>(kind == 'A' ? n : 1);
      rec.Col = static_cast<std::uint8_t>(kind == 'A' ? 1 : n);
      rec.Len = 23;
      std::string word;
      for (int i = 1; i <= 23; ++i) word += kind == 'A' ? letter(n, i) : letter(i, n);
      rec.SetWord(word);
      std::string clue = "Clue " + std::to_string(n) + (kind == 'A' ? " across, " : " down, ");
      clue.resize(lexigrid::kMaxClueChars, 'x');
      rec.SetClue(clue);
      add(rec);
      ++written;
    }
  }
  for (long n = 0; written < records; ++n, ++written) {
    lexigrid::WordRec rec;
    rec.Kind = 'M';
    rec.Row = 0;
    rec.Col = static_cast<std::uint8_t>(1 + n % 255);
    rec.Len = static_cast<std::uint8_t>(1 + n % 23);
    rec.SetWord(std::string(rec.Len, static_cast<char>('A' + n % 26)));
    rec.SetClue(std::string(static_cast<std::size_t>(n % 64), static_cast<char>('a' + n % 26)));
    add(rec);
  }
  const bool closed = std::fclose(out) == 0;
  return ok && closed;
}

// Runs a program to its end, standard output to `output` (created afresh when
// `create`), standard error thrown away.  The wall time in milliseconds, or
// a negative number when it could not run or failed (exit status above `allowed`).
double TimedProcess(const std::vector<std::string>& command, const std::string& output, bool create,
                    int allowed = 0) {
  const Clock::time_point start = Clock::now();
  const int status = bench::RunToEnd(command, output, create);
  const double ms = Since(start);
  if (status < 0 || status > allowed) return -1;
  return ms;
}

// The peak resident memory of `lexigrid check FILE`, as GNU time reports it:
// a process started straight from this one would report this one's own peak
// (the memory of the puzzles it loaded), while time's child starts small.
long CheckPeakKiB(const std::string& lexigrid, const std::string& file, const std::string& report) {
  if (TimedProcess({"/usr/bin/time", "-f", "%M", "-o", report, lexigrid, "check", file}, "/dev/null", false,
                   1) < 0)
    return -1;
  std::FILE* in = std::fopen(report.c_str(), "r");
  if (in == nullptr) return -1;
  long kib = -1;
  if (std::fscanf(in, "%ld", &kib) != 1) kib = -1;
  std::fclose(in);
  return kib;
}

struct Row {
  std::string what;
  std::vector<double> ours, theirs;
  double goal = kGoalRatio;
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string lexigrid =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  const long records = argc > 2 ? std::max(48L, std::atol(argv[2])) : 1000000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  if (::access(lexigrid.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "xwd_cat_bench: no lexigrid at %s\n", lexigrid.c_str());
    return 2;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "xwd_cat_bench.XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "xwd_cat_bench: cannot make a temporary folder\n");
    return 2;
  }
  const std::string big = folder + "/big.xwd";
  const std::string copy = folder + "/copy.xwd";
  const std::string saved = folder + "/saved.xwd";
  const long fileBytes = records * static_cast<long>(kWordRecBytes);
  if (!WriteBigFile(big, records)) {
    std::fprintf(stderr, "xwd_cat_bench: cannot write %s\n", big.c_str());
    std::filesystem::remove_all(folder);
    return 2;
  }
  std::printf("file: %ld records, %ld bytes, in %s\n", records, fileBytes, folder.c_str());

  host::PosixFileSystem files;
  bool ok = true;
  auto fail = [&](const char* what) {
    if (ok) std::fprintf(stderr, "xwd_cat_bench: %s failed\n", what);
    ok = false;
  };
  auto sizeOf = [](const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1L : static_cast<long>(size);
  };
  auto remove = [](const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  };

  Row checkRow{"load, lexigrid check against cat > /dev/null", {}, {}, kCheckGoalRatio};
  Row loadRow{"load in the program against cat > /dev/null", {}, {}};
  Row saveRow{"save against cat > copy", {}, {}};
  Row syncRow{"save with sync and rename against cat > copy && sync", {}, {}};
  long checkPeakKiB = 0;

  for (int round = -1; round < rounds && ok; ++round) {
    const bool counted = round >= 0;
    // Load as a whole process.  The check reports nothing on this puzzle; a
    // finding (exit status 1) would still mean the file was read.
    const double check = TimedProcess({lexigrid, "check", big}, "/dev/null", false, 1);
    const double catRead = TimedProcess({"cat", big}, "/dev/null", false);
    if (check < 0) fail("lexigrid check");
    if (catRead < 0) fail("cat");

    // Load in the program.
    auto state = std::make_unique<lexigrid::PuzzleState>();
    std::unique_ptr<host::File> file;
    Clock::time_point start = Clock::now();
    int error = files.Open(big, host::OpenMode::kReadOnly, file);
    if (error == host::kDosOk) error = lexigrid::LoadPuzzle(*state, *file).readError;
    if (file) file->Close();
    const double load = Since(start);
    const long kept =
        static_cast<long>(state->AcrossList.Count() + state->DownList.Count() + state->MoveList.Count());
    if (error != host::kDosOk || kept != records) fail("the load");

    // Save to a new file, then cat to a new file.
    remove(saved);
    start = Clock::now();
    error = files.Create(saved, file);
    if (error == host::kDosOk) error = lexigrid::SavePuzzle(*state, *file);
    if (file) {
      const int closed = file->Close();
      if (error == host::kDosOk) error = closed;
    }
    const double save = Since(start);
    if (error != host::kDosOk || sizeOf(saved) != fileBytes) fail("the save");
    remove(copy);
    const double catCopy = TimedProcess({"cat", big}, copy, true);
    if (catCopy < 0 || sizeOf(copy) != fileBytes) fail("cat > copy");

    // Save as the program saves, then cat with a sync of the copy.
    remove(saved);
    start = Clock::now();
    std::unique_ptr<host::ReplacementFile> replacement;
    error = files.CreateReplacement(saved, replacement);
    if (error == host::kDosOk) error = lexigrid::SavePuzzle(*state, *replacement);
    if (error == host::kDosOk) error = replacement->Commit();
    replacement.reset();
    const double syncSave = Since(start);
    if (error != host::kDosOk || sizeOf(saved) != fileBytes) fail("the save with sync");
    remove(copy);
    const double catSync =
        TimedProcess({"sh", "-c", "cat \"$1\" >\"$2\" && sync \"$2\"", "sh", big, copy}, "/dev/null", false);
    if (catSync < 0 || sizeOf(copy) != fileBytes) fail("cat > copy && sync");

    if (counted && ok) {
      checkRow.ours.push_back(check);
      checkRow.theirs.push_back(catRead);
      loadRow.ours.push_back(load);
      loadRow.theirs.push_back(catRead);
      saveRow.ours.push_back(save);
      saveRow.theirs.push_back(catCopy);
      syncRow.ours.push_back(syncSave);
      syncRow.theirs.push_back(catSync);
    }
  }
  checkPeakKiB = ok ? CheckPeakKiB(lexigrid, big, folder + "/peak") : 0;
  if (checkPeakKiB < 0) fail("/usr/bin/time -f %M lexigrid check");
  // The check once more on a file ten times the size, fewer rounds.
  const long largeRecords = records * 10;
  const long largeBytes = largeRecords * static_cast<long>(kWordRecBytes);
  Row largeRow{"load of ten times as many, lexigrid check against cat", {}, {}, kCheckGoalRatio};
  long largePeakKiB = 0;
  remove(copy);
  remove(saved);
  if (ok && !WriteBigFile(big, largeRecords)) fail("writing the larger file");
  for (int round = -1; round < std::max(1, rounds / 2) && ok; ++round) {
    const double check = TimedProcess({lexigrid, "check", big}, "/dev/null", false, 1);
    const double catRead = TimedProcess({"cat", big}, "/dev/null", false);
    if (check < 0) fail("lexigrid check of the larger file");
    if (catRead < 0) fail("cat of the larger file");
    if (round >= 0 && ok) {
      largeRow.ours.push_back(check);
      largeRow.theirs.push_back(catRead);
    }
  }
  largePeakKiB = ok ? CheckPeakKiB(lexigrid, big, folder + "/peak") : 0;
  if (largePeakKiB < 0) fail("/usr/bin/time -f %M lexigrid check of the larger file");
  std::filesystem::remove_all(folder);
  if (!ok) return 2;

  bool met = true;
  std::vector<std::string> results;
  for (const Row* row : {&checkRow, &largeRow, &loadRow, &saveRow, &syncRow}) {
    const double ours = Row::Median(row->ours), theirs = Row::Median(row->theirs);
    const double ratio = ours / theirs;
    met = met && ratio <= row->goal;
    std::printf(
        "%-54s %zu rounds: ours median %7.1f ms (fastest %7.1f), cat median %7.1f ms (fastest %7.1f)\n",
        row->what.c_str(), row->ours.size(), ours, *std::min_element(row->ours.begin(), row->ours.end()),
        theirs, *std::min_element(row->theirs.begin(), row->theirs.end()));
    char line[256];
    std::snprintf(line, sizeof line, "result\t%s\t%.1f ms\t%.1f ms\t%.2f\t<= %.0f\t%s\n", row->what.c_str(),
                  ours, theirs, ratio, row->goal, ratio <= row->goal ? "yes" : "no");
    results.emplace_back(line);
  }
  for (const auto& [what, peakKiB, bytes] :
       {std::tuple{"lexigrid check, peak memory against the file's size", checkPeakKiB, fileBytes},
        std::tuple{"lexigrid check of ten times as many, peak memory against the file's size", largePeakKiB,
                   largeBytes}}) {
    const double ratio = static_cast<double>(peakKiB) * 1024.0 / static_cast<double>(bytes);
    met = met && ratio <= kCheckMemoryGoal;
    char line[256];
    std::snprintf(line, sizeof line, "result\t%s\t%ld KiB\t%ld KiB\t%.2f\t<= %.1f\t%s\n", what, peakKiB,
                  bytes / 1024, ratio, kCheckMemoryGoal, ratio <= kCheckMemoryGoal ? "yes" : "no");
    results.emplace_back(line);
  }
  for (const std::string& line : results) std::fputs(line.c_str(), stdout);
  return met ? 0 : 1;
}
