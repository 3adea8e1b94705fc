/*
 * Runs the POSIX file system against real files in a scratch directory and checks what its callers
 * see: DOS error numbers, DOS-style names matched to host entries, and replacements that touch the
 * target only on Commit. The fixture sets up the directory first and the file system second, and
 * its helpers write and read through the interface under test, while ScratchDir's own byte
 * functions look at the disk independently. Failures that are hard to provoke come from wrapping
 * or refusing file systems, or from a child process with a file size limit. Most replacement tests
 * take the same path: create, write, perhaps Commit, then compare the old bytes, the new bytes and
 * the folder listing.
 */
#include "common/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/support/fault_file_system.h"
#include "tests/support/refusing_file_system.h"
#include "tests/support/scratch_dir.h"

namespace host {
namespace {

using test_support::ScratchDir;

// Names in these tests are relative, because the scratch directory is also the current directory.
// Listing a directory after an operation is how the tests notice a leftover temporary file or a
// second entry that differs only in letter case.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  // What a directory holds, sorted; the scratch directory's own "home" is left out.
  static std::vector<std::string> Entries(const std::string& directory = ".") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      std::string name = entry.path().filename().string();
      if (name != "home") names.push_back(name);
    }
    // directory_iterator gives entries in no fixed order, so without the sort the comparisons with
    // literal lists would depend on the host. The sort is by byte, which puts upper case before
    // lower case.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void function.
  // A failed open is therefore recorded and gives an empty string, and the calling test goes on.
  std::string ReadAll(std::string_view name, OpenMode mode = OpenMode::kReadOnly) {
    std::unique_ptr<File> file;
    EXPECT_EQ(files.Open(name, mode, file), kDosOk) << name;
    if (!file) return {};
    std::string bytes;
    char buffer[7];  // small, so that a read loop is needed
    for (;;) {
      // Reset on each round, so that a Read which fails without setting the count ends the loop
      // instead of appending the last block again. A count of zero with kDosOk is the end of the
      // file.
      std::size_t got = 0;
      EXPECT_EQ(file->Read(buffer, sizeof buffer, got), kDosOk);
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    EXPECT_EQ(file->Close(), kDosOk);
    return bytes;
  }

  // Being void, this may use ASSERT, but a fatal failure leaves only this helper; the test that
  // called it continues. An existing file of that name is emptied first by Create.
  void CreateWith(std::string_view name, std::string_view bytes) {
    std::unique_ptr<File> file;
    ASSERT_EQ(files.Create(name, file), kDosOk) << name;
    ASSERT_EQ(file->Write(bytes.data(), bytes.size()), kDosOk);
    ASSERT_EQ(file->Close(), kDosOk);
  }

  ScratchDir dir;  // first: it sets HOME before the file system reads it
  // Members are destroyed in reverse order, so the file system goes away before the scratch
  // directory it works in.
  PosixFileSystem files;
};

TEST(DosErrorFromErrno, MapsHostErrorsOntoTheNumbersTheProgramsTest) {
  // Several host errors share one DOS number, so the mapping cannot be undone. EWOULDBLOCK is what
  // a lock attempt gives when another holder has the file, which is why a locked file reads as
  // access denied in the lock test below.
  const std::pair<int, int> cases[] = {
      {0, kDosOk},
      {ENOENT, kDosFileNotFound},
      {ENOTDIR, kDosPathNotFound},
      {ENAMETOOLONG, kDosPathNotFound},
      {ELOOP, kDosPathNotFound},
      {EACCES, kDosAccessDenied},
      {EPERM, kDosAccessDenied},
      {EROFS, kDosAccessDenied},
      {EISDIR, kDosAccessDenied},
      {ETXTBSY, kDosAccessDenied},
      {EWOULDBLOCK, kDosAccessDenied},
      {EIO, kDosDriveNotReady},
      {ENXIO, kDosDriveNotReady},
      {ENODEV, kDosDriveNotReady},
      {ENOMEDIUM, kDosDriveNotReady},
  };
  for (auto [hostError, dos] : cases) EXPECT_EQ(DosErrorFromErrno(hostError), dos) << hostError;

  // Errors without a DOS number stay above 255 and apart from one another.
  int full = DosErrorFromErrno(ENOSPC), big = DosErrorFromErrno(EFBIG), quota = DosErrorFromErrno(EDQUOT);
  EXPECT_GT(full, 255);
  EXPECT_GT(big, 255);
  EXPECT_GT(quota, 255);
  EXPECT_NE(full, big);
  // ENOSPC and EDQUOT must differ as numbers even though ErrorReason words both as "Disk full".
  EXPECT_NE(full, quota);
  EXPECT_NE(big, quota);
}

TEST(ErrorReason, NamesTheCommonFailuresInPlainAscii) {
  // The last case shows the fallback text for an error without wording of its own. EXDEV is 18 on
  // Linux and host errors without a DOS number are moved up by 256, so it reads 18 + 256 = 274.
  const std::pair<int, const char*> cases[] = {
      {kDosFileNotFound, "File not found"},
      {kDosPathNotFound, "Path not found"},
      {kDosAccessDenied, "Access denied"},
      {DosErrorFromErrno(ENOSPC), "Disk full"},
      {DosErrorFromErrno(EDQUOT), "Disk full"},
      {DosErrorFromErrno(EFBIG), "File too large"},
      {DosErrorFromErrno(EIO), "Drive not ready or I/O error"},
      {kDosDeviceError, "Device write fault"},
      {DosErrorFromErrno(EXDEV), "Error 274"},
  };
  for (auto [dos, reason] : cases) EXPECT_EQ(ErrorReason(dos), reason) << dos;
  // The range runs past 255 on purpose, to take in the moved-up host errors as well as the DOS
  // numbers. A byte above 127 fails the check whether char is signed or not: it is negative in one
  // case and too large in the other.
  for (int dos = 0; dos < 600; ++dos) {
    for (char c : ErrorReason(dos)) ASSERT_TRUE(c >= 32 && c < 127) << dos;
  }
}

TEST_F(PosixFileSystemTest, FailuresOnRealNamesGiveDosNumbers) {
  std::filesystem::create_directory("adir");
  ScratchDir::WriteBytes("plain.txt", "x");
  // A link to itself can never be resolved, so opening it gives ELOOP.
  std::filesystem::create_symlink("loop", "loop");
  // The cases reach the path error by different routes: a missing folder, a plain file used as a
  // folder, a component of 300 bytes where common file systems allow 255, and the endless link. A
  // directory in place of a file is access denied, also when matched in another letter case.
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {"nodir/new.txt", kDosPathNotFound},
      {"nodir\\deeper\\new.txt", kDosPathNotFound},
      {"plain.txt/new.txt", kDosPathNotFound},
      {std::string(300, 'n'), kDosPathNotFound},
      {"loop", kDosPathNotFound},
      {"adir", kDosAccessDenied},
      {"ADIR", kDosAccessDenied},
  };
  for (const auto& c : cases) {
    // Cut to 30 characters so that the 300-byte name does not flood the failure output.
    SCOPED_TRACE(c.name.substr(0, 30));
    std::unique_ptr<File> file;
    std::unique_ptr<ReplacementFile> replacement;
    for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kReadOnly, OpenMode::kReadExclusive}) {
      EXPECT_EQ(files.Open(c.name, mode, file), c.error);
      // A failed open must leave the pointer null, since callers such as ReadAll test it to decide
      // whether there is a file to read.
      EXPECT_EQ(file, nullptr);
    }
    EXPECT_EQ(files.Create(c.name, file), c.error);
    EXPECT_EQ(files.TestCreate(c.name), c.error);
    EXPECT_EQ(files.CreateReplacement(c.name, replacement), c.error);
    EXPECT_EQ(replacement, nullptr);
  }
  std::unique_ptr<File> file;
  // The host reports ENOENT both for a missing file and for a missing folder. Here the folder
  // exists, so the answer is file not found; "nodir/new.txt" above had to give path not found.
  for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kReadOnly, OpenMode::kReadExclusive})
    EXPECT_EQ(files.Open("missing.txt", mode, file), kDosFileNotFound);
  EXPECT_EQ(files.Open("", OpenMode::kReadOnly, file), kDosFileNotFound);
  // None of the failed creations, including TestCreate and CreateReplacement, may leave an entry
  // behind.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"adir", "loop", "plain.txt"}));
}

