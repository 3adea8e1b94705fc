// The quiet reload of the last puzzle at start-up, on its own: the file found by
// the stored name in the stored folder, and what a file that cannot be used
// leaves behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/posix_file_system.h"
#include "crossword/puzzle/load_save.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xwd_bytes.h"

namespace lexigrid {
namespace {

using host::test_support::ScratchDir;
using testing::XwdHeader;
using testing::XwdRecord;

std::string Puzzle(std::string_view title) {
  return XwdHeader(15, title) + XwdRecord('A', 1, 1, 3, "CAT", "Pet") +
         XwdRecord('D', 1, 1, 3, "COW", "Cattle");
}

TEST(ReloadLastPuzzle, FindsTheFileInItsFolderOrClearsTheNameAndTitle) {
  struct Case {
    const char* what;
    const char* fileName;  // the stored name
    bool inFolder;         // the stored folder is "puzzles", not the working one
    bool loaded;
  };
  const Case cases[] = {
      {"a name in the working folder", "week.xwd", false, true},
      {"a name in the stored folder", "week.xwd", true, true},
      {"an absolute name, whatever the folder", "", true, true},
      {"a file that is not there", "gone.xwd", false, false},
      {"a file that holds no puzzle", "junk.xwd", false, false},
      {"a name that is a folder", "puzzles", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::filesystem::create_directory("puzzles");
    ScratchDir::WriteBytes("week.xwd", Puzzle("HERE"));
    ScratchDir::WriteBytes("puzzles/week.xwd", Puzzle("THERE"));
    ScratchDir::WriteBytes("junk.xwd", "not a puzzle at all");
    host::PosixFileSystem files;

    PuzzleState state;
    state.Title = "LAST TITLE";
    state.FileName = *c.fileName != '\0' ? c.fileName : dir.Path() + "/week.xwd";
    const std::string folder = c.inFolder ? dir.Path() + "/puzzles" : std::string();
    ReloadLastPuzzle(files, state, folder);

    if (c.loaded) {
      const bool there = c.inFolder && *c.fileName != '\0';
      EXPECT_EQ(state.Title, there ? "THERE" : "HERE");
      EXPECT_EQ(state.Size, 15);
      ASSERT_NE(state.AcrossList.Find(1, 1), nullptr);
      EXPECT_EQ(state.AcrossList.Find(1, 1)->WordText(), "CAT");
      EXPECT_EQ(state.DownList.Count(), 1u);
      EXPECT_FALSE(state.FileName.empty());
      EXPECT_FALSE(state.Modified);
    } else {
      EXPECT_EQ(state.FileName, "");
      EXPECT_EQ(state.Title, "");
      EXPECT_TRUE(state.AcrossList.Empty());
    }
  }
}

}  // namespace
}  // namespace lexigrid
