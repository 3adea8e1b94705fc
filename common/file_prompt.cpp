#include "common/file_prompt.h"

#include <memory>

#include "common/fatal.h"

namespace host {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 'R' for reading, 'W' for writing, 0 for a letter that is neither.
char NormalMode(char mode) {
  switch (UpperAscii(mode)) {
    case 'L':
    case 'R':
      return 'R';
    case 'S':
    case 'W':
      return 'W';
    default:
      return 0;
  }
}

// One blank right-aligned in `indent` columns: `indent` blanks, but one at least.
void WriteIndent(Console& con, int indent) {
  con.Write(" ", indent);
}

void WriteMessage(Console& con, int indent, std::string_view text) {
  WriteIndent(con, indent);
  con.WriteLine(text);
}

void CutTo(std::string& text, std::size_t length) {
  if (text.size() > length) text.resize(length);
}

}  // namespace

int TestFile(FileSystem& files, std::string_view name, char mode, OpenMode readMode) {
  std::string path(name.substr(0, kMaxFileName));
  switch (UpperAscii(mode)) {
    case 'R':
      return TestOpen(files, path, readMode);
    case 'W':
      // Unlike a create, the test leaves an existing file as it was; only the real
      // write empties it.
      return files.TestCreate(path);
    default:
      return kDosAccessDenied;
  }
}

int PrepFile(Console& con, FileSystem& files, std::string& name, char mode, std::string_view defaultExtension,
             int indent, std::uint8_t inputAttr, std::uint8_t textAttr, OpenMode readMode) {
  std::string_view extension = defaultExtension.substr(0, kMaxExtension);
  char normal = NormalMode(mode);
  if (normal == 0) {
    WriteMessage(con, indent, "Aborting, invalid mode code submitted.");
    return kPrepNothingToDo;
  }
  CutTo(name, kMaxFileName);

  if (name.empty()) {
    con.SetAttr(textAttr);
    WriteMessage(con, indent, "At the prompt enter a filespec, or <Enter> to abort.");
    if (!extension.empty()) {
      WriteIndent(con, indent);
      con.Write("Default file extension can be omitted > ");
      con.Write(extension);
      con.WriteLine(".");
    }
    con.EndLine();
    con.SetAttr(inputAttr);
    WriteIndent(con, indent);
    con.Write(normal == 'R' ? "Load (read) from file: " : "Save (write) to file: ");
    name = con.ReadLine();
    CutTo(name, kMaxFileName);
  }
  if (name.empty()) return kPrepNothingToDo;

  // A dot in the name after the last folder separator counts as an extension;
  // one in a folder ("./", "~/.local/") does not.
  if (name.find('.', name.find_last_of("/\\") + 1) == std::string::npos) {
    name += extension;
    CutTo(name, kMaxFileName);
  }

  switch (TestFile(files, name, normal, readMode)) {
    case kDosOk:
      return kPrepOk;
    case kDosAccessDenied:
      WriteMessage(con, indent, "Cannot access drive, path or file. Check and retry.");
      return kPrepAccessDenied;
    case kDosDriveNotReady:
      WriteMessage(con, indent, "Drive not ready. Check and retry.");
      return kPrepNotFound;
    case kDosNotAFile:
      // A FIFO, a socket, or a device where a file is read.
      WriteMessage(
          con, indent,
          normal == 'R' ? "File empty or of incorrect type." : "Not a file or a device. Choose another!");
      return kPrepNotFound;
    case kDosFileNotFound:
    case kDosPathNotFound:
    case 255:
      WriteMessage(con, indent, "Cannot access drive, path or file. Check and retry.");
      return kPrepNotFound;
    default:
      return kPrepNothingToDo;
  }
}

bool FileExists(FileSystem& files, std::string_view name) {
  return TestFile(files, name, 'R', OpenMode::kReadOnly) == kDosOk;
}

bool FileAvailable(Console& con, FileSystem& files, std::string_view name, char mode, OpenMode readMode) {
  char normal = NormalMode(mode);
  if (normal == 0) {
    con.WriteLine("PrepFile aborting, invalid mode code submitted.");
    return false;
  }
  return TestFile(files, name, normal, readMode) == kDosOk;
}

int TestOpen(FileSystem& files, std::string_view name, OpenMode mode) {
  std::unique_ptr<File> file;
  const int error = files.Open(name, mode, file);
  if (error == kDosOk) {
    // A file that opened but does not close is a fault nobody expects.
    if (int closeError = file->Close(); closeError != kDosOk) Fail(closeError);
  }
  return error;
}

std::string ShortName(std::string_view path, std::size_t most, std::size_t cut) {
  std::string name(path.substr(0, cut));
  if (std::size_t at = name.find_last_of('\\'); at != std::string::npos) name.erase(0, at + 1);
  if (std::size_t at = name.find_last_of('/'); at != std::string::npos) name.erase(0, at + 1);
  if (std::size_t at = name.find(':'); at != std::string::npos) name.erase(0, at + 1);
  for (char& c : name) c = UpperAscii(c);
  CutTo(name, most);
  return name;
}

}  // namespace host