TEST_F(PosixFileSystemTest, FilesWriteReadAndCreateEmptiesAnOldOne) {
  // The visible text is 17 bytes, the three escapes make 20, and the length 21 takes in the
  // literal's closing zero too. Zero, 0x1A and 0xFF must all pass through unchanged: 0x1A does not
  // end the file as it would in DOS text mode. The 7-byte buffer of ReadAll needs three full
  // reads.
  CreateWith("data.bin", std::string("long old contents\0\x1A\xFF", 21));
  EXPECT_EQ(ReadAll("data.bin"), std::string("long old contents\0\x1A\xFF", 21));
  // Shorter than the old contents, so any bytes not cut off by Create would show up in the next
  // read.
  CreateWith("data.bin", "new");
  EXPECT_EQ(ReadAll("data.bin", OpenMode::kReadWrite), "new");

  std::unique_ptr<File> file;
  ASSERT_EQ(files.Open("data.bin", OpenMode::kReadOnly, file), kDosOk);
  EXPECT_NE(file->Write("x", 1), kDosOk);  // opened for reading only
  EXPECT_EQ(file->Close(), kDosOk);
  // Closing twice is allowed and succeeds again.
  EXPECT_EQ(file->Close(), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("data.bin"), "new");
}

TEST_F(PosixFileSystemTest, NamesMatchOneEntryIgnoringCaseComponentByComponent) {
  std::filesystem::create_directory("Week1");
  ScratchDir::WriteBytes("Week1/Puzzle.XWD", "old");
  EXPECT_EQ(ReadAll("week1/puzzle.xwd"), "old");
  EXPECT_EQ(ReadAll("WEEK1\\PUZZLE.xwd"), "old");

  // Overwriting takes the existing entry too, by every way of writing.
  CreateWith("WEEK1/puzzle.XWD", "created");
  EXPECT_EQ(ScratchDir::ReadBytes("Week1/Puzzle.XWD"), "created");
  std::unique_ptr<ReplacementFile> replacement;
  ASSERT_EQ(files.CreateReplacement("week1\\PUZZLE.XWD", replacement), kDosOk);
  ASSERT_EQ(replacement->Write("replaced", 8), kDosOk);
  ASSERT_EQ(replacement->Commit(), kDosOk);
  // The entry keeps its old spelling, although the replacement was asked for as "PUZZLE.XWD".
  // Renaming onto the typed name would have left two entries here.
  EXPECT_EQ(Entries("Week1"), std::vector<std::string>{"Puzzle.XWD"});
  EXPECT_EQ(ScratchDir::ReadBytes("Week1/Puzzle.XWD"), "replaced");

  // A new file is made as typed.
  CreateWith("week1/New.Txt", "n");
  EXPECT_EQ(Entries("Week1"), (std::vector<std::string>{"New.Txt", "Puzzle.XWD"}));
}

