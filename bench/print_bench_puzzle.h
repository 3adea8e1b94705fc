// What the benchmarks share: a full-size puzzle of 150 words, a 23 x 23 puzzle
// with every cell filled, and a run of a program as a whole process, timed
// from its start to its end.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

extern char** environ;

namespace bench {

// Size 23: 37 blocks of 2 x 2 letters (two across and two down words each) and
// two lone across words, apart from one another by black squares: 150 words,
// every one with a clue of 40 to 63 characters.
inline std::string FullPuzzle() {
  lexigrid::PuzzleState state;
  state.Size = 23;
  state.Title = "BENCHMARK PUZZLE OF ONE HUNDRED AND FIFTY";
  lexigrid::ResetPuzzle(state, false);
  lexigrid::ComputeLayout(state);
  int words = 0;
  auto post = [&](char kind, int row, int col, const char* word) {
    lexigrid::WordRec rec;
    rec.Kind = static_cast<std::uint8_t>(kind);
    rec.Row = static_cast<std::uint8_t>(row);
    rec.Col = static_cast<std::uint8_t>(col);
    rec.Len = 2;
    rec.SetWord(word);
    std::string clue = "Clue " + std::to_string(++words) + ": a thing that is said about a word";
    clue += std::string(static_cast<std::size_t>(words % 24), '.');
    rec.SetClue(clue);
    lexigrid::PostWord(state, rec);
  };
  int blocks = 0;
  for (int row = 1; row <= 22; row += 3) {
    for (int col = 1; col <= 22; col += 3) {
      if (blocks < 37) {
        post('A', row, col, "AB");
        post('A', row + 1, col, "CD");
        post('D', row, col, "AC");
        post('D', row, col + 1, "BD");
      } else if (blocks < 39) {
        post('A', row, col, "EF");
      }
      ++blocks;
    }
  }
  return lexigrid::PuzzleToBytes(state);
}

// A 23 x 23 puzzle file with every cell a letter: the header and 46 words of 23
// letters with clues of 63 characters.  The letters step by 3 along a row and
// by 7 down a column, so every crossing agrees and no two answers are the same.
inline std::string FullGridPuzzle() {
  auto letter = [](int row, int col) { return static_cast<char>('A' + (7 * row + 3 * col) % 26); };
  std::string file;
  std::uint8_t bytes[lexigrid::kWordRecBytes];
  auto add = [&](const lexigrid::WordRec& rec) {
    lexigrid::EncodeWordRec(rec, 0, bytes);
    file.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  };
  lexigrid::WordRec header;
  header.Kind = 'A';
  header.Len = 23;
  header.SetWord(" ");
  header.SetClue("FULL GRID OF TWENTY-THREE BY TWENTY-THREE");
  add(header);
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
    }
  }
  return file;
}

// The lexigrid beside this benchmark, or the one named.
inline std::string LexigridPath(int argc, char** argv) {
  if (argc > 1) return argv[1];
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lexigrid").string();
}

// A folder of its own for the runs, with HOME and XDG_CONFIG_HOME in it, and
// the puzzle written there as bench.xwd.
inline std::string PrepareFolder(const char* name) {
  std::string folder = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  if (::mkdtemp(folder.data()) == nullptr) return "";
  std::filesystem::create_directory(folder + "/home");
  ::setenv("HOME", (folder + "/home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder + "/home/.config").c_str(), 1);
  std::filesystem::current_path(folder);
  std::ofstream(folder + "/bench.xwd", std::ios::binary) << FullPuzzle();
  return folder;
}

// Runs a command to its end: standard input from /dev/null, standard output
// to `output` (created afresh when `create`; empty keeps this program's own),
// standard error thrown away.  The exit status, or -1 when the command could
// not be started or did not exit.
inline int RunToEnd(const std::vector<std::string>& command, const std::string& output = "/dev/null",
                    bool create = false) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!output.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     create ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Milliseconds from the start of the process to its end; negative when it
// did not end with status 0.  Its standard error goes to /dev/null.
inline double TimedRun(const std::vector<std::string>& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = RunToEnd(command, "");
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? ms : -1;
}

// Runs the command `runs` times after one run to warm the caches, and prints
// the fastest, the median and the slowest against the goal; 0 when the median
// is within it.
inline int Measure(const char* what, const std::vector<std::string>& command, int runs, double goalMs) {
  if (TimedRun(command) < 0) {
    std::fprintf(stderr, "%s: the command failed\n", what);
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = TimedRun(command);
    if (ms < 0) {
      std::fprintf(stderr, "%s: the command failed\n", what);
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf(
      "%-44s %3d runs: fastest %6.2f ms, median %6.2f ms, slowest %6.2f ms (goal: under %.0f ms) %s\n", what,
      runs, times.front(), median, times.back(), goalMs, median < goalMs ? "ok" : "MISSED");
  return median < goalMs ? 0 : 1;
}

}  // namespace bench
