// Time from start to the first complete frame on the terminal: Lexigrid's banner
// against a `whiptail --msgbox` box of the same text, each started in a
// pseudo-terminal of 80 x 25 (xterm-256color, UTF-8) that this program reads as a
// terminal emulator would.  The clock starts just before the fork that execs the
// program and stops at the last byte of the first frame: both programs draw their
// screen and then wait for a key, so the frame is complete once the text it must
// show has arrived and the output has gone quiet.  The two run in turn, round
// after round, and the fastest runs are compared: a start takes a few
// milliseconds, which any other work on the machine easily doubles, so the
// fastest run is the one that shows what the program itself costs (the medians
// are printed too).  Goal: Lexigrid no slower than whiptail.  Lexigrid starts with a settings folder of its
// own that is empty, as on a first run. Usage: startup_bench [lexigrid] [runs] (default: the lexigrid beside
// this program, 100 runs).  Exit status 0 when the goal is met, 1 when it is missed, 2 when a program cannot
// be run (3 when whiptail is not installed). The last line is tab-separated for tools/bench: result, what,
// ours, theirs, ratio, goal, met.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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
};

struct Frame {
  double ms = 0;
  std::size_t bytes = 0;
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
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (pid < 0) {
    ::close(master);
    return std::nullopt;
  }

  std::string output;
  Clock::time_point last = start;
  bool shown = false, failed = false;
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
    if (!shown && output.find(program.marker) != std::string::npos) shown = true;
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  if (failed) return std::nullopt;
  return Frame{MsBetween(start, last), output.size()};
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
  double Median() const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
  double Fastest() const { return *std::min_element(ms.begin(), ms.end()); }
  double Slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string lexigrid =
      argc > 1 ? std::filesystem::absolute(argv[1]).string() : (self.parent_path() / "lexigrid").string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  if (::access(lexigrid.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "startup_bench: no lexigrid at %s\n", lexigrid.c_str());
    return 2;
  }
  const std::optional<std::string> whiptail = OnPath("whiptail");
  if (!whiptail) {
    std::fprintf(stderr, "startup_bench: whiptail is not installed (Debian: apt-get install whiptail)\n");
    return 3;
  }

  std::string folder = (std::filesystem::temp_directory_path() / "startup_bench.XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "startup_bench: cannot make a temporary folder\n");
    return 2;
  }

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name != "TERM" && name != "LANG" && name != "LC_ALL" && name != "LINES" && name != "COLUMNS" &&
        name != "NO_COLOR" && name != "XDG_CONFIG_HOME" && name != "TMUX")
      environment.emplace_back(entry);
  }
  environment.push_back("TERM=xterm-256color");
  environment.push_back("LC_ALL=C.UTF-8");
  environment.push_back("XDG_CONFIG_HOME=" + folder);

  const Program ours{"lexigrid (the banner)", {lexigrid}, "Press any key to proceed..."};
  const Program theirs{"whiptail --msgbox",
                       {*whiptail, "--title", "Lexigrid", "--msgbox",
                        "A crossword constructor for the PC   V3.0b", "10", "50"},
                       "<Ok>"};

  Times oursTimes, theirsTimes;
  bool ok = true;
  // One round first that is not counted, so that both start from a warm cache.
  for (int round = -1; round < runs && ok; ++round) {
    for (Times* times : {&oursTimes, &theirsTimes}) {
      const Program& program = times == &oursTimes ? ours : theirs;
      const std::optional<Frame> frame = FirstFrame(program, environment);
      if (!frame) {
        std::fprintf(stderr, "startup_bench: %s showed no first frame\n", program.what.c_str());
        ok = false;
        break;
      }
      if (round >= 0) {
        times->ms.push_back(frame->ms);
        times->bytes = frame->bytes;
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ok) return 2;

  for (const Times* times : {&oursTimes, &theirsTimes}) {
    const Program& program = times == &oursTimes ? ours : theirs;
    std::printf("%-24s %d runs: fastest %6.2f ms, median %6.2f ms, slowest %6.2f ms; first frame %zu bytes\n",
                program.what.c_str(), runs, times->Fastest(), times->Median(), times->Slowest(),
                times->bytes);
  }
  const double ratio = oursTimes.Fastest() / theirsTimes.Fastest();
  const bool met = ratio <= 1.0;
  std::printf("medians: %.2f ms against %.2f ms, ratio %.2f\n", oursTimes.Median(), theirsTimes.Median(),
              oursTimes.Median() / theirsTimes.Median());
  std::printf("result\tstart-up to the first frame (fastest of %d)\t%.2f ms\t%.2f ms\t%.2f\t<= 1.00\t%s\n",
              runs, oursTimes.Fastest(), theirsTimes.Fastest(), ratio, met ? "yes" : "no");
  return met ? 0 : 1;
}