TEST_F(PosixFileSystemTest, ExistsAsTypedTakesNoOtherLetterCase) {
  std::filesystem::create_directory("Week1");
  ScratchDir::WriteBytes("Week1/Puzzle.XWD", "old");
  ScratchDir::WriteBytes(dir.Home() + "/top.txt", "1");
  // Backslashes and the leading "~" are still translated; only the letter case must agree, in the
  // folder part as well as in the last one.
  const std::pair<const char*, bool> cases[] = {
      {"Week1/Puzzle.XWD", true},  {"Week1\\Puzzle.XWD", true}, {"Week1", true},    {"~/top.txt", true},
      {"week1/Puzzle.XWD", false}, {"Week1/puzzle.xwd", false}, {"missing", false},
  };
  for (const auto& [name, exists] : cases) EXPECT_EQ(files.ExistsAsTyped(name), exists) << name;
}

TEST_F(PosixFileSystemTest, TwoEntriesDifferingOnlyInCaseMatchNeitherUnlessExact) {
  // This needs a host file system that tells letter case apart; otherwise the second write would
  // land in the first file.
  ScratchDir::WriteBytes("a.txt", "lower");
  ScratchDir::WriteBytes("A.TXT", "upper");
  EXPECT_EQ(ReadAll("a.txt"), "lower");
  EXPECT_EQ(ReadAll("A.TXT"), "upper");
  std::unique_ptr<File> file;
  // An exact match wins, but "a.Txt" fits both entries equally well and so is treated as missing
  // rather than picking one. In a folder component the same ambiguity gives path not found, as
  // "Dir/x" shows below.
  EXPECT_EQ(files.Open("a.Txt", OpenMode::kReadOnly, file), kDosFileNotFound);

  std::filesystem::create_directory("dir");
  std::filesystem::create_directory("DIR");
  EXPECT_EQ(files.Open("Dir/x", OpenMode::kReadOnly, file), kDosPathNotFound);
}

