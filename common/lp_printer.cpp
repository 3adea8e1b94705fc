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
#include <cstdio>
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

// Starts lp with its standard input on the pipe's read end, its standard output
// on /dev/null and its standard error on `stderrFd`.  It gets a clean signal state (nothing blocked, SIGPIPE
// at its default) and no descriptors beyond those three.  Returns the process id,
// or -1 when lp could not be started.
pid_t SpawnLp(char* const argv[], int stdinFd, int stderrFd, bool& missing) {
  missing = false;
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
               posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO) == 0 &&
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
               posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
#endif
               posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
               posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes, &pipeOnly) == 0;
  pid_t pid = -1;
  if (ready) {
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    if (failed != 0) pid = -1;
    missing = failed == ENOENT;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return ready ? pid : -1;
}

// What lp writes to its standard error, kept up to a few kilobytes, read as it
// comes so that lp never waits on a full pipe.
class Complaint {
 public:
  explicit Complaint(int readEnd) : fd_(readEnd) {}
  ~Complaint() {
    if (fd_ >= 0) ::close(fd_);
  }
  Complaint(const Complaint&) = delete;
  Complaint& operator=(const Complaint&) = delete;
  void Drain() {
    if (fd_ < 0) return;
    char buffer[1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      if (text_.size() < 4096) text_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // The first line that says anything, as CP437, without control characters
  // or a last full stop, cut to 200 characters.
  std::string FirstLine() {
    Drain();
    std::size_t at = 0;
    while (at < text_.size()) {
      std::size_t end = text_.find('\n', at);
      if (end == std::string::npos) end = text_.size();
      std::string line;
      for (char c : std::string_view(text_).substr(at, end - at))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line.push_back(c);
      while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) {
        line = Utf8ToCp437(line.substr(first));
        if (line.size() > 200) line.resize(200);
        return line;
      }
      at = end + 1;
    }
    return {};
  }

 private:
  int fd_;
  std::string text_;
};

// Waits for lp to end; true when it exited with status 0.  An lp that does not
// end is ended when the waiting is given up.
bool WaitSucceeded(pid_t pid, Waiting& waiting, Complaint& complaint) {
  int status = 0;
  for (;;) {
    complaint.Drain();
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
  LpJob(pid_t pid, int writeEnd, int stderrEnd, PrintKind kind, std::function<bool()> giveUp,
        std::shared_ptr<std::string> reason)
      : pid_(pid),
        kind_(kind),
        giveUp_(std::move(giveUp)),
        waiting_(giveUp_),
        complaint_(stderrEnd),
        reason_(std::move(reason)) {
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
      const bool succeeded = WaitSucceeded(pid_, waiting_, complaint_);
      result_ = !failed_ && succeeded ? kDosOk : kDosDeviceError;
      if (result_ != kDosOk) *reason_ = complaint_.FirstLine();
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
  Complaint complaint_;
  std::shared_ptr<std::string> reason_;
  std::string converted_;  // the UTF-8 form of the piece in hand
  std::size_t written_ = 0;
  bool grown_ = false;
  bool failed_ = false;
  bool finished_ = false;
  int result_ = kDosOk;
};

}  // namespace

std::unique_ptr<PrintJob> LpPrinter::Open(PrintKind kind, int& error) {
  return Start(kind, 0, error);
}

std::unique_ptr<PrintJob> LpPrinter::Start(PrintKind kind, std::size_t widest, int& error) {
  error = kDosDeviceError;
  reason_->clear();
  // Fixed words and numbers only: nothing a user typed ever becomes an argument.
  const TextPitch pitch = kind == PrintKind::kText ? PitchFor(widest) : TextPitch{};
  std::string cpi = "cpi=" + pitch.cpi, lpi = "lpi=" + pitch.lpi;
  char lp[] = "lp";
  char silent[] = "-s";
  char option[] = "-o";
  char option2[] = "-o";
  char raw[] = "raw";
  char* rawArgs[] = {lp, silent, option, raw, nullptr};
  char* textArgs[] = {lp, silent, nullptr};
  char* pitchArgs[] = {lp, silent, option, cpi.data(), option2, lpi.data(), nullptr};
  char* const* args = kind == PrintKind::kRaw ? rawArgs : pitch.cpi.empty() ? textArgs : pitchArgs;

  // Both ends are close-on-exec, so lp holds only the copy on its standard input,
  // and no other program started meanwhile keeps the pipe open.
  Pipe pipe, errors;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  pipe.readEnd = ends[0];
  pipe.writeEnd = ends[1];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  errors.readEnd = ends[0];
  errors.writeEnd = ends[1];
  // Read as it comes, never waited on.
  ::fcntl(errors.readEnd, F_SETFL, ::fcntl(errors.readEnd, F_GETFL) | O_NONBLOCK);

  bool missing = false;
  pid_t pid = SpawnLp(args, pipe.readEnd, errors.writeEnd, missing);
  if (pid < 0) {
    if (missing) *reason_ = "lp is not installed";
    return nullptr;
  }
  // Once lp holds the read end, it alone decides when the pipe breaks; once it
  // holds the other end of its standard error, its end shows when it is done.
  pipe.CloseRead();
  errors.CloseWrite();
  auto job = std::make_unique<LpJob>(pid, pipe.writeEnd, errors.readEnd, kind, giveUp_, reason_);
  pipe.writeEnd = -1;
  errors.readEnd = -1;
  error = kDosOk;
  return job;
}

int LpPrinter::Print(std::string_view bytes, PrintKind kind) {
  if (bytes.empty()) return kDosOk;
  int error = kDosOk;
  std::unique_ptr<PrintJob> job = Start(kind, kind == PrintKind::kText ? WidestLine(bytes) : 0, error);
  if (!job) return error;
  job->Write(bytes);
  return job->Finish();
}

std::size_t WidestLine(std::string_view bytes) {
  std::size_t widest = 0, width = 0;
  for (char c : bytes) {
    if (c == '\n' || c == '\r' || c == '\f') {
      widest = std::max(widest, width);
      width = 0;
    } else {
      ++width;
    }
  }
  return std::max(widest, width);
}

TextPitch PitchFor(std::size_t columns) {
  if (columns <= 80) return {};
  // The narrower of the two papers, A4, is 8.27 inches wide; with the text
  // filter's margins and a little to spare, 7.5 inches hold the line.  The
  // pitch is rounded up to a tenth, the line spacing keeps 6 lines to 10
  // characters.
  const std::size_t tenths = (columns * 100 + 74) / 75;
  const std::size_t lpiHundredths = tenths * 6;
  char cpi[32], lpi[32];
  std::snprintf(cpi, sizeof cpi, "%zu.%zu", tenths / 10, tenths % 10);
  std::snprintf(lpi, sizeof lpi, "%zu.%02zu", lpiHundredths / 100, lpiHundredths % 100);
  return {cpi, lpi};
}

}  // namespace host
