// The grid filler's list figures: loading and indexing Debian's huge English list
// (wamerican-huge), and `lexigrid words` on that list as a whole process against
// `LC_ALL=C grep -xi` with the same patterns as regular expressions on the same
// file, for patterns of each kind (fixed letters, stars, several patterns, long
// and short).  Both write their output to the same temporary file: GNU grep
// stops at its first match when its output is /dev/null, which would time a
// different job.  The two programs run in turn, 31 times each; the figures are
// medians.  "result" lines for tools/bench.  Exit 0 when every goal holds, 1
// otherwise, 2 when the list is missing.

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
constexpr int kRuns = 31;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds from the spawn to the exit of a program, its output written to
// `output` and its errors thrown away.
double RunMs(std::vector<std::string> argv, bool cLocale, const std::string& output) {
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
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
  const double loadMs = Median(load);
  const bool loadMet = loadMs <= 50;
  std::printf("load and index %zu words: %.1f ms\n", words, loadMs);
  std::printf(
      "result\tWord list load and index, wamerican-huge (%zu words)\t%.1f ms\t-\t-\t50 ms or less\t%s\n",
      words, loadMs, loadMet ? "yes" : "no");

  struct Lookup {
    std::vector<std::string> patterns;  // for lexigrid words
    std::vector<std::string> regexes;   // the same for grep
  };
  const std::vector<Lookup> lookups = {
      {{"S?R?NG"}, {"s.r.ng"}},
      {{"QU*"}, {"qu.*"}},
      {{"*ZZ*"}, {".*zz.*"}},
      {{"S?NG", "S*ING"}, {"s.ng", "s.*ing"}},
      {{"C??????R???????????S"}, {"c......r...........s"}},
      {{"??"}, {".."}},
  };
  char outputName[] = "/tmp/filler_bench_XXXXXX";
  const int outputFd = mkstemp(outputName);
  if (outputFd < 0) {
    std::perror("filler_bench: a temporary file");
    return 1;
  }
  close(outputFd);
  bool wordsMet = true;
  for (const Lookup& l : lookups) {
    std::vector<std::string> ourArgs = {LEXIGRID_PROGRAM, "words", "--list", kHuge};
    ourArgs.insert(ourArgs.end(), l.patterns.begin(), l.patterns.end());
    std::vector<std::string> grepArgs = {"grep", "-xi"};
    for (const std::string& r : l.regexes) {
      grepArgs.push_back("-e");
      grepArgs.push_back(r);
    }
    grepArgs.push_back(kHuge);
    std::vector<double> ours, theirs;
    for (int i = 0; i < kRuns; ++i) {
      ours.push_back(RunMs(ourArgs, false, outputName));
      theirs.push_back(RunMs(grepArgs, true, outputName));
    }
    const double oursMs = Median(ours), theirsMs = Median(theirs);
    const bool met = oursMs <= 2 * theirsMs;
    wordsMet = wordsMet && met;
    std::string ourText, grepText;
    for (const std::string& p : l.patterns) ourText += (ourText.empty() ? "'" : " '") + p + "'";
    for (const std::string& r : l.regexes) grepText += (grepText.empty() ? "'" : " -e '") + r + "'";
    std::printf(
        "result\tlexigrid words %s on wamerican-huge\t%.1f ms\t%.1f ms, LC_ALL=C grep -xi %s\t%.2f\t"
        "2.00 or less\t%s\n",
        ourText.c_str(), oursMs, theirsMs, grepText.c_str(), oursMs / theirsMs, met ? "yes" : "no");
  }
  unlink(outputName);
  return loadMet && wordsMet ? 0 : 1;
}