TEST_F(PosixFileSystemTest, HomeAndBackslashes) {
  std::filesystem::create_directory(dir.Home() + "/Notes");
  CreateWith("~/top.txt", "1");
  // "notes" finds the existing "Notes", so case matching goes on below the home directory.
  CreateWith("~\\notes\\inner.txt", "2");
  EXPECT_EQ(ScratchDir::ReadBytes(dir.Home() + "/top.txt"), "1");
  EXPECT_EQ(ScratchDir::ReadBytes(dir.Home() + "/Notes/inner.txt"), "2");

  // An absolute name written the DOS way.
  std::string dosName = dir.Path() + "/abs.txt";
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  CreateWith(dosName, "3");
  EXPECT_EQ(ScratchDir::ReadBytes("abs.txt"), "3");

  // "~" is the home directory only in front.
  std::filesystem::create_directory("a~");
  CreateWith("a~/b.txt", "4");
  EXPECT_EQ(ScratchDir::ReadBytes("a~/b.txt"), "4");
}

TEST_F(PosixFileSystemTest, Cp437NamesAreUtf8OnDisk) {
  // The literal is split because a hex escape takes in as many hex digits as follow: "\x81ber"
  // would swallow the b and the e. On disk the one byte 0x81 becomes the two bytes C3 BC.
  CreateWith(
      "\x81"
      "ber.txt",
      "ue");  // 0x81 is u with diaeresis
  EXPECT_EQ(Entries(), std::vector<std::string>{"\xC3\xBC"
                                                "ber.txt"});
  ScratchDir::WriteBytes("Gr\xC3\xBC\xC3\x9F.txt", "gruss");
  // The name is converted to UTF-8 and matched without regard to case: 0x81 becomes C3 BC, 0xE1
  // becomes C3 9F, and "GR" and "TXT" match "Gr" and "txt".
  EXPECT_EQ(ReadAll("GR\x81\xE1.TXT"), "gruss");  // 0xE1 is sharp s
}

