#include "common/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/cp437.h"

extern char** environ;

namespace host {
namespace {

// The two ends of a pipe, closed when they go out of scope unless already closed.
struct Pipe {
  int readEnd = -1;
  int writeEnd = -1;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  // Closing the write end tells lp the job is complete.  A close that is
  // interrupted has still released the descriptor on Linux, so it is never retried.
  void CloseRead() {
    if (readEnd >= 0) ::close(readEnd);
    readEnd = -1;
  }
  void CloseWrite() {
    if (writeEnd >= 0) ::close(writeEnd);
    writeEnd = -1;
  }
};

// While it lives, SIGPIPE is blocked in this thread, so that a write to an lp that
// has gone away fails with EPIPE instead of ending the program.  Drain() takes back
// the SIGPIPE such a write left pending (but not one that was pending before), and
// the destructor restores the thread's old signal mask.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &oldMask_);
    sigset_t pending;
    sigemptyset(&pending);
    wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlock() { pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr); }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  void Drain() {
    if (wasPending_) return;
    const timespec noWait{};
    while (sigtimedwait(&pipeOnly_, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }

 private:
  sigset_t pipeOnly_;
  sigset_t oldMask_;
  bool wasPending_ = false;
};

// How long a spooler may keep a job waiting without taking any of it or ending,
// and how often the caller is asked meanwhile whether to give up.
constexpr int kPatienceSeconds = 20;
constexpr int kAskEveryMs = 40;

// Keeps count of how long a job has waited without progress, and asks the
// caller's patience.
class Waiting {
 public:
  explicit Waiting(const std::function<bool()>& giveUp) : giveUp_(giveUp) { Progress(); }
  void Progress() { clock_gettime(CLOCK_MONOTONIC, &since_); }
  // True when the job is to be given up; once it is, the caller is not asked
  // again.
  bool Exhausted() {
    if (!exhausted_ && giveUp_ && giveUp_()) exhausted_ = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - since_.tv_sec >= kPatienceSeconds) exhausted_ = true;
    return exhausted_;
  }

 private:
  const std::function<bool()>& giveUp_;
  timespec since_{};
  bool exhausted_ = false;
};

// Writes all the bytes to the (non-blocking) pipe; false when the pipe broke or
// failed on the way, or lp took none of it for too long.
bool WriteAll(int fd, std::string_view bytes, Waiting& waiting) {
  SigpipeBlock block;
  bool whole = true;
  while (!bytes.empty()) {
    std::size_t chunk = std::min<std::size_t>(bytes.size(), SSIZE_MAX);
    ssize_t written = ::write(fd, bytes.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, kAskEveryMs) == 0 && waiting.Exhausted()) {
          whole = false;
          break;
        }
        continue;
      }
      whole = false;
      break;
    }
    waiting.Progress();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!whole) block.Drain();
  return whole;
}

// Starts lp with its standard input on the pipe's read end and its standard output
// and error on /dev/null.  It gets a clean signal state (nothing blocked, SIGPIPE
// at its default) and no descriptors beyond those three.  Returns the process id,
// or -1 when lp could not be started.
pid_t SpawnLp(char* const argv[], int stdinFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  sigset_t none;
  sigemptyset(&none);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  bool ready = posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
               posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
#endif
               posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
               posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes, &pipeOnly) == 0;
  pid_t pid = -1;
  if (ready && posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return ready ? pid : -1;
}

// Waits for lp to end; true when it exited with status 0.  An lp that does not
// end is ended when the waiting is given up.
bool WaitSucceeded(pid_t pid, Waiting& waiting) {
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended != 0) return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (waiting.Exhausted()) break;
    ::poll(nullptr, 0, kAskEveryMs);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

// The bytes of a text job as the spooler takes them: ASCII as it is, the upper
// half of CP437 as UTF-8.  Text is mostly ASCII, so runs of it are copied whole.
void AppendText(std::string& out, std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t run = at;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + at, run - at);
    if (run == bytes.size()) break;
    AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(bytes[run])));
    at = run + 1;
  }
}

// Whether any byte has its top bit set, looked at a word at a time.
bool HasUpperHalf(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  std::uint64_t any = 0;
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
  }
  for (; left > 0; ++p, --left) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ULL) != 0;
}

