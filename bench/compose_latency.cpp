// How long the compose screen takes to answer a key, as a user sees it: the
// real program runs on a pseudo-terminal of 80 x 25 whose output feeds a
// terminal emulated by libvterm, and each key counts from the moment its bytes
// are written until the emulated screen shows the frame the same key gives on
// the scripted back end.  A session of 1,000 keys (letters, Backspace, Delete,
// ".", arrows and Tab) on a 23 x 23 grid with the word list of wamerican-huge,
// suggestions included.  Prints the median and the 99th percentile and the
// bytes the program sent for each kind of key; the goal is at most 16 ms (one
// frame at 60 Hz) for both figures.
//
//   compose_latency [LIST]   (default /usr/share/dict/american-english-huge)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/posix_file_system.h"
#include "common/scripted_terminal.h"
#include "crossword/compose/compose_screen.h"
#include "crossword/compose/draft_document.h"
#include "crossword/compose/filler_words.h"

namespace {

using lexigrid::compose::DraftGrid;
using Clock = std::chrono::steady_clock;

struct Key {
  std::string name;   // for the table
  std::string bytes;  // what a terminal sends
  host::BiosKey bios;
};

std::vector<Key> Session(std::size_t count) {
  std::mt19937 random(20);
  std::vector<Key> keys;
  const Key arrows[] = {{"arrow", "\x1bOA", {0, 72}},
                        {"arrow", "\x1bOB", {0, 80}},
                        {"arrow", "\x1bOC", {0, 77}},
                        {"arrow", "\x1bOD", {0, 75}}};
  while (keys.size() < count) {
    const auto pick = random() % 100;
    if (pick < 40) {
      const char letter = static_cast<char>('a' + random() % 26);
      keys.push_back({"letter", std::string(1, letter), {static_cast<std::uint8_t>(letter), 0}});
    } else if (pick < 50) {
      keys.push_back({"Backspace", "\x7f", {8, 14}});
    } else if (pick < 55) {
      keys.push_back({"Delete", "\x1b[3~", {0, 83}});
    } else if (pick < 58) {
      keys.push_back({".", ".", {'.', 52}});
    } else if (pick < 90) {
      keys.push_back(arrows[random() % 4]);
    } else {
      keys.push_back({"Tab", "\t", {9, 15}});
    }
  }
  return keys;
}

// A 23 x 23 shape: about one cell in six a block, half-turn symmetric.
DraftGrid Shape() {
  DraftGrid g = DraftGrid::Empty(23, 23);
  std::mt19937 random(5);
  for (int r = 1; r <= 23; ++r)
    for (int c = 1; c <= 23; ++c)
      if (random() % 6 == 0) {
        g.At(r, c) = lexigrid::compose::kBlockCell;
        g.At(24 - r, 24 - c) = lexigrid::compose::kBlockCell;
      }
  return g;
}

bool SameScreen(VTermScreen* screen, VTermState* state, const host::ScreenBuffer& want) {
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      const std::uint32_t got = cell.chars[0] == 0 ? ' ' : cell.chars[0];
      const std::uint8_t ch = want.At(col, row).ch;
      const char32_t expected = ch == 0 ? U' ' : host::Cp437ToUnicode(ch);
      if (got != expected) return false;
    }
  VTermPos cursor;
  vterm_state_get_cursorpos(state, &cursor);
  return cursor.row == want.cursorRow && cursor.col == want.cursorColumn;
}