TEST_F(PosixFileSystemTest, ExclusiveReadFailsWhileAnotherHoldsTheLock) {
  ScratchDir::WriteBytes("locked.txt", "text");
  // flock belongs to the open file description, not to the process, so this separate open
  // conflicts with the one made by the file system although both are in the same process.
  int holder = ::open("locked.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  std::unique_ptr<File> file;
  EXPECT_EQ(files.Open("LOCKED.TXT", OpenMode::kReadExclusive, file), kDosAccessDenied);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(ReadAll("locked.txt", OpenMode::kReadOnly), "text");  // the lock is advisory
  ASSERT_EQ(::flock(holder, LOCK_UN), 0);

  // Once free, the test takes the lock and gives it back at once.
  ASSERT_EQ(files.Open("locked.txt", OpenMode::kReadExclusive, file), kDosOk);
  // The file is still open here, so the lock must have been released explicitly and not by
  // closing. Had it been kept, LOCK_NB would make this call fail at once.
  EXPECT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  ::close(holder);
}

TEST_F(PosixFileSystemTest, TestCreateNeverAltersAnExistingFile) {
  ScratchDir::WriteBytes("keep.xwd", "precious bytes");
  ::chmod("keep.xwd", 0640);
  EXPECT_EQ(files.TestCreate("keep.xwd"), kDosOk);
  EXPECT_EQ(files.TestCreate("KEEP.XWD"), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("keep.xwd"), "precious bytes");
  // The mode 0640 is checked because deleting and recreating the file could restore the bytes but
  // lose the mode.
  EXPECT_EQ(std::filesystem::status("keep.xwd").permissions(), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_write |
                                                                   std::filesystem::perms::group_read);

  // A new name is tried and removed again.
  EXPECT_EQ(files.TestCreate("fresh.xwd"), kDosOk);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.xwd"});
}

TEST_F(PosixFileSystemTest, CommittedReplacementTakesTheTargetsPlaceAndMode) {
  ScratchDir::WriteBytes("puz.xwd", "old contents");
  ::chmod("puz.xwd", 0604);
  std::unique_ptr<ReplacementFile> file;
  ASSERT_EQ(files.CreateReplacement("puz.xwd", file), kDosOk);
  ASSERT_EQ(file->Write("new", 3), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), "old contents");  // nothing changes before Commit
  ASSERT_EQ(file->Commit(), kDosOk);
  EXPECT_EQ(file->Close(), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), "new");
  EXPECT_EQ(Entries(), std::vector<std::string>{"puz.xwd"});
  struct stat st;
  ASSERT_EQ(::stat("puz.xwd", &st), 0);
  // 0604 is not what a usual umask would give a new file, so finding it shows that the mode was
  // carried over from the target.
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  // A new target gets the usual mode of a new file.
  mode_t oldMask = ::umask(027);
  ASSERT_EQ(files.CreateReplacement("new.xwd", file), kDosOk);
  ASSERT_EQ(file->Commit(), kDosOk);
  ::umask(oldMask);
  ASSERT_EQ(::stat("new.xwd", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(PosixFileSystemTest, UnfinishedOrFailedReplacementLeavesTheTargetAlone) {
  const std::string old = "the old puzzle";
  ScratchDir::WriteBytes("puz.xwd", old);

  {  // dropped without Commit
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(files.CreateReplacement("puz.xwd", file), kDosOk);
    ASSERT_EQ(file->Write("half", 4), kDosOk);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"puz.xwd"});

  {  // closed instead of committed
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(files.CreateReplacement("puz.xwd", file), kDosOk);
    ASSERT_EQ(file->Write("half", 4), kDosOk);
    EXPECT_EQ(file->Close(), kDosOk);
    // Close without Commit gives the replacement up for good; a later Commit has to fail rather
    // than install the half-written bytes.
    EXPECT_NE(file->Commit(), kDosOk);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"puz.xwd"});

  {  // a write that fails part of the way
    test_support::FaultFileSystem faults(files);
    // Failures begin with the second write: "first" goes through and "second" gets the error.
    // Commit must then report that same error, so that a caller who checks only Commit still
    // learns of it.
    faults.FailFrom(test_support::FaultOp::kWrite, DosErrorFromErrno(ENOSPC), 2);
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(faults.CreateReplacement("puz.xwd", file), kDosOk);
    EXPECT_EQ(file->Write("first", 5), kDosOk);
    EXPECT_EQ(file->Write("second", 6), DosErrorFromErrno(ENOSPC));
    EXPECT_EQ(file->Commit(), DosErrorFromErrno(ENOSPC));
  }
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"puz.xwd"});
}

