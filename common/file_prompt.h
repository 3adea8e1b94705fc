// Asking for a file name and testing the file before it is used.  PrepFile writes
// into whatever text window is current, at the cursor, line by line; it neither
// opens nor closes a window.  Mode letters, in either case: 'R' or 'L' read (load),
// 'W' or 'S' write (save).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/file_layer.h"

namespace host {

// The longest file name the programs keep.
inline constexpr std::size_t kMaxFileName = 63;
// The longest default extension, its dot included.
inline constexpr std::size_t kMaxExtension = 4;

// PrepFile's answers.
inline constexpr int kPrepOk = 0;
inline constexpr int kPrepNothingToDo = 1;
inline constexpr int kPrepAccessDenied = 2;
inline constexpr int kPrepNotFound = 3;

// Opens the file for reading and writing ('R') or tests that it could be created
// ('W', leaving an existing file untouched), then closes it again.  Returns the
// DOS error number, or 2 for any other mode letter without touching the disk.
// A reader that never writes the file may test it with `readMode` kReadOnly (or
// kReadExclusive), so that a read-only file passes.
int TestFile(FileSystem& files, std::string_view name, char mode, OpenMode readMode = OpenMode::kReadWrite);
// Opens the file by its whole name in `mode` and closes it again at once; the
// error of the open.  TestFile's R is this on the name cut to kMaxFileName.
int TestOpen(FileSystem& files, std::string_view name, OpenMode mode);

// Asks for a file name when `name` is empty, appends `defaultExtension` when the
// name has no dot anywhere, and tests the file.  `name` comes back as tested.
// Returns kPrepOk, kPrepNothingToDo (empty answer, invalid mode, an unlisted
// error), kPrepAccessDenied or kPrepNotFound; every failure but the silent ones
// writes one line indented by `indent` columns.  The prompt leaves `inputAttr` in
// force.
int PrepFile(Console& con, FileSystem& files, std::string& name, char mode, std::string_view defaultExtension,
             int indent, std::uint8_t inputAttr, std::uint8_t textAttr,
             OpenMode readMode = OpenMode::kReadWrite);

// Whether `name` names an existing regular file (a device or a FIFO is no file
// that a question about overwriting is for).
bool FileExists(FileSystem& files, std::string_view name);

// Whether the file passes TestFile; silent except for an invalid mode letter.
bool FileAvailable(Console& con, FileSystem& files, std::string_view name, char mode,
                   OpenMode readMode = OpenMode::kReadWrite);

// The bare file name of a path, upper-cased, at most `most` characters (12 by
// default): the path is cut to `cut` characters, then everything up to the last
// "\" or "/" and a drive's ":" is dropped.  "A:\PUZZLES\week1.xwd" gives
// "WEEK1.XWD".
std::string ShortName(std::string_view path, std::size_t most = 12, std::size_t cut = kMaxFileName);

}  // namespace host
