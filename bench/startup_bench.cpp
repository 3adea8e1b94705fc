// Time from start to the first complete frame on the terminal, each program
// started in a pseudo-terminal of 80 x 25 (xterm-256color, UTF-8) that this
// program reads as a terminal emulator would.  The clock starts just before the
// fork that execs the program and stops at the last byte of the first frame:
// every program here draws its screen and then waits for a key, so the frame is
// complete once the text it must show has arrived and the output has gone
// quiet.  The programs run in turn, round after round, and the fastest runs are
// compared: a start takes a few milliseconds, which any other work on the
// machine easily doubles, so the fastest run is the one that shows what the
// program itself costs (the medians are printed too).  Goals:
// - Lexigrid's banner no slower than `whiptail --msgbox` of the same text, and
//   no slower than `less` on a small file;
// - `folium SMALL.TXT /d` no slower than `less SMALL.TXT`;
// - `lexigrid FILE` on a puzzle of 1,000,000 records (96 MB) no slower and no
//   larger (peak resident memory) than the quiet reload of the same file at a
//   start without one, within 5% for the noise of a run of this length.  The
//   named file is loaded before the banner, the last puzzle after it, so both
//   are timed to the main menu, a key given at the banner.
// Lexigrid starts with a settings folder of its own, empty as on a first run,
// or holding the settings that name the large file for the reload.
// Usage: startup_bench [lexigrid] [runs] (default: the lexigrid beside this
// program, 100 runs; the large file is loaded a tenth as often).  Folium is the
// one beside lexigrid.  Exit status 0 when every goal is met, 1 when one is
// missed, 2 when a program cannot be run (3 when whiptail or less is not
// installed).  The lines that start with "result" are tab-separated for
// tools/bench: result, what, ours, theirs, ratio, goal, met.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_file.h"
#include "crossword/puzzle/puzzle_state.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the output must stay quiet after the frame's text for the frame to be
// taken as complete, and how long a program may take to show it at all.
constexpr int kQuietMs = 60;
constexpr int kGiveUpMs = 10000;

struct Program {
  std::string what;
  std::vector<std::string> argv;
  // Text the first frame shows near its end, as the program writes it.
  std::string marker;
  std::vector<std::string> environment;  // added to the common one
  std::string folder;                    // the working folder; empty: this one's
  // When not empty: a frame that shows this text is answered with a key, and
  // the frame that counts is the one after it.
  std::string pressAt;
};

