// F5 on the compose screen against the search `lexigrid fill` runs, on the same
// shapes and list: the screen's fill (key in, filled grid shown, on the
// scripted back end, less a session that only opens the filled grid and
// leaves, so that drawing the filled grid, its suggestions and its status
// line count as the screen's own work) and the bare search, each the median
// of fifteen runs.  The
// goal is the same time: the same search, no screen work inside it.
//
//   compose_fill_bench [LIST]   (default /usr/share/dict/american-english-large)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/posix_file_system.h"
#include "common/scripted_terminal.h"
#include "crossword/compose/compose_screen.h"
#include "crossword/compose/filler_words.h"
#include "crossword/filler/fill_search.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
  const char* name;
  std::vector<std::string> rows;
};

const Shape kShapes[] = {
    {"15 x 15, sixteen 3 x 3 squares",
     {"...#...#...#...", "...#...#...#...", "...#...#...#...", "###############", "...#...#...#...",
      "...#...#...#...", "...#...#...#...", "###############", "...#...#...#...", "...#...#...#...",
      "...#...#...#...", "###############", "...#...#...#...", "...#...#...#...", "...#...#...#..."}},
    {"13 x 13, open corners",
     {"....#....#...", "....#....#...", "....#........", "...#...#.....", "#.....#......", "......#......",
      "#...#...#...#", "......#......", "......#.....#", ".....#...#...", "........#....", "...#....#....",
      "...#....#...."}},
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string list = argc > 1 ? argv[1] : "/usr/share/dict/american-english-large";
  const auto words = lexigrid::compose::LoadComposeWords(lexigrid::ListOptions{list, std::nullopt}, stderr);
  if (!words) return 1;
  host::PosixFileSystem files;
  bool allMet = true;
  for (const Shape& shape : kShapes) {
    const int height = static_cast<int>(shape.rows.size()), width = static_cast<int>(shape.rows[0].size());
    lexigrid::compose::DraftGrid grid = lexigrid::compose::DraftGrid::Empty(width, height);
    for (int r = 1; r <= height; ++r)
      for (int c = 1; c <= width; ++c)
        if (shape.rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] == '#')
          grid.At(r, c) = lexigrid::compose::kBlockCell;
    // The screen's own work around the key (the first frame, the frame of the
    // filled grid, leaving) is taken off: a session that opens the grid as
    // the fill left it and leaves.
    std::vector<double> screen, search, baseline;
    bool filled = true;
    for (int run = 0; run < 15; ++run) {
      host::ScriptedTerminal terminal;
      terminal.Extended(63).Key(27).Type("yy");
      lexigrid::compose::ComposeHost host{
          terminal,    files,   "", grid, lexigrid::compose::NewDraftDocument(width, height),
          words.get(), nullptr, {}};
      const auto start = Clock::now();
      try {
        lexigrid::compose::RunCompose(host);
      } catch (const host::ScriptExhausted&) {
      }
      screen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      host::ScriptedTerminal idle;
      idle.Key(27);
      lexigrid::compose::ComposeHost idleHost{
          idle,        files,   "", host.grid, lexigrid::compose::NewDraftDocument(width, height),
          words.get(), nullptr, {}};
      const auto idleStart = Clock::now();
      lexigrid::compose::RunCompose(idleHost);
      baseline.push_back(std::chrono::duration<double, std::milli>(Clock::now() - idleStart).count());
      filled = filled && std::count(host.grid.cells.begin(), host.grid.cells.end(), 0) == 0;

      lexigrid::compose::FillCalls calls;
      const auto bare = Clock::now();
      const lexigrid::compose::FillAnswer answer = words->Fill(grid, calls);
      search.push_back(std::chrono::duration<double, std::milli>(Clock::now() - bare).count());
      filled = filled && answer.filled;
    }
    std::printf("%-32s %s: F5 on the screen %.1f ms, the search alone %.1f ms%s\n", shape.name, list.c_str(),
                Median(screen) - Median(baseline), Median(search), filled ? "" : " (not filled)");
    // The same search: within a quarter of its time, the machine's noise allowed.
    const double ratio = (Median(screen) - Median(baseline)) / Median(search);
    const bool met = filled && ratio <= 1.25;
    std::printf("result\tF5 against the fill search, %s\t%.1f ms\t%.1f ms\t%.2f\t<= 1.25\t%s\n", shape.name,
                Median(screen) - Median(baseline), Median(search), ratio, met ? "yes" : "no");
    allMet = allMet && met;
  }
  return allMet ? 0 : 1;
}
