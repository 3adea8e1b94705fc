// Times `lexigrid check` on a 23 x 23 puzzle with every cell filled (46 words of
// 23 letters, clues of 63 characters) as a whole process, beside
// `lexigrid --version` as the cost of starting the program at all, and the
// check itself as a call.  Goal: the process well under 10 ms.
// Usage: check_bench [lexigrid program] [runs] (default: the lexigrid built
// beside this program, 300 runs).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/print_bench_puzzle.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"
#include "crossword/puzzle/puzzle_state.h"

// Writes the generated puzzle into a fresh temporary folder, starts the program repeatedly for
// each of two commands, then parses the same bytes here and calls the check in a loop. One status
// value links the phases: the first nonzero result stops the process runs and skips the calls.
// Each phase gathers its milliseconds in a vector for a summary line, and the folder is removed
// after the last phase, failed or not.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> Command(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> command{program};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// Sorts its own copy, so the caller's order stays. The vector must not be empty, which the minimum
// of one run ensures.
void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // With 300 samples the median is index 150 and the 90% figure index 270; with one sample every
  // figure is index 0.
  std::printf("%-28s min %6.3f  median %6.3f  90%% %6.3f  max %6.3f ms\n", what, ms.front(),
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string program =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  // Text that is no number gives 0 from atoi and is raised to 1.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;

  // mkdtemp overwrites the X's in place, so this string then holds the real folder name.
  std::string folder = (std::filesystem::temp_directory_path() / "check_bench.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "check_bench: cannot make a temporary folder\n");
    return 1;
  }
  const std::string file = folder + "/full.xwd";
  const std::string bytes = bench::FullGridPuzzle();
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // The close counts too, since buffered bytes may reach the file only then.
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
      std::fprintf(stderr, "check_bench: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::printf("%s, %d runs, 23 x 23 cells, 46 words\n", program.c_str(), runs);

  int status = 0;
  for (const auto& [what, args] :
       {std::pair<const char*, std::vector<std::string>>{"lexigrid --version", {"--version"}},
        {"lexigrid check (process)", {"check", file}}}) {
    std::vector<double> ms;
    for (int i = 0; i < runs && status == 0; ++i) {
      const auto start = Clock::now();
      status = bench::RunToEnd(Command(program, args));
      ms.push_back(MillisecondsSince(start));
    }
    if (status != 0) {
      std::fprintf(stderr, "check_bench: %s ended with status %d\n", what, status);
      break;
    }
    Report(what, ms);
  }

  if (status == 0) {
    lexigrid::PuzzleState state;
    // Parsed once, outside the clock.
    lexigrid::PuzzleFromBytes(bytes, state);
    std::vector<double> ms;
    std::size_t findings = 0;
    for (int i = 0; i < runs; ++i) {
      const auto start = Clock::now();
      // The sum stays 0 only if no run finds anything.
      findings += lexigrid::CheckPuzzle(state).size();
      ms.push_back(MillisecondsSince(start));
    }
    Report("CheckPuzzle (call)", ms);
    if (findings != 0) {
      std::fprintf(stderr, "check_bench: the full grid is not clean\n");
      status = 1;
    }
  }
  // With an error code, a failed removal neither throws nor changes the exit status.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status == 0 ? 0 : 1;
}
