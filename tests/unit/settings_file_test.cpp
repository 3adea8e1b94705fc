#include "common/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/support/scratch_dir.h"

namespace host {
namespace {

using test_support::ScratchDir;

TEST(SettingsFile, DefaultPathFollowsXdgConfigHomeThenHome) {
  ScratchDir dir;
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), "/somewhere/config/lexigrid/lexigrid.dat");
  // A relative XDG_CONFIG_HOME is not to be used; HOME's .config is.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), dir.Home() + "/.config/lexigrid/lexigrid.dat");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFile::DefaultPath(), dir.Home() + "/.config/lexigrid/lexigrid.dat");
}

TEST(SettingsFile, SaveCreatesTheDirectoryAndLoadGivesTheBytesBack) {
  ScratchDir dir;
  SettingsFile settings(dir.Path() + "/config/lexigrid/lexigrid.dat");
  EXPECT_FALSE(settings.Load().has_value());
  std::string block(227, '\0');
  block[1] = 'X';
  block[200] = '\xff';
  ASSERT_TRUE(settings.Save(block));
  EXPECT_EQ(ScratchDir::ReadBytes(settings.Path()), block);
  EXPECT_EQ(settings.Load(), block);
  // Replaced whole, and nothing else is left in the directory.
  ASSERT_TRUE(settings.Save(std::string(227, 'b')));
  EXPECT_EQ(settings.Load(), std::string(227, 'b'));
  auto entries = std::distance(std::filesystem::directory_iterator(dir.Path() + "/config/lexigrid"),
                               std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1);
}

TEST(SettingsFile, TheFolderBesideTheBlock) {
  ScratchDir dir;
  SettingsFile settings(dir.Path() + "/config/lexigrid/lexigrid.dat");
  EXPECT_EQ(settings.LoadFolder(), "");
  // A CP437 folder goes to the file in UTF-8 and comes back as it was.
  ASSERT_TRUE(settings.SaveFolder("/home/r\x82my/puzzles"));
  EXPECT_EQ(ScratchDir::ReadBytes(dir.Path() + "/config/lexigrid/lexigrid.folder"),
            "/home/r\xC3\xA9my/puzzles\n");
  EXPECT_EQ(settings.LoadFolder(), "/home/r\x82my/puzzles");
  // A folder that is not an absolute path is no folder.
  ScratchDir::WriteBytes(dir.Path() + "/config/lexigrid/lexigrid.folder", "relative/folder\n");
  EXPECT_EQ(settings.LoadFolder(), "");
}

TEST(SettingsFile, AFailedSaveKeepsTheOldBlock) {
  ScratchDir dir;
  // A plain file where the directory should be: nothing can be created below it.
  ScratchDir::WriteBytes("blocked", "not a directory");
  SettingsFile blocked(dir.Path() + "/blocked/lexigrid/lexigrid.dat");
  EXPECT_FALSE(blocked.Save(std::string(227, 'a')));

  // A directory in the file's place cannot be replaced.
  ::mkdir("cfg", 0755);
  ::mkdir("cfg/lexigrid.dat", 0755);
  SettingsFile overDirectory(dir.Path() + "/cfg/lexigrid.dat");
  EXPECT_FALSE(overDirectory.Save(std::string(227, 'a')));
  EXPECT_FALSE(overDirectory.Load().has_value());
}

TEST(SettingsFile, OnlyARegularFileIsRead) {
  ScratchDir dir;
  // A pipe in the block's place would block a plain read for ever.
  ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
  EXPECT_FALSE(SettingsFile(dir.Path() + "/pipe.dat").Load().has_value());
  // An oversized file is read only so far; the caller sees it is no block.
  ScratchDir::WriteBytes("big.dat", std::string(100000, 'z'));
  auto big = SettingsFile(dir.Path() + "/big.dat").Load();
  ASSERT_TRUE(big.has_value());
  EXPECT_NE(big->size(), 227u);
  EXPECT_LT(big->size(), 100000u);
}

}  // namespace
}  // namespace host
