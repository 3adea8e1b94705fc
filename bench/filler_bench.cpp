// The grid filler's list figures: loading and indexing Debian's huge English list
// (wamerican-huge), and `lexigrid words` with one pattern on that list as a whole
// process against `LC_ALL=C grep -xi` with the same pattern as a regular
// expression on the same file.  Medians of 21 runs; "result" lines for
// tools/bench.  Exit 0 when both goals hold, 1 otherwise, 2 when the list is
// missing.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/host_files.h"
#include "crossword/filler/pattern_index.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kHuge = "/usr/share/dict/american-english-huge";
constexpr int kRuns = 21;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds from the spawn to the exit of a program, its output thrown away.
double RunMs(std::vector<std::string> argv, bool cLocale) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LC_ALL=", 0) != 0) envText.emplace_back(*e);
  if (cLocale) envText.emplace_back("LC_ALL=C");
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  if (access(kHuge, R_OK) != 0) {
    std::fprintf(stderr, "filler_bench: %s (wamerican-huge) is missing\n", kHuge);
    return 2;
  }
  std::vector<double> load;
  std::size_t words = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Clock::time_point start = Clock::now();
    std::string bytes, reason;
    host::ReadHostFile(kHuge, bytes, reason);
    const lexigrid::filler::WordList list = lexigrid::filler::WordList::FromText(bytes);
    const lexigrid::filler::PatternIndex index(list);
    load.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    words = list.Size();
    (void)index;
  }
  std::vector<double> ours, theirs;
  for (int i = 0; i < kRuns; ++i) {
    ours.push_back(RunMs({LEXIGRID_PROGRAM, "words", "--list", kHuge, "S?R?NG"}, false));
    theirs.push_back(RunMs({"grep", "-xi", "s.r.ng", kHuge}, true));
  }
  const double loadMs = Median(load), oursMs = Median(ours), theirsMs = Median(theirs);
  const bool loadMet = loadMs <= 50, wordsMet = oursMs <= 2 * theirsMs;
  std::printf("load and index %zu words: %.1f ms\n", words, loadMs);
  std::printf(
      "result\tWord list load and index, wamerican-huge (%zu words)\t%.1f ms\t-\t-\t50 ms or less\t%s\n",
      words, loadMs, loadMet ? "yes" : "no");
  std::printf(
      "result\tlexigrid words 'S?R?NG' on wamerican-huge\t%.1f ms\t%.1f ms, LC_ALL=C grep -xi "
      "'s.r.ng'\t%.2f\t"
      "2.00 or less\t%s\n",
      oursMs, theirsMs, oursMs / theirsMs, wordsMet ? "yes" : "no");
  return loadMet && wordsMet ? 0 : 1;
}
