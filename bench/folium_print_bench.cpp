// Prints a 200 MB text file with Folium to a stand-in printer that only counts the
// bytes, side by side with `pr -l 63 -t` on the same file to the same stand-in,
// and reports both wall times and Folium's peak resident memory (for a tenth of
// the file too, to show that it does not grow with the file).  Folium prints
// twice in each round: without a terminal, and in a pseudo-terminal of 80 x 25
// whose output the benchmark reads and throws away, as a person printing from
// the screen has it (the screen shows a dot a line, and the keyboard is asked
// for Esc on the way).  Goals: Folium takes at most 0.3 times as long as pr,
// both ways, in memory that stays the same.
// Usage: folium_print_bench [path of folium] [megabytes] (default: the folium
// beside this program, 200).  Exit status 1 when a goal is missed.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A text of 80-column lines, every 17th longer and cut by Folium, with the
// upper half of CP437 here and there.
void MakeText(const std::string& path, std::size_t megabytes) {
  std::ofstream out(path, std::ios::binary);
  const std::string words = "Folium prints a text file with page breaks and page numbers, line after line. ";
  std::string piece;
  const std::size_t size = megabytes << 20;
  std::size_t written = 0;
  for (std::size_t line = 0; written < size; ++line) {
    const std::size_t length = line % 17 == 0 ? 120 : 80;
    std::string text;
    while (text.size() < length) text += words.substr((line * 7 + text.size()) % words.size());
    text.resize(length);
    if (line % 5 == 0) text[10] = static_cast<char>(0x80 + line % 128);
    piece += text;
    piece += "\r\n";
    if (piece.size() >= (std::size_t{1} << 20)) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      written += piece.size();
      piece.clear();
    }
  }
  out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  out.close();
  // On the disk before the clock runs, so that no write-back competes with the
  // runs.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

struct Timing {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
};

// Started as `folium_print_bench --run RESULT PROGRAM ARGS...`: runs the program
// and writes its wall time, peak resident memory and exit status to RESULT.  A
// process started by another takes that one's memory as the first peak it
// reports, so the program is started from this fresh, small one rather than
// from the benchmark that made a 200 MB file.  `--run-pty` in place of `--run`
// runs it in a pseudo-terminal of its own.
int RunAndReport(char** argv, bool inTerminal) {
  int master = -1;
  std::string slave;
  if (inTerminal) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 2;
    slave = ::ptsname(master);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (inTerminal) {
      ::setsid();
      const int fd = ::open(slave.c_str(), O_RDWR);
      if (fd < 0) ::_exit(126);
      ::ioctl(fd, TIOCSCTTY, 0);
      ::dup2(fd, 0);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      if (fd > 2) ::close(fd);
      ::close(master);
    }
    ::execvp(argv[1], argv + 1);
    ::_exit(127);
  }
  if (inTerminal) {
    // The screen's bytes are read as they come, until no one holds the
    // terminal any more.
    char buffer[65536];
    for (;;) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, 1000) < 0) continue;
      if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      if (::read(master, buffer, sizeof buffer) <= 0) break;
    }
    ::close(master);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return 2;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ofstream(argv[0]) << seconds << " " << usage.ru_maxrss << " " << code << "\n";
  return 0;
}