// The cells the current entry's highlight covers.
std::vector<bool> Highlight(const host::ScreenBuffer& frame) {
  std::vector<bool> on;
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= 46; ++col) on.push_back((frame.At(col, row).attr & 0xF0) == 0x10);
  return on;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string list = argc > 1 ? argv[1] : "/usr/share/dict/american-english-huge";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("compose-latency-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);

  const DraftGrid shape = Shape();
  lexigrid::compose::DraftDocument doc = lexigrid::compose::NewDraftDocument(23, 23);
  const std::string text = lexigrid::compose::WriteIpuzDraft(shape, doc);
  std::FILE* file = std::fopen("bench.ipuz", "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  DraftGrid grid;
  std::string reason;
  lexigrid::compose::ReadIpuzDraft(text, grid, doc, reason);

  // The frames the scripted back end shows for the session.
  const std::vector<Key> keys = Session(1000);
  std::unique_ptr<lexigrid::compose::FillerWords> words =
      lexigrid::compose::LoadComposeWords(lexigrid::ListOptions{list, std::nullopt}, stderr);
  if (!words) return 1;
  host::ScriptedTerminal scripted;
  for (const Key& k : keys) {
    if (k.bios.ch == 0)
      scripted.Extended(k.bios.scan);
    else
      scripted.Key(k.bios.ch);
  }
  host::PosixFileSystem files;
  lexigrid::compose::ComposeHost host{scripted, files, "bench.ipuz", grid, doc, words.get(), nullptr, {}};
  try {
    lexigrid::compose::RunCompose(host);
  } catch (const host::ScriptExhausted&) {
  }
  const std::vector<host::ScreenBuffer>& frames = scripted.Waits();
  if (frames.size() != keys.size() + 1) {
    std::fprintf(stderr, "the scripted run waited %zu times for %zu keys\n", frames.size(), keys.size());
    return 1;
  }

  // The program on a pseudo-terminal.
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
    execl(LEXIGRID_PROGRAM, "lexigrid", "compose", "--list", list.c_str(), "bench.ipuz", nullptr);
    _exit(127);
  }
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  VTermState* state = vterm_obtain_state(vt);
  vterm_screen_reset(screen, 1);

  auto pump = [&](const host::ScreenBuffer& want, long& bytes) {
    char buffer[65536];
    for (;;) {
      if (SameScreen(screen, state, want)) return true;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) return false;
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) return false;
      bytes += got;
      vterm_input_write(vt, buffer, static_cast<std::size_t>(got));
    }
  };
  long bytes = 0;
  if (!pump(frames[0], bytes)) {
    std::fprintf(stderr, "the first frame never showed\n");
    return 1;
  }
  std::vector<double> times;
  std::map<std::string, std::vector<double>> bytesBy, timesBy;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto start = Clock::now();
    if (write(master, keys[i].bytes.data(), keys[i].bytes.size()) < 0) return 1;
    bytes = 0;
    if (!pump(frames[i + 1], bytes)) {
      std::fprintf(stderr, "key %zu (%s): the screen never showed the expected frame\n", i,
                   keys[i].name.c_str());
      kill(child, SIGTERM);
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    bytesBy[keys[i].name].push_back(static_cast<double>(bytes));
    timesBy[keys[i].name].push_back(times.back());
    // A move that stays in the current entry, highlighted the same before and after.
    if (keys[i].name == "arrow" && Highlight(frames[i]) == Highlight(frames[i + 1]) &&
        (frames[i].cursorRow != frames[i + 1].cursorRow ||
         frames[i].cursorColumn != frames[i + 1].cursorColumn))
      bytesBy["arrow in entry"].push_back(static_cast<double>(bytes));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  vterm_free(vt);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);

  std::printf("compose screen, 23 x 23, %s, %zu keys: median %.2f ms, 99th percentile %.2f ms (goal 16 ms)\n",
              list.c_str(), keys.size(), Percentile(times, 0.5), Percentile(times, 0.99));
  for (const auto& [name, b] : bytesBy)
    std::printf("  %-14s %4zu keys: bytes sent median %.0f, most %.0f\n", name.c_str(), b.size(),
                Percentile(b, 0.5), *std::max_element(b.begin(), b.end()));
  for (const auto& [name, t] : timesBy)
    std::printf("  %-14s %4zu keys: median %.2f ms, 99th percentile %.2f ms\n", name.c_str(), t.size(),
                Percentile(t, 0.5), Percentile(t, 0.99));
  // The lines of tools/bench's table.
  const double median = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
  const std::vector<double>& inEntry = bytesBy["arrow in entry"];
  const double mostInEntry = inEntry.empty() ? 0 : *std::max_element(inEntry.begin(), inEntry.end());
  std::printf(
      "result\tcompose screen key to frame, median (23 x 23, huge list)\t%.2f ms\t-\t-\t<= 16 ms\t%s\n",
      median, median <= 16 ? "yes" : "no");
  std::printf("result\tcompose screen key to frame, 99th percentile\t%.2f ms\t-\t-\t<= 16 ms\t%s\n", p99,
              p99 <= 16 ? "yes" : "no");
  std::printf("result\tcompose screen move along the entry, most bytes\t%.0f B\t-\t-\t< 64 B\t%s\n",
              mostInEntry, mostInEntry < 64 ? "yes" : "no");
  if (median > 16 || p99 > 16 || mostInEntry >= 64) return 1;
  return 0;
}
