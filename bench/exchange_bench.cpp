// Times `lexigrid export` (to .puz and to ipuz) and `lexigrid import` (of each)
// on a 23 x 23 puzzle with every cell filled: 46 words of 23 letters with clues
// of 63 characters.  Each is run as a whole process, as a user runs it, and also
// as a call of the command in this process.  Goal: each well under 10 ms as a
// process.  Usage: exchange_bench [lexigrid program] [runs] (default: the
// lexigrid beside this program, 200 runs).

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
#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
  std::vector<double> ms;
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s min %6.2f ms  median %6.2f ms  90%% %6.2f ms  max %6.2f ms\n", what, ms.front(),
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
  }
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> Command(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> command{program};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

bool RunInProcess(const std::string& command, const std::vector<std::string>& args) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  const int status = command == "export" ? lexigrid::ExportCommand(args, sink, sink)
                                         : lexigrid::ImportCommand(args, sink, sink);
  std::fclose(sink);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string program =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  std::string dirTemplate = (std::filesystem::temp_directory_path() / "exchange_bench.XXXXXX").string();
  if (mkdtemp(dirTemplate.data()) == nullptr) {
    std::fprintf(stderr, "exchange_bench: cannot make a temporary directory\n");
    return 1;
  }
  const std::string dir = dirTemplate;
  const std::string xwd = dir + "/full.xwd";
  {
    std::FILE* f = std::fopen(xwd.c_str(), "wb");
    const std::string bytes = bench::FullGridPuzzle();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::printf("program: %s, %d runs each, 23 x 23 cells, 46 words\n", program.c_str(), runs);

  const struct {
    const char* what;
    std::vector<std::string> args;
  } steps[] = {
      {"export to .puz", {"export", "--force", xwd, dir + "/full.puz"}},
      {"export to ipuz", {"export", "--force", xwd, dir + "/full.ipuz"}},
      {"import of .puz", {"import", "--force", dir + "/full.puz", dir + "/back.xwd"}},
      {"import of ipuz", {"import", "--force", dir + "/full.ipuz", dir + "/back.xwd"}},
  };
  bool ok = true;
  for (bool process : {true, false}) {
    std::printf("%s\n", process ? "as a process:" : "as a call in this process:");
    for (const auto& step : steps) {
      Times times;
      for (int i = 0; i < runs && ok; ++i) {
        const auto start = Clock::now();
        ok = process ? bench::RunToEnd(Command(program, step.args)) == 0
                     : RunInProcess(step.args[0],
                                    std::vector<std::string>(step.args.begin() + 1, step.args.end()));
        times.ms.push_back(Since(start));
      }
      if (!ok) {
        std::fprintf(stderr, "exchange_bench: %s failed\n", step.what);
        break;
      }
      times.Print(step.what);
    }
    if (!ok) break;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