// Runs the program through RunAndReport with standard input and output on
// /dev/null and the environment given.
Timing Measure(const std::string& self, const std::string& result, const std::vector<std::string>& program,
               const std::vector<std::string>& environment, bool inTerminal = false) {
  std::vector<std::string> args = {self, inTerminal ? "--run-pty" : "--run", result};
  args.insert(args.end(), program.begin(), program.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Timing timing;
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::ifstream in(result);
      in >> timing.seconds >> timing.peakKiB >> timing.status;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return timing;
}

std::string ReadCount(const std::string& path) {
  std::ifstream in(path);
  std::string count;
  in >> count;
  return count.empty() ? "nothing" : count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--run") == 0) return RunAndReport(argv + 2, false);
  if (argc >= 4 && std::strcmp(argv[1], "--run-pty") == 0) return RunAndReport(argv + 2, true);
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string folium = argc > 1 ? std::string(argv[1]) : (self.parent_path() / "folium").string();
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
  if (!std::filesystem::exists(folium)) {
    std::fprintf(stderr, "no folium at %s\n", folium.c_str());
    return 2;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "folium-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 2;
  const std::string dir = pattern;
  std::filesystem::create_directory(dir + "/bin");
  // One stand-in for both, lp for Folium and the end of pr's pipeline, that only
  // counts the bytes.  Its peak memory is below Folium's, so the peak that comes
  // back for Folium and the lp it runs is Folium's own.
  const std::string lp = dir + "/bin/lp";
  std::ofstream(lp) << "#!/bin/sh\nexec wc -c >\"$COUNT_FILE\"\n";
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);

  const std::string selfPath = self.string();
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "PATH=", 5) != 0 && std::strncmp(*e, "COUNT_FILE=", 11) != 0 &&
        std::strncmp(*e, "TERM=", 5) != 0)
      environment.push_back(*e);
  environment.push_back("TERM=xterm-256color");
  const char* path = std::getenv("PATH");
  environment.push_back("PATH=" + dir + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"));
  auto withCount = [&](const std::string& file) {
    std::vector<std::string> e = environment;
    e.push_back("COUNT_FILE=" + dir + "/" + file);
    return e;
  };

  bool met = true;
  long smallPeak = 0;
  for (const std::size_t size : {std::max<std::size_t>(megabytes / 10, 1), megabytes}) {
    const std::string text = dir + "/text.txt";
    MakeText(text, size);
    std::vector<double> foliumTimes, terminalTimes, prTimes;
    long peak = 0;
    for (int round = 0; round < 5; ++round) {
      const std::string result = dir + "/result";
      const Timing f = Measure(selfPath, result, {folium, text}, withCount("folium.count"));
      const Timing t = Measure(selfPath, result, {folium, text}, withCount("terminal.count"), true);
      const Timing p = Measure(selfPath, result, {"/bin/sh", "-c", "pr -l 63 -t '" + text + "' | lp"},
                               withCount("pr.count"));
      if (f.status != 0 || t.status != 0 || p.status != 0) {
        std::fprintf(stderr, "a run failed: folium %d, in a terminal %d, pr %d\n", f.status, t.status,
                     p.status);
        std::filesystem::remove_all(dir);
        return 2;
      }
      foliumTimes.push_back(f.seconds);
      terminalTimes.push_back(t.seconds);
      prTimes.push_back(p.seconds);
      peak = std::max(peak, f.peakKiB);
    }
    const double foliumMedian = Median(foliumTimes), prMedian = Median(prTimes);
    const double terminalMedian = Median(terminalTimes);
    const double ratio = foliumMedian / prMedian;
    const double terminalRatio = terminalMedian / prMedian;
    std::printf(
        "%zu MB: folium %.3f s (best %.3f), pr -l 63 -t %.3f s (best %.3f), ratio %.2f; "
        "folium's peak RSS %ld KiB; bytes printed: folium %s, pr %s\n",
        size, foliumMedian, *std::min_element(foliumTimes.begin(), foliumTimes.end()), prMedian,
        *std::min_element(prTimes.begin(), prTimes.end()), ratio, peak,
        ReadCount(dir + "/folium.count").c_str(), ReadCount(dir + "/pr.count").c_str());
    std::printf("%zu MB in a terminal: folium %.3f s (best %.3f), ratio %.2f; bytes printed %s\n", size,
                terminalMedian, *std::min_element(terminalTimes.begin(), terminalTimes.end()), terminalRatio,
                ReadCount(dir + "/terminal.count").c_str());
    if (size == megabytes) {
      if (ratio > 0.3 || terminalRatio > 0.3) met = false;
      std::printf("result\tFolium printing %zu MB against pr -l 63 -t\t%.3f s\t%.3f s\t%.2f\t<= 0.30\t%s\n",
                  size, foliumMedian, prMedian, ratio, ratio <= 0.3 ? "yes" : "no");
      std::printf(
          "result\tFolium printing %zu MB in a terminal against pr -l 63 -t\t%.3f s\t%.3f s\t%.2f\t<= "
          "0.30\t%s\n",
          size, terminalMedian, prMedian, terminalRatio, terminalRatio <= 0.3 ? "yes" : "no");
      // Constant memory: the whole file would be 200 MB; allow a little more
      // than the small file took, for the allocator's ways.
      if (smallPeak > 0 && peak > smallPeak + smallPeak / 4) met = false;
    } else {
      smallPeak = peak;
    }
  }
  std::filesystem::remove_all(dir);
  std::printf("%s\n", met ? "goals met" : "goals missed");
  return met ? 0 : 1;
}
