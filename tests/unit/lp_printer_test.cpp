#include "common/lp_printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "common/cp437.h"
#include "tests/support/scratch_dir.h"

namespace host {
namespace {

using test_support::ScratchDir;

// A scratch directory whose bin/ comes first on PATH, so that a stand-in `lp`
// written there is the one the printer runs.  PATH is restored afterwards.
class LpStandIn {
 public:
  LpStandIn() : bin_(dir_.Path() + "/bin") {
    std::filesystem::create_directory(bin_);
    const char* path = std::getenv("PATH");
    if (path != nullptr) oldPath_ = path;
    ::setenv("PATH", (bin_ + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  ~LpStandIn() {
    if (oldPath_) {
      ::setenv("PATH", oldPath_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  LpStandIn(const LpStandIn&) = delete;
  LpStandIn& operator=(const LpStandIn&) = delete;

  // Writes bin/lp: it records its arguments (one a line) in "args" and the
  // descriptors it was started with in "fds" ("number target" a line, taken
  // before it opens anything itself, apart from the pipe of that very command);
  // then it runs `body` in the scratch directory.
  void Write(const std::string& body, mode_t mode = 0755) const {
    std::string script =
        "#!/bin/sh\n"
        "fds=$(find /proc/$$/fd -mindepth 1 -printf '%f %l\\n')\n"
        "cd '" +
        dir_.Path() +
        "' || exit 99\n"
        "printf '%s\\n' \"$@\" > args\n"
        "printf '%s\\n' \"$fds\" > fds\n" +
        body + "\n";
    ScratchDir::WriteBytes(Script(), script);
    ::chmod(Script().c_str(), mode);
  }

  // What the stand-in's descriptors led to, by number.
  std::map<int, std::string> Descriptors() const {
    std::map<int, std::string> targets;
    std::istringstream lines(Read("fds"));
    int number;
    std::string target;
    while (lines >> number && std::getline(lines >> std::ws, target)) targets[number] = target;
    return targets;
  }

  std::string Script() const { return bin_ + "/lp"; }
  std::string Read(const std::string& name) const { return ScratchDir::ReadBytes(dir_.Path() + "/" + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path() + "/" + name); }

 private:
  ScratchDir dir_;
  std::string bin_;
  std::optional<std::string> oldPath_;
};

int OpenDescriptors() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (const dirent* entry = ::readdir(dir))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(dir);
  return count;
}

bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// What every job must leave behind, whatever became of it: no child left to reap,
// no descriptor left open, and SIGPIPE neither blocked nor pending.
void ExpectCleanAfter(int descriptorsBefore) {
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
  EXPECT_FALSE(SigpipeBlocked());
  EXPECT_FALSE(SigpipePending());
}

std::string EveryByte(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(LpPrinter, JobsReachLpWholeWithTheirKindsArguments) {
  struct Case {
    const char* name;
    PrintKind kind;
    std::string bytes;
    std::string args;  // one a line
    std::string received;
  };
  const std::string megabyte = EveryByte(1 << 20);
  const Case cases[] = {
      {"raw printer commands stay as they are", PrintKind::kRaw,
       std::string("\x1B@\x1BG\xDB\xDB\xB0\r\n\x0C\x00\x7F\xFF", 14), "-s\n-o\nraw\n",
       std::string("\x1B@\x1BG\xDB\xDB\xB0\r\n\x0C\x00\x7F\xFF", 14)},
      {"a raw job larger than a pipe holds", PrintKind::kRaw, megabyte, "-s\n-o\nraw\n", megabyte},
      {"text turns the upper half into UTF-8", PrintKind::kText,
       "\xDB Stra\xE1"
       "e\r\n\x0C\x1B\t|\x7F",
       "-s\n",
       "\xE2\x96\x88 Stra\xC3\x9F"
       "e\r\n\x0C\x1B\t|\x7F"},
      {"text of box lines and a pound sign", PrintKind::kText,
       "\xC9\xCD\xBB \x9C"
       "5\r\n",
       "-s\n",
       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xC2\xA3"
       "5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    lp.Write("cat > job");
    // A descriptor the program holds open without close-on-exec must not reach lp.
    int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    int descriptors = OpenDescriptors();
    LpPrinter printer;
    EXPECT_EQ(printer.Print(c.bytes, c.kind), kDosOk);
    ExpectCleanAfter(descriptors);
    ::close(stray);
    EXPECT_EQ(lp.Read("args"), c.args);
    EXPECT_TRUE(lp.Read("job") == c.received) << "job of " << lp.Read("job").size() << " bytes";
    // lp's job number and complaints must not land on the screen: its
    // complaints go to a pipe of their own, which the printer reads for the
    // reason of a failure.  lp gets neither the job pipe's other end (it would
    // never see the end of the job) nor the program's stray descriptor.
    std::map<int, std::string> fds = lp.Descriptors();
    EXPECT_EQ(fds[0].rfind("pipe:", 0), 0u) << fds[0];
    EXPECT_EQ(fds[1], "/dev/null");
    EXPECT_EQ(fds[2].rfind("pipe:", 0), 0u) << fds[2];
    EXPECT_NE(fds[2], fds[0]);
    for (const auto& [number, target] : fds) {
      if (number <= 2) continue;
      EXPECT_NE(target, fds[0]) << number;
      EXPECT_NE(target, "/dev/null") << number;
    }
  }
}

TEST(LpPrinter, AnLpThatFailsOrStopsReadingIsADeviceError) {
  // SIGPIPE at its default would end this program if a write to a closed pipe
  // raised it, so surviving these cases is part of what they check.
  struct sigaction action {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &action), 0);
  ASSERT_EQ(action.sa_handler, SIG_DFL);

  struct Case {
    const char* name;
    std::optional<std::string> body;  // no lp on PATH at all when empty
    std::size_t size;
    mode_t mode = 0755;
  };
  const Case cases[] = {
      {"reads everything, then exits 1", "cat > /dev/null; exit 1", 100},
      {"exits 1 without reading", "exit 1", 100},
      {"exits 0 without reading a large job", "exit 0", 1 << 20},
      {"exits 1 without reading a large job", "exit 1", 1 << 20},
      {"reads the start, then exits 0", "head -c 10 > /dev/null; exit 0", 1 << 20},
      {"reads two megabytes of six, then exits 0", "head -c 2097152 > /dev/null; exit 0", 6 << 20},
      {"is killed after reading everything", "cat > /dev/null; kill -9 $$", 100},
      {"cannot be executed", "cat > /dev/null", 100, 0644},
      {"is not on PATH", std::nullopt, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    if (c.body) {
      lp.Write(*c.body, c.mode);
    } else {
      ::setenv("PATH", (lp.Script() + "-nowhere").c_str(), 1);
    }
    int descriptors = OpenDescriptors();
    LpPrinter printer;
    EXPECT_EQ(printer.Print(EveryByte(c.size), PrintKind::kRaw), kDosDeviceError);
    ExpectCleanAfter(descriptors);
  }
}

TEST(LpPrinter, AnLpThatKeepsTheJobWaitingIsGivenUpWhenTheCallerSaysSo) {
  // Waiting on such an lp, the device asks the caller's patience again and
  // again; once it runs out, lp is ended and the job fails.  A small job waits
  // for lp to end, a large one for lp to read.
  struct Case {
    const char* name;
    std::size_t size;
  } cases[] = {{"never ends", 100}, {"never reads", 4 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    lp.Write("exec sleep 600");
    int descriptors = OpenDescriptors();
    LpPrinter printer;
    int asked = 0;
    printer.SetPatience([&asked] { return ++asked >= 5; });
    EXPECT_EQ(printer.Print(EveryByte(c.size), PrintKind::kRaw), kDosDeviceError);
    EXPECT_EQ(asked, 5);
    ExpectCleanAfter(descriptors);
  }
}

TEST(LpPrinter, ABrokenPipeLeavesTheCallersSignalStateAsItWas) {
  struct Case {
    const char* name;
    bool blocked;  // SIGPIPE already blocked by the caller
    bool pending;  // and one already waiting
  };
  const Case cases[] = {
      {"not blocked", false, false},
      {"blocked, none pending", true, false},
      {"blocked with one pending", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    lp.Write("exit 0");
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t before;
    pthread_sigmask(c.blocked ? SIG_BLOCK : SIG_UNBLOCK, &pipeOnly, &before);
    if (c.pending) ::raise(SIGPIPE);

    LpPrinter printer;
    EXPECT_EQ(printer.Print(EveryByte(1 << 20), PrintKind::kText), kDosDeviceError);
    EXPECT_EQ(SigpipeBlocked(), c.blocked);
    // The printer's own SIGPIPE is gone; the caller's is still there.
    EXPECT_EQ(SigpipePending(), c.pending);

    const timespec noWait{};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
}

TEST(LpPrinter, AnEmptyJobSucceedsWithoutRunningLp) {
  LpStandIn lp;
  lp.Write("cat > job; exit 1");
  LpPrinter printer;
  EXPECT_EQ(printer.Print("", PrintKind::kRaw), kDosOk);
  EXPECT_EQ(printer.Print("", PrintKind::kText), kDosOk);
  EXPECT_FALSE(lp.Exists("args"));
}

// Polls for a file the stand-in makes; false after ten seconds.
bool AppearsSoon(const LpStandIn& lp, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!lp.Exists(name)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(LpPrinter, AJobReachesLpPieceByPieceAsItIsWritten) {
  LpStandIn lp;
  // lp takes the first six bytes alone, says so, then takes the rest.
  lp.Write("dd bs=1 count=6 of=first 2>/dev/null; : > got-first; cat > rest");
  int descriptors = OpenDescriptors();
  LpPrinter printer;
  int error = -1;
  std::unique_ptr<PrintJob> job = printer.Open(PrintKind::kText, error);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(error, kDosOk);
  EXPECT_EQ(job->Write("first "), kDosOk);
  // Nothing more is written until lp has the first piece: a job held back until
  // its end would never get there.
  EXPECT_TRUE(AppearsSoon(lp, "got-first"));
  EXPECT_EQ(lp.Read("first"), "first ");
  EXPECT_EQ(job->Write("Stra\xE1"
                       "e\r\n"),
            kDosOk);
  EXPECT_EQ(job->Write(""), kDosOk);
  EXPECT_EQ(job->Write("\x0C"), kDosOk);
  EXPECT_EQ(job->Finish(), kDosOk);
  EXPECT_EQ(job->Finish(), kDosOk);
  EXPECT_EQ(job->Write("late"), kDosDeviceError);
  EXPECT_EQ(lp.Read("rest"),
            "Stra\xC3\x9F"
            "e\r\n\x0C");
  EXPECT_EQ(lp.Read("args"), "-s\n");
  job.reset();
  ExpectCleanAfter(descriptors);
}

TEST(LpPrinter, ALongJobInPiecesOfAnySizeArrivesWhole) {
  for (PrintKind kind : {PrintKind::kRaw, PrintKind::kText}) {
    SCOPED_TRACE(kind == PrintKind::kRaw ? "raw" : "text");
    LpStandIn lp;
    lp.Write("cat > job");
    // Mostly ASCII, with the upper half here and there, as text is.
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < (std::size_t{3} << 20); ++i) {
      bytes += "line " + std::to_string(i) + " of the job";
      if (i % 7 == 0) bytes += static_cast<char>(0x80 + i % 128);
      bytes += "\r\n";
    }
    int descriptors = OpenDescriptors();
    LpPrinter printer;
    int error = -1;
    std::unique_ptr<PrintJob> job = printer.Open(kind, error);
    ASSERT_NE(job, nullptr);
    std::size_t at = 0;
    for (std::size_t piece = 1; at < bytes.size(); piece = piece * 3 % 100003 + 1) {
      const std::size_t size = std::min(piece, bytes.size() - at);
      ASSERT_EQ(job->Write(std::string_view(bytes).substr(at, size)), kDosOk);
      at += size;
    }
    EXPECT_EQ(job->Finish(), kDosOk);
    job.reset();
    ExpectCleanAfter(descriptors);
    const std::string expected = kind == PrintKind::kRaw ? bytes : Cp437ToUtf8Text(bytes);
    EXPECT_TRUE(lp.Read("job") == expected) << "job of " << lp.Read("job").size() << " bytes";
  }
}

TEST(LpPrinter, AJobThatCannotStartOrFailsOnTheWay) {
  enum Start { kNever, kEitherWay, kAlways };
  struct Case {
    const char* name;
    std::optional<std::string> body;  // no lp on PATH at all when empty
    Start start;
    mode_t mode = 0755;
  };
  const Case cases[] = {
      {"is not on PATH", std::nullopt, kNever},
      // Whether the spawn itself fails depends on how the C library searches PATH.
      {"cannot be executed", "cat > /dev/null", kEitherWay, 0644},
      {"exits 1 without reading", "exit 1", kAlways},
      {"exits 0 without reading", "exit 0", kAlways},
      {"reads everything, then exits 1", "cat > /dev/null; exit 1", kAlways},
      {"is killed after reading everything", "cat > /dev/null; kill -9 $$", kAlways},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    if (c.body) {
      lp.Write(*c.body, c.mode);
    } else {
      ::setenv("PATH", (lp.Script() + "-nowhere").c_str(), 1);
    }
    int descriptors = OpenDescriptors();
    LpPrinter printer;
    int error = -1;
    std::unique_ptr<PrintJob> job = printer.Open(PrintKind::kText, error);
    if (job == nullptr) {
      EXPECT_NE(c.start, kAlways);
      EXPECT_EQ(error, kDosDeviceError);
      ExpectCleanAfter(descriptors);
      continue;
    }
    EXPECT_NE(c.start, kNever);
    // Once a write has failed, every later one fails too and sends nothing.
    const std::string piece = EveryByte(1 << 16);
    bool failed = false;
    for (int i = 0; i < 32; ++i) {
      const int written = job->Write(piece);
      if (failed) {
        EXPECT_EQ(written, kDosDeviceError) << "piece " << i;
      }
      failed = failed || written != kDosOk;
    }
    EXPECT_EQ(job->Finish(), kDosDeviceError);
    EXPECT_EQ(job->Finish(), kDosDeviceError);
    job.reset();
    ExpectCleanAfter(descriptors);
  }
}

TEST(LpPrinter, AJobDroppedWithoutFinishIsStillEnded) {
  LpStandIn lp;
  lp.Write("cat > job");
  int descriptors = OpenDescriptors();
  {
    LpPrinter printer;
    int error = -1;
    std::unique_ptr<PrintJob> job = printer.Open(PrintKind::kRaw, error);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Write("part of it"), kDosOk);
  }
  // lp has been waited for, and had what was written.
  ExpectCleanAfter(descriptors);
  EXPECT_EQ(lp.Read("job"), "part of it");
}

TEST(MemoryPrinter, JobsWrittenPieceByPieceAreKeptOnceFinished) {
  MemoryPrinter printer;
  int error = -1;
  std::unique_ptr<PrintJob> job = printer.Open(PrintKind::kText, error);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(error, kDosOk);
  EXPECT_EQ(job->Write("one "), kDosOk);
  EXPECT_EQ(job->Write("two"), kDosOk);
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_EQ(job->Finish(), kDosOk);
  EXPECT_EQ(job->Finish(), kDosOk);
  EXPECT_EQ(job->Write("late"), kDosDeviceError);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].bytes, "one two");
  EXPECT_EQ(printer.jobs[0].kind, PrintKind::kText);

  // Whole jobs go in as before.
  EXPECT_EQ(printer.Print("raw", PrintKind::kRaw), kDosOk);
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_EQ(printer.jobs[1].bytes, "raw");

  // With failWith no job starts, and one already started fails at its end.
  std::unique_ptr<PrintJob> started = printer.Open(PrintKind::kRaw, error);
  ASSERT_NE(started, nullptr);
  printer.failWith = kDosDeviceError;
  EXPECT_EQ(printer.Open(PrintKind::kRaw, error), nullptr);
  EXPECT_EQ(error, kDosDeviceError);
  EXPECT_EQ(printer.Print("x", PrintKind::kRaw), kDosDeviceError);
  started->Write("y");
  EXPECT_EQ(started->Finish(), kDosDeviceError);
  EXPECT_EQ(printer.jobs.size(), 2u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(LpPrinter, AFailedJobTellsLpsOwnComplaint) {
  struct Case {
    const char* name;
    std::optional<std::string> body;  // no lp on PATH at all when empty
    int result;
    std::string reason;
  };
  const Case cases[] = {
      {"complains and fails",
       "cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; echo second >&2; exit 1",
       kDosDeviceError, "lp: Error - no default destination available"},
      {"complains after an empty line", "printf '\\n  lp: Unable to connect\\r\\n' >&2; exit 1",
       kDosDeviceError, "lp: Unable to connect"},
      {"complains in UTF-8", "printf 'lp: caf\\303\\251 \\342\\200\\223 gone\\n' >&2; exit 1",
       kDosDeviceError, "lp: caf\x82 ? gone"},
      {"fails without a word", "exit 1", kDosDeviceError, ""},
      {"is not installed", std::nullopt, kDosDeviceError, "lp is not installed"},
      {"grumbles but prints", "cat > /dev/null; echo 'a warning' >&2; exit 0", kDosOk, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LpStandIn lp;
    if (c.body) {
      lp.Write(*c.body);
    } else {
      ::setenv("PATH", (lp.Script() + "-nowhere").c_str(), 1);
    }
    LpPrinter printer;
    EXPECT_EQ(printer.Print("a job\r\n", PrintKind::kText), c.result);
    EXPECT_EQ(printer.FailureReason(), c.reason);
  }
}

TEST(LpPrinter, AWideTextJobAsksForAPitchThatFitsThePaper) {
  EXPECT_EQ(WidestLine("ab\r\ncdef\r\n\x0Cxyz"), 4u);
  EXPECT_EQ(WidestLine(std::string(98, '#') + "\r\n\x0C"), 98u);
  const struct {
    std::size_t columns;
    std::string cpi, lpi;
  } pitches[] = {{80, "", ""}, {81, "10.8", "6.48"}, {98, "13.1", "7.86"}, {160, "21.4", "12.84"}};
  for (const auto& p : pitches) {
    EXPECT_EQ(PitchFor(p.columns).cpi, p.cpi) << p.columns;
    EXPECT_EQ(PitchFor(p.columns).lpi, p.lpi) << p.columns;
  }
  // Only a text job handed over whole, and only one wider than 80 columns.
  const struct {
    std::string bytes;
    PrintKind kind;
    std::string args;
  } jobs[] = {
      {std::string(98, '#') + "\r\n", PrintKind::kText, "-s\n-o\ncpi=13.1\n-o\nlpi=7.86\n"},
      {std::string(80, '#') + "\r\n", PrintKind::kText, "-s\n"},
      {std::string(98, '#') + "\r\n", PrintKind::kRaw, "-s\n-o\nraw\n"},
  };
  for (const auto& j : jobs) {
    LpStandIn lp;
    lp.Write("cat > /dev/null");
    LpPrinter printer;
    ASSERT_EQ(printer.Print(j.bytes, j.kind), kDosOk);
    EXPECT_EQ(lp.Read("args"), j.args);
  }
}

}  // namespace
}  // namespace host