// The pipe of a long job, and how much of the job lp must have taken first.
constexpr int kLongJobPipe = 1 << 20;
constexpr std::size_t kGrowPipeAfter = std::size_t{1} << 20;

// A job whose lp runs from Open to Finish, reading the pipe as the job is written.
class LpJob : public PrintJob {
 public:
  LpJob(pid_t pid, int writeEnd, PrintKind kind, std::function<bool()> giveUp)
      : pid_(pid), kind_(kind), giveUp_(std::move(giveUp)), waiting_(giveUp_) {
    pipe_.writeEnd = writeEnd;
    // Never blocked on a spooler that reads nothing: the writes wait in poll,
    // asking the caller's patience.
    ::fcntl(writeEnd, F_SETFL, ::fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  }
  ~LpJob() override { Finish(); }
  LpJob(const LpJob&) = delete;
  LpJob& operator=(const LpJob&) = delete;

  int Write(std::string_view bytes) override {
    if (failed_ || finished_) return kDosDeviceError;
    if (kind_ == PrintKind::kText && HasUpperHalf(bytes)) {
      converted_.clear();
      AppendText(converted_, bytes);
      bytes = converted_;
    }
    if (!WriteAll(pipe_.writeEnd, bytes, waiting_)) {
      failed_ = true;
      return kDosDeviceError;
    }
    written_ += bytes.size();
    // Once lp has shown that it reads, by taking the start of the job through
    // the pipe's usual 64 KiB, the pipe grows, so that a long job goes across in
    // fewer, larger steps.  Only an lp that stops reading in the last megabyte
    // of a job and still exits with success then goes unnoticed; where the host
    // allows no larger pipe, the usual one serves.
    if (!grown_ && written_ >= kGrowPipeAfter) {
      ::fcntl(pipe_.writeEnd, F_SETPIPE_SZ, kLongJobPipe);
      grown_ = true;
    }
    return kDosOk;
  }

  int Finish() override {
    if (!finished_) {
      finished_ = true;
      pipe_.CloseWrite();
      waiting_.Progress();
      const bool succeeded = WaitSucceeded(pid_, waiting_);
      result_ = !failed_ && succeeded ? kDosOk : kDosDeviceError;
      converted_ = std::string();
    }
    return result_;
  }

 private:
  Pipe pipe_;
  pid_t pid_;
  PrintKind kind_;
  std::function<bool()> giveUp_;
  Waiting waiting_;
  std::string converted_;  // the UTF-8 form of the piece in hand
  std::size_t written_ = 0;
  bool grown_ = false;
  bool failed_ = false;
  bool finished_ = false;
  int result_ = kDosOk;
};

}  // namespace

std::unique_ptr<PrintJob> LpPrinter::Open(PrintKind kind, int& error) {
  error = kDosDeviceError;
  // Fixed words only: nothing a user typed ever becomes an argument.
  char lp[] = "lp";
  char silent[] = "-s";
  char option[] = "-o";
  char raw[] = "raw";
  char* rawArgs[] = {lp, silent, option, raw, nullptr};
  char* textArgs[] = {lp, silent, nullptr};

  // Both ends are close-on-exec, so lp holds only the copy on its standard input,
  // and no other program started meanwhile keeps the pipe open.
  Pipe pipe;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  pipe.readEnd = ends[0];
  pipe.writeEnd = ends[1];

  pid_t pid = SpawnLp(kind == PrintKind::kRaw ? rawArgs : textArgs, pipe.readEnd);
  if (pid < 0) return nullptr;
  // Once lp holds the read end, it alone decides when the pipe breaks.
  pipe.CloseRead();
  auto job = std::make_unique<LpJob>(pid, pipe.writeEnd, kind, giveUp_);
  pipe.writeEnd = -1;
  error = kDosOk;
  return job;
}

int LpPrinter::Print(std::string_view bytes, PrintKind kind) {
  if (bytes.empty()) return kDosOk;
  int error = kDosOk;
  std::unique_ptr<PrintJob> job = Open(kind, error);
  if (!job) return error;
  job->Write(bytes);
  return job->Finish();
}

}  // namespace host
