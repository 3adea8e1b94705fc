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

#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_check.h"
#include "crossword/puzzle/puzzle_state.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A clean grid: the letter of (row, column) steps by 3 down and by 7 across, so
// every crossing agrees and no two answers are alike.
std::string FullGridFile() {
  auto letter = [](int row, int col) { return static_cast<char>('A' + (3 * row + 7 * col) % 26); };
  lexigrid::PuzzleState state;
  state.Size = 23;
  state.Title = "EVERY CELL FILLED";
  for (const char kind : {'A', 'D'}) {
    for (int line = 1; line <= 23; ++line) {
      lexigrid::WordRec rec;
      rec.Kind = static_cast<std::uint8_t>(kind);
      rec.Row = static_cast<std::uint8_t>(kind == 'A' ? line : 1);
      rec.Col = static_cast<std::uint8_t>(kind == 'A' ? 1 : line);
      rec.Len = 23;
      std::string word;
      for (int at = 1; at <= 23; ++at) word += kind == 'A' ? letter(line, at) : letter(at, line);
      rec.SetWord(word);
      rec.SetClue(std::string(lexigrid::kMaxClueChars, 'c'));
      lexigrid::PostWord(state, rec);
    }
  }
  return lexigrid::PuzzleToBytes(state);
}

// The exit status of the program run to its end, its output thrown away; -1
// when it could not be started.
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-28s min %6.3f  median %6.3f  90%% %6.3f  max %6.3f ms\n", what, ms.front(),
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string program =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;

  std::string folder = (std::filesystem::temp_directory_path() / "check_bench.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "check_bench: cannot make a temporary folder\n");
    return 1;
  }
  const std::string file = folder + "/full.xwd";
  const std::string bytes = FullGridFile();
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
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
      status = RunProgram(program, args);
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
    lexigrid::PuzzleFromBytes(bytes, state);
    std::vector<double> ms;
    std::size_t findings = 0;
    for (int i = 0; i < runs; ++i) {
      const auto start = Clock::now();
      findings += lexigrid::CheckPuzzle(state).size();
      ms.push_back(MillisecondsSince(start));
    }
    Report("CheckPuzzle (call)", ms);
    if (findings != 0) {
      std::fprintf(stderr, "check_bench: the full grid is not clean\n");
      status = 1;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status == 0 ? 0 : 1;
}
