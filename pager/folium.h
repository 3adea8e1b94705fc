// Folium: pages a text file on the screen, 23 lines at a time, or prints it,
// breaking the pages itself so that the printer skips the perforation, with page
// numbers if asked.  RunFolium is the whole program; the entry point gives it the
// real terminal, file system and printer, the tests scripted and in-memory ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/file_layer.h"
#include "common/printer_device.h"
#include "common/terminal.h"

namespace folium {

// A byte stream of the host: standard output or standard error.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// What one run is given.  Without a terminal Folium works as a filter: it prints
// without a screen, copies the text to `output` for /D, writes its help there and
// its complaints to `errors`.  On a terminal the refusal of a file goes to
// `errors` as well as to the screen, since the last clear screen takes it from
// there (the entry point holds it back until the terminal is given back).
struct FoliumHost {
  host::Terminal* terminal;  // nullptr: no terminal
  host::FileSystem& files;
  host::PrinterDevice& printer;
  ByteSink& output;
  ByteSink& errors;
};

// The state of one run, with the values it starts with.
struct FoliumState {
  int LineCount = 1;         // lines used on the current printed page
  int PageNo = 1;            // the number of the next page mark
  int PageLength = 61;       // the line count at which a printed page is ended
  bool NumberPages = false;  // /N: print page numbers
  bool ToDisplay = false;    // /D: show the file on the screen instead of printing it
  std::string FileSpec;      // the file to show or print, as typed
};

// Screen attributes.
inline constexpr std::uint8_t kTitleAttr = 0x4E;   // yellow on red, rows 1 to 3
inline constexpr std::uint8_t kTextAttr = 0x0E;    // yellow on black, below the title bar
inline constexpr std::uint8_t kPromptAttr = 0x31;  // blue on cyan, the pager's prompt on row 25

inline constexpr std::string_view kRefusal = "Filespec invalid or file inaccessible.";
inline constexpr std::string_view kPrinterUnreachable =
    "The printer cannot be reached: lp is missing or refused the job.";

// The context every routine of a run works in.  `con` is null without a terminal.
struct FoliumRun {
  FoliumHost& host;
  host::Console* con;
  FoliumState state;
  bool failed = false;  // the work failed (a read error, a printer that failed): exit status 1
};

// Tells a failure in one line: on standard error, and on the screen, where it
// waits for a key so that the last clear screen does not take it unread.
void ReportFailure(FoliumRun& run, std::string_view line);
// The line for a read error that cut the text short.
std::string ReadFailureLine(const FoliumRun& run, int error);

// Runs Folium on the parameters of its command line (CP437 strings).  Returns the
// exit status: 1 when the file was refused or the work failed (a read error, a
// printer that cannot be reached or fails), 0 otherwise.
int RunFolium(FoliumHost& services, const std::vector<std::string>& parameters);

void ShowTitleBar(FoliumRun& run);
void ShowHelp(FoliumRun& run);
// Takes the switches and the file name; false when the run is not to go on (the
// help was asked for, or a switch was not known).
bool ParseCommandLine(FoliumRun& run, const std::vector<std::string>& parameters);
// Tests the file (it must not be held locked by another program) and opens it for
// reading; false, with the refusal written, when it cannot be used.
bool CheckFile(FoliumRun& run, std::unique_ptr<host::File>& inFile);
void PageToScreen(FoliumRun& run, host::File& inFile);
void PrintFile(FoliumRun& run, host::File& inFile);

// The foot of a numbered page and its form feed, appended to `out`; PageNo goes
// up by one.
void PageMark(int& pageNo, std::string& out);
// The bare name of a path for the screen: cut to 64 characters, everything up to
// the last "\" or "/" and a drive's ":" dropped, upper-cased, at most 15
// characters.
std::string ShortName(std::string_view path);

}  // namespace folium
