// The pieces every replacement of a file shares: the termination signals held
// off while a file is written over in place, and the temporary files of
// processes that are gone removed beside their target.

#include "common/replace_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace host {
namespace {

using test_support::ScratchDir;

// A SIGTERM that arrives while an in-place write runs is delivered only once
// the write is done: the file is the whole new content, and then the signal
// ends the process.
TEST(ReplaceFiles, AnInPlaceWriteIsNotCutOffByTheTerminationSignals) {
  ScratchDir scratch;
  ScratchDir::WriteBytes("p.xwd", std::string(1000, 'o'));
  const std::string content(1 << 20, 'n');
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open("p.xwd", O_WRONLY);
    int error = 0;
    {
      TerminationSignalsHeld held;
      std::raise(SIGTERM);  // waits for the holder to go
      error = WriteOverInPlace(fd, content.data(), content.size());
      ::close(fd);
    }
    _exit(error == 0 ? 3 : 4);  // not reached when the held signal is delivered
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(ScratchDir::ReadBytes("p.xwd"), content);
}

TEST(ReplaceFiles, TemporariesOfProcessesThatAreGoneAreRemoved) {
  ScratchDir scratch;
  // A process id that is surely gone: a child that has ended and been reaped.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string mine = std::to_string(::getpid());
  const std::string theirs = std::to_string(gone);
  for (const std::string& name :
       std::vector<std::string>{".p.xwd." + theirs + ".1.tmp", ".p.xwd." + mine + ".2.tmp", ".p.xwd.1.3.tmp",
                                ".q.xwd." + theirs + ".1.tmp", ".p.xwd." + theirs + ".tmp", "p.xwd"})
    ScratchDir::WriteBytes(name, "x");
  RemoveStaleTemporaries("p.xwd");
  // Its own, pid 1's (running), another target's and names of another form stay.
  EXPECT_FALSE(std::filesystem::exists(".p.xwd." + theirs + ".1.tmp"));
  for (const std::string& name :
       std::vector<std::string>{".p.xwd." + mine + ".2.tmp", ".p.xwd.1.3.tmp", ".q.xwd." + theirs + ".1.tmp",
                                ".p.xwd." + theirs + ".tmp"})
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  // A fresh temporary name carries this process's id.
  EXPECT_TRUE(TemporaryPathFor("dir/p.xwd").starts_with("dir/.p.xwd." + mine + "."));
}

}  // namespace
}  // namespace host