// A real full-size failure: the child process may write only 4096 bytes.  It
// reports through its exit status, since no test assertion may run there.
TEST_F(PosixFileSystemTest, ReplacementFailingAtTheFileSizeLimitKeepsTheOldFile) {
  std::string old(1000, 'o');
  old += "end";
  ScratchDir::WriteBytes("PUZ.XWD", old);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process when it writes past the limit. Ignored, the write fails
    // with EFBIG instead, which is the error to be tested.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    // The limit is set after the fork and binds only the child, so the parent can still write
    // freely. Each failing step has its own exit status, and _exit keeps the child from running on
    // into the test runner or the exit handlers it inherited.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    PosixFileSystem childFiles;
    std::unique_ptr<ReplacementFile> file;
    if (childFiles.CreateReplacement("puz.xwd", file) != kDosOk) ::_exit(11);
    std::string big(10000, 'n');
    // 10000 bytes cannot fit within 4096, so the temporary file fails during Write itself. The
    // in-place variant at the end of these tests meets the same limit only at Commit.
    if (file->Write(big.data(), big.size()) != DosErrorFromErrno(EFBIG)) ::_exit(12);
    if (file->Write("more", 4) == kDosOk) ::_exit(13);
    if (file->Commit() != DosErrorFromErrno(EFBIG)) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ScratchDir::ReadBytes("PUZ.XWD"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PUZ.XWD"});
}

// A folder that takes no new file (the temporary one) while the file in it can be
// written: the file is written over in place, and only by Commit.  A hard link to
// it sees the new bytes, as it would not after a rename.
TEST_F(PosixFileSystemTest, FolderRefusingTheTemporaryFileGetsTheFileWrittenInPlace) {
  ASSERT_EQ(::mkdir("ro", 0755), 0);
  test_support::RefusingFileSystem refusing;
  // The folder's own mode of 0755 would let its owner add files, so the refusal has to come from
  // this object.
  refusing.RefuseNewEntriesIn("ro", EACCES);
  // The lengths matter when writing over a file. Going from 39 bytes to 9 must cut off the tail,
  // growing must extend the file, and an empty replacement must leave it at size zero.
  const struct {
    const char* old;
    std::string bytes;  // written in two parts
  } cases[] = {
      {"the old puzzle, longer than the new one", "new bytes"},
      {"old", "new bytes, longer than the old ones"},
      {"same size", "SAME SIZE"},
      {"old", ""},
      {"", "into an empty file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old);
    // The link from the previous round has to go first, because link fails if the name exists. In
    // the first round there is nothing to remove and the result is ignored.
    std::remove("link.xwd");
    ScratchDir::WriteBytes("ro/puz.xwd", c.old);
    ASSERT_EQ(::chmod("ro/puz.xwd", 0604), 0);
    ASSERT_EQ(::link("ro/puz.xwd", "link.xwd"), 0);
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(refusing.CreateReplacement("RO\\PUZ.XWD", file), kDosOk);
    // For "new bytes" the parts are 4 and 5 bytes, which shows that the second write follows on
    // from the first. For the empty case both writes have length zero and must still succeed.
    const std::size_t half = c.bytes.size() / 2;
    ASSERT_EQ(file->Write(c.bytes.data(), half), kDosOk);
    ASSERT_EQ(file->Write(c.bytes.data() + half, c.bytes.size() - half), kDosOk);
    EXPECT_EQ(ScratchDir::ReadBytes("ro/puz.xwd"), c.old);  // nothing changes before Commit
    ASSERT_EQ(file->Commit(), kDosOk);
    // A second Commit after a successful one reports success again, and so does Close.
    EXPECT_EQ(file->Commit(), kDosOk);
    EXPECT_EQ(file->Close(), kDosOk);
    EXPECT_EQ(ScratchDir::ReadBytes("ro/puz.xwd"), c.bytes);
    EXPECT_EQ(ScratchDir::ReadBytes("link.xwd"), c.bytes);
    EXPECT_EQ(Entries("ro"), std::vector<std::string>{"puz.xwd"});
    struct stat st;
    ASSERT_EQ(::stat("ro/puz.xwd", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
  }

  // Where the folder takes the temporary file, a file of more than one name is
  // still written over in place, so that every name shows the new content; a
  // file of one name is replaced.
  std::remove("link.xwd");
  ScratchDir::WriteBytes("puz.xwd", "old");
  ASSERT_EQ(::link("puz.xwd", "link.xwd"), 0);
  std::unique_ptr<ReplacementFile> file;
  ASSERT_EQ(refusing.CreateReplacement("puz.xwd", file), kDosOk);
  ASSERT_EQ(file->Write("new", 3), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("link.xwd"), "old");  // nothing changes before Commit
  ASSERT_EQ(file->Commit(), kDosOk);
  EXPECT_EQ(ScratchDir::ReadBytes("puz.xwd"), "new");
  EXPECT_EQ(ScratchDir::ReadBytes("link.xwd"), "new");
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"link.xwd", "puz.xwd", "ro"}));
}

TEST_F(PosixFileSystemTest, FileWrittenInPlaceIsLeftAloneWithoutCommit) {
  ASSERT_EQ(::mkdir("ro", 0755), 0);
  test_support::RefusingFileSystem refusing;
  refusing.RefuseNewEntriesIn("ro", EACCES);
  const std::string old = "the old puzzle";
  ScratchDir::WriteBytes("ro/puz.xwd", old);
  {  // dropped without Commit
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(refusing.CreateReplacement("ro/puz.xwd", file), kDosOk);
    ASSERT_EQ(file->Write("half", 4), kDosOk);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("ro/puz.xwd"), old);
  {  // closed instead of committed
    std::unique_ptr<ReplacementFile> file;
    ASSERT_EQ(refusing.CreateReplacement("ro/puz.xwd", file), kDosOk);
    ASSERT_EQ(file->Write("half", 4), kDosOk);
    EXPECT_EQ(file->Close(), kDosOk);
    EXPECT_NE(file->Commit(), kDosOk);
    // After Close, writing is refused as well as committing, so no bytes can be gathered for a
    // replacement that was given up.
    EXPECT_NE(file->Write("more", 4), kDosOk);
  }
  EXPECT_EQ(ScratchDir::ReadBytes("ro/puz.xwd"), old);
  EXPECT_EQ(Entries("ro"), std::vector<std::string>{"puz.xwd"});
}

// Only a folder that refuses the temporary file for want of permission, over a
// file that can be written, gets the file written in place; everything else fails
// as before and touches nothing.
TEST_F(PosixFileSystemTest, NoWritingInPlaceWhereTheFileOrTheFailureForbidsIt) {
  ASSERT_EQ(::mkdir("ro", 0755), 0);
  // EROFS and EACCES share one DOS number, yet only EACCES may lead to writing in place. The
  // choice therefore has to be made on the host error, before it is mapped.
  const struct {
    const char* what;
    const char* name;
    int folderError;
    bool fileRefused;
    int expected;
  } cases[] = {
      {"a new file", "ro/new.xwd", EACCES, false, kDosAccessDenied},
      {"a file that refuses writing too", "ro/puz.xwd", EACCES, true, kDosAccessDenied},
      {"a read-only file system", "ro/puz.xwd", EROFS, false, kDosAccessDenied},
      {"a full disk", "ro/puz.xwd", ENOSPC, false, DosErrorFromErrno(ENOSPC)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir::WriteBytes("ro/puz.xwd", "old");
    // Made anew for each case, so that a refusal set for one does not carry over to the next.
    test_support::RefusingFileSystem refusing;
    refusing.RefuseNewEntriesIn("ro", c.folderError);
    if (c.fileRefused) refusing.RefuseWritingTo("ro/puz.xwd");
    std::unique_ptr<ReplacementFile> file;
    EXPECT_EQ(refusing.CreateReplacement(c.name, file), c.expected);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(ScratchDir::ReadBytes("ro/puz.xwd"), "old");
    EXPECT_EQ(Entries("ro"), std::vector<std::string>{"puz.xwd"});
  }
}

// In place, room for the new bytes is made before any old byte is overwritten: a
// file that cannot grow that far keeps its old contents.  The child process may
// write only 4096 bytes.
TEST_F(PosixFileSystemTest, FileWrittenInPlacePastTheFileSizeLimitKeepsItsOldBytes) {
  ASSERT_EQ(::mkdir("ro", 0755), 0);
  std::string old(1000, 'o');
  old += "end";
  ScratchDir::WriteBytes("ro/PUZ.XWD", old);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    test_support::RefusingFileSystem childFiles;
    childFiles.RefuseNewEntriesIn("ro", EACCES);
    std::unique_ptr<ReplacementFile> file;
    if (childFiles.CreateReplacement("ro/puz.xwd", file) != kDosOk) ::_exit(11);
    std::string big(10000, 'n');
    // Write succeeds here, unlike with a temporary file, because the target may not be touched
    // before Commit. The limit is met when Commit tries to grow the file from 1003 to 10000 bytes.
    if (file->Write(big.data(), big.size()) != kDosOk) ::_exit(12);
    if (file->Commit() != DosErrorFromErrno(EFBIG)) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // If Commit had simply started overwriting, up to 4096 new bytes would have fitted and the 1003
  // old ones would be gone.
  EXPECT_EQ(ScratchDir::ReadBytes("ro/PUZ.XWD"), old);
  EXPECT_EQ(Entries("ro"), std::vector<std::string>{"PUZ.XWD"});
}

}  // namespace
}  // namespace host