struct Frame {
  double ms = 0;
  std::size_t bytes = 0;
  long peakKiB = 0;
};

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Starts the program on a new pseudo-terminal and reads its output until the
// first frame is complete.  Nothing when it could not be started or never showed
// the frame.
std::optional<Frame> FirstFrame(const Program& program, const std::vector<std::string>& environment) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return std::nullopt;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ::close(master);
    return std::nullopt;
  }
  const std::string slave = ::ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master, TIOCSWINSZ, &size);

  std::vector<char*> argv, envp;
  for (const std::string& a : program.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  for (const std::string& e : program.environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A session of its own whose controlling terminal is the new one.
    ::setsid();
    const int fd = ::open(slave.c_str(), O_RDWR);
    if (fd < 0) ::_exit(126);
    ::ioctl(fd, TIOCSCTTY, 0);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    if (fd > 2) ::close(fd);
    if (!program.folder.empty() && ::chdir(program.folder.c_str()) != 0) ::_exit(125);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (pid < 0) {
    ::close(master);
    return std::nullopt;
  }

  std::string output;
  Clock::time_point last = start;
  bool shown = false, failed = false, pressed = false;
  std::size_t afterKey = 0;
  char buffer[65536];
  for (;;) {
    pollfd wait{master, POLLIN, 0};
    const int timeout =
        shown ? kQuietMs : std::max(1, kGiveUpMs - static_cast<int>(MsBetween(start, Clock::now())));
    const int ready = ::poll(&wait, 1, timeout);
    if (ready == 0) {
      failed = !shown;
      break;
    }
    if (ready < 0) continue;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) {
      // The program ended (or closed the terminal) before its frame was complete.
      failed = true;
      break;
    }
    last = Clock::now();
    output.append(buffer, static_cast<std::size_t>(got));
    if (!pressed && !program.pressAt.empty() && output.find(program.pressAt) != std::string::npos) {
      pressed = true;
      afterKey = output.size();
      if (::write(master, " ", 1) != 1) {
        failed = true;
        break;
      }
    }
    if (!shown && (program.pressAt.empty() || pressed) &&
        output.find(program.marker, afterKey) != std::string::npos)
      shown = true;
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ::close(master);
  if (failed) return std::nullopt;
  return Frame{MsBetween(start, last), output.size(), usage.ru_maxrss};
}

std::optional<std::string> OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

struct Times {
  std::vector<double> ms;
  std::size_t bytes = 0;
  long peakKiB = 0;
  double Median() const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
  double Fastest() const { return *std::min_element(ms.begin(), ms.end()); }
  double Slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

// A puzzle file of a header and `records - 1` move-list entries with clues.
bool WriteLargePuzzle(const std::string& path, std::size_t records) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<std::uint8_t> chunk;
  lexigrid::WordRec header;
  header.Kind = 'A';
  header.Len = 21;
  header.SetWord(" ");
  header.SetClue("LARGE");
  chunk.resize(lexigrid::kWordRecBytes);
  lexigrid::EncodeWordRec(header, 0, chunk.data());
  std::fwrite(chunk.data(), 1, chunk.size(), file);
  chunk.assign(4096 * lexigrid::kWordRecBytes, 0);
  std::size_t filled = 0;
  for (std::size_t i = 1; i < records; ++i) {
    lexigrid::WordRec rec;
    rec.Kind = 'M';
    rec.Col = static_cast<std::uint8_t>(i % 255 + 1);
    rec.Len = static_cast<std::uint8_t>(i % 22 + 2);
    rec.SetWord(std::string(rec.Len, static_cast<char>('A' + i % 26)));
    rec.SetClue(std::string(i % 64, static_cast<char>('a' + i % 26)));
    lexigrid::EncodeWordRec(rec, 0, chunk.data() + filled);
    filled += lexigrid::kWordRecBytes;
    if (filled == chunk.size()) {
      std::fwrite(chunk.data(), 1, filled, file);
      filled = 0;
    }
  }
  std::fwrite(chunk.data(), 1, filled, file);
  return std::fclose(file) == 0;
}

// Settings under `config` that have Lexigrid reload `fileName` at its start.
bool StoreReload(const std::string& config, const std::string& fileName) {
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string path = host::SettingsFile::DefaultPath();
  ::unsetenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  lexigrid::PuzzleState state;
  state.FileName = fileName;
  return host::SettingsFile(path).Save(lexigrid::EncodeStateBlock(state));
}

struct Comparison {
  const char* what;
  std::size_t ours, theirs;  // indexes of the programs
  double goal;
  bool memoryToo;  // the peak memory is held to the goal as well
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string lexigrid =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  const std::string folium = (std::filesystem::path(lexigrid).parent_path() / "folium").string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  // A load of 96 MB moves by tens of milliseconds from run to run with the
  // machine's memory traffic: a quarter as many runs as the start-ups, so
  // that the fastest of them is steadier.
  const int largeRuns = std::max(1, runs / 4);
  for (const std::string& program : {lexigrid, folium}) {
    if (::access(program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "startup_bench: no program at %s\n", program.c_str());
      return 2;
    }
  }
  const std::optional<std::string> whiptail = OnPath("whiptail");
  const std::optional<std::string> less = OnPath("less");
  if (!whiptail || !less) {
    std::fprintf(stderr, "startup_bench: %s is not installed (Debian: apt-get install %s)\n",
                 whiptail ? "less" : "whiptail", whiptail ? "less" : "whiptail");
    return 3;
  }

  std::string folder = (std::filesystem::temp_directory_path() / "startup_bench.XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "startup_bench: cannot make a temporary folder\n");
    return 2;
  }
  const std::string small = folder + "/SMALL.TXT";
  std::FILE* text = std::fopen(small.c_str(), "wb");
  if (text == nullptr) return 2;
  for (int line = 1; line <= 10; ++line) std::fprintf(text, "Line %d of a small text file.\r\n", line);
  std::fclose(text);
  const std::string large = "LARGE.XWD";
  if (!WriteLargePuzzle(folder + "/" + large, 1000000) || !StoreReload(folder + "/reload", large)) {
    std::fprintf(stderr, "startup_bench: cannot write the large puzzle or its settings\n");
    std::filesystem::remove_all(folder);
    return 2;
  }

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name != "TERM" && name != "LANG" && name != "LC_ALL" && name != "LINES" && name != "COLUMNS" &&
        name != "NO_COLOR" && name != "XDG_CONFIG_HOME" && name != "TMUX" && name != "LESS" &&
        name != "LESSOPEN" && name != "LESSCLOSE")
      environment.emplace_back(entry);
  }
  environment.push_back("TERM=xterm-256color");
  environment.push_back("LC_ALL=C.UTF-8");
  const std::string fresh = "XDG_CONFIG_HOME=" + folder + "/fresh";

  const std::vector<Program> programs = {
      {"lexigrid (the banner)", {lexigrid}, "Press any key to proceed...", {fresh}, "", ""},
      {"whiptail --msgbox",
       {*whiptail, "--title", "Lexigrid", "--msgbox", "A crossword constructor for the PC   V3.0b", "10",
        "50"},
       "<Ok>",
       {},
       "",
       ""},
      {"folium SMALL.TXT /d", {folium, small, "/d"}, "Press any key to proceed...", {}, "", ""},
      {"less SMALL.TXT", {*less, small}, "(END)", {}, "", ""},
      {"lexigrid LARGE.XWD", {lexigrid, large}, "quit.", {fresh}, folder, "Press any key to proceed..."},
      {"lexigrid, reloading LARGE.XWD",
       {lexigrid},
       "quit.",
       {"XDG_CONFIG_HOME=" + folder + "/reload"},
       folder,
       "Press any key to proceed..."},
  };
  const std::vector<Comparison> comparisons = {
      {"start-up to the first frame, Lexigrid against whiptail", 0, 1, 1.0, false},
      {"start-up to the first frame, Lexigrid against less", 0, 3, 1.0, false},
      {"start-up to the first frame, Folium against less", 2, 3, 1.0, false},
      {"lexigrid FILE of 96 MB against the quiet reload", 4, 5, 1.05, true},
  };

  std::vector<Times> times(programs.size());
  bool ok = true;
  // One round first that is not counted, so that every program starts from a
  // warm cache.
  for (int round = -1; round < runs && ok; ++round) {
    for (std::size_t i = 0; i < programs.size() && ok; ++i) {
      const bool largeFile = i >= 4;
      if (largeFile && round >= largeRuns) continue;
      const std::optional<Frame> frame = FirstFrame(programs[i], environment);
      if (!frame) {
        std::fprintf(stderr, "startup_bench: %s showed no first frame\n", programs[i].what.c_str());
        ok = false;
        break;
      }
      if (round >= 0) {
        times[i].ms.push_back(frame->ms);
        times[i].bytes = frame->bytes;
        times[i].peakKiB = std::max(times[i].peakKiB, frame->peakKiB);
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ok) return 2;

  for (std::size_t i = 0; i < programs.size(); ++i) {
    std::printf(
        "%-30s %3zu runs: fastest %7.2f ms, median %7.2f ms, slowest %7.2f ms; first frame %zu bytes; peak "
        "RSS "
        "%ld KiB\n",
        programs[i].what.c_str(), times[i].ms.size(), times[i].Fastest(), times[i].Median(),
        times[i].Slowest(), times[i].bytes, times[i].peakKiB);
  }
  bool allMet = true;
  for (const Comparison& c : comparisons) {
    const Times& ours = times[c.ours];
    const Times& theirs = times[c.theirs];
    const double ratio = ours.Fastest() / theirs.Fastest();
    const bool met = ratio <= c.goal;
    allMet = allMet && met;
    std::printf("result\t%s (fastest of %zu)\t%.2f ms\t%.2f ms\t%.2f\t<= %.2f\t%s\n", c.what, ours.ms.size(),
                ours.Fastest(), theirs.Fastest(), ratio, c.goal, met ? "yes" : "no");
    if (c.memoryToo) {
      const double memory = static_cast<double>(ours.peakKiB) / static_cast<double>(theirs.peakKiB);
      const bool memoryMet = memory <= c.goal;
      allMet = allMet && memoryMet;
      std::printf("result\t%s, peak memory\t%ld KiB\t%ld KiB\t%.2f\t<= %.2f\t%s\n", c.what, ours.peakKiB,
                  theirs.peakKiB, memory, c.goal, memoryMet ? "yes" : "no");
    }
  }
  return allMet ? 0 : 1;
}
