#include "pager/folium.h"

#include <optional>

#include "common/fatal.h"
#include "common/file_prompt.h"
#include "common/posix_file_system.h"

namespace folium {
namespace {

// The help screen, each line written in the two pieces it is made of.
constexpr std::string_view kHelpLines[][2] = {
    {"Folium displays screen-by-screen or prints unformatted text", " files."},
    {"When printing, Folium skips over paper perforations and", " optionally inserts"},
    {"page numbers. Folium is not printer dependent.", ""},
    {"", ""},
    {"Syntax: FOLIUM [[?] or [[filespec] [/n /d]]; where [] are ", "optional parameters:"},
    {"        \"?\" requests program info, \"filespec\" is the target ", "file and"},
    {"        \"/n (or /N)\" turns on page numbering.", ""},
    {"        \"/d (or /D)\" sends to 25-line monitor, not printer.", ""},
    {"", ""},
};

// The longest parameter the command line looks at, and the longest name shown.
constexpr std::size_t kParameterLength = 64;

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Whether something of that name is on the disk, whether or not it can be read.
bool NamesExistingEntry(host::FileSystem& files, std::string_view name) {
  std::unique_ptr<host::File> file;
  const int error = files.Open(name, host::OpenMode::kReadOnly, file);
  if (file) file->Close();
  return error != host::kDosFileNotFound && error != host::kDosPathNotFound;
}

enum class Parameter { kFileName, kHelp, kNumbers, kDisplay };

// What one parameter of the command line asks for.  A switch is known by its
// first two characters, in either case ("/NUMBERS" is /N).  On this host a name
// that begins with "/" is an absolute path: one that names an existing entry, or
// that has a second "/", is a file name and no switch.  A switch of its own
// spelling ("/d", "/N", "/?") is a file only when the root folder holds that
// very name, so that starting with a switch never lists the root folder.
Parameter Classify(host::FileSystem& files, std::string_view parameter) {
  const std::string upper = Upper(parameter.substr(0, kParameterLength));
  const bool knownSwitch = StartsWith(upper, "/N") || StartsWith(upper, "/D") || StartsWith(upper, "/?");
  if (StartsWith(parameter, "/") &&
      (parameter.find('/', 1) != std::string_view::npos ||
       (knownSwitch ? files.ExistsAsTyped(parameter) : NamesExistingEntry(files, parameter))))
    return Parameter::kFileName;
  if (StartsWith(upper, "?") || StartsWith(upper, "/?")) return Parameter::kHelp;
  // The spellings Linux users reach for.
  if (upper == "-H" || upper == "-?" || upper == "--HELP") return Parameter::kHelp;
  if (upper == "-N") return Parameter::kNumbers;
  if (upper == "-D") return Parameter::kDisplay;
  if (StartsWith(upper, "/N")) return Parameter::kNumbers;
  if (StartsWith(upper, "/D")) return Parameter::kDisplay;
  if (StartsWith(upper, "/")) return Parameter::kHelp;
  return Parameter::kFileName;
}

}  // namespace

void ShowTitleBar(FoliumRun& run) {
  host::Console* con = run.con;
  if (con == nullptr) return;
  con->SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows);
  con->SetAttr(kTitleAttr);
  con->ClearWindow();
  con->EndLine();
  con->Write("Folium (v1.0)", 50);
  con->EndLine();
  con->EndLine();
  // Everything else happens below the title bar.
  con->SelectWindow(1, con->CursorRow(), host::kScreenColumns, host::kScreenRows);
  con->SetAttr(kTextAttr);
  con->ClearWindow();
  con->EndLine();
}

void ShowHelp(FoliumRun& run) {
  host::Console* con = run.con;
  if (con == nullptr) {
    std::string text;
    for (const auto& pieces : kHelpLines) {
      text.append(pieces[0]);
      text.append(pieces[1]);
      text.push_back('\n');
    }
    run.host.output.Write(text);
    return;
  }
  ShowTitleBar(run);
  for (const auto& pieces : kHelpLines) {
    con->Write(pieces[0]);
    con->Write(pieces[1]);
    con->EndLine();
  }
  con->Write("Press any key to proceed...");
  con->ReadBiosKey();
}

bool ParseCommandLine(FoliumRun& run, const std::vector<std::string>& parameters) {
  if (parameters.empty()) {
    ShowHelp(run);
    return false;
  }
  // Every parameter is looked at, even after a help request, and the last file
  // name wins.
  bool goOn = true;
  for (const std::string& parameter : parameters) {
    switch (Classify(run.host.files, parameter)) {
      case Parameter::kHelp:
        ShowHelp(run);
        goOn = false;
        break;
      case Parameter::kNumbers:
        run.state.NumberPages = true;
        break;
      case Parameter::kDisplay:
        run.state.ToDisplay = true;
        break;
      case Parameter::kFileName:
        // Kept whole and as typed: the file is opened by the name given, however
        // long; only the screen shows it upper-cased and cut.
        run.state.FileSpec = parameter;
        break;
    }
  }
  return goOn;
}

bool CheckFile(FoliumRun& run, std::unique_ptr<host::File>& inFile) {
  const std::string& name = run.state.FileSpec;
  inFile.reset();
  // Read only, failing while another program holds the file locked.
  if (!name.empty() && host::TestOpen(run.host.files, name, host::OpenMode::kReadExclusive) == host::kDosOk &&
      run.host.files.Open(name, host::OpenMode::kReadOnly, inFile) == host::kDosOk)
    return true;
  inFile.reset();
  if (run.con != nullptr) run.con->WriteLine(kRefusal);
  std::string line(kRefusal);
  line.push_back('\n');
  run.host.errors.Write(line);
  return false;
}

void ReportFailure(FoliumRun& run, std::string_view line) {
  run.failed = true;
  std::string text(line);
  text.push_back('\n');
  // On a terminal the line is held back until the terminal is given back.
  run.host.errors.Write(text);
  if (run.con == nullptr) return;
  host::Console& con = *run.con;
  con.SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows);
  con.SetAttr(kTextAttr);
  if (con.CursorColumn() != 1) con.EndLine();
  con.WriteLine(line);
  con.Write("Press any key to proceed...");
  con.ReadBiosKey();
}

std::string ReadFailureLine(const FoliumRun& run, int error) {
  return "Cannot read " + ShortName(run.state.FileSpec) + " to its end: " + host::ErrorReason(error) + ".";
}

std::string ShortName(std::string_view path) {
  return host::ShortName(path, 15, kParameterLength);
}

int RunFolium(FoliumHost& services, const std::vector<std::string>& parameters) {
  std::optional<host::Console> console;
  if (services.terminal != nullptr) console.emplace(*services.terminal);
  FoliumRun run{services, console ? &*console : nullptr, FoliumState{}};

  int status = 0;
  ShowTitleBar(run);
  if (ParseCommandLine(run, parameters)) {
    std::unique_ptr<host::File> inFile;
    if (CheckFile(run, inFile)) {
      if (run.state.ToDisplay) {
        PageToScreen(run, *inFile);
      } else {
        PrintFile(run, *inFile);
      }
      inFile->Close();
    } else {
      status = 1;
    }
  }
  if (run.failed) status = 1;
  if (run.con != nullptr) {
    run.con->SelectWindow(1, 1, host::kScreenColumns, host::kScreenRows);
    run.con->SetAttr(kTextAttr);
    run.con->ClearWindow();
  }
  return status;
}

}  // namespace folium
