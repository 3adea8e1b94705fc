// Printing: the file goes to the printer line by line as plain text, broken into
// pages by Folium itself.  Every page begins with an empty line and ends with a
// form feed, which takes the paper across the perforation; with /N the foot of
// every page carries its number.  Esc stops the printing; the keyboard is asked
// before the first line and then every few hundred lines, which at the speed
// lines go to the printer is far more often than a person could notice, where
// asking at every line would cost more than the printing itself.
#include <memory>

#include "common/cp437.h"
#include "common/text_lines.h"
#include "pager/folium.h"

namespace folium {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr char kFormFeed = 12;
// Lines printed between two looks at the keyboard.
constexpr int kLinesPerKeyLook = 256;
// What is printed goes on to the printer in pieces of about this size; the order
// of the bytes is all that matters to it.
constexpr std::size_t kPiece = std::size_t{1} << 18;

// One line that says so, in place of dots for lines that go nowhere.  On the
// screen it waits for a key, so that the last clear screen does not take it
// before it is read; it goes to standard error as well.
void ReportPrinterFailure(FoliumRun& run) {
  run.failed = true;
  // It stays on standard error too (on a terminal once the terminal is given
  // back), with the exit status.
  // The spooler's own complaint, when it gave one, says why.
  const std::string reason = run.host.printer.FailureReason();
  const std::string text =
      reason.empty() ? std::string(kPrinterUnreachable) : "The printer cannot be reached: " + reason + ".";
  run.host.errors.Write(host::Cp437ToUtf8Text(text) + "\n");
  if (run.con == nullptr) return;
  host::Console& con = *run.con;
  if (con.CursorColumn() != 1) con.EndLine();
  con.WriteLine(text);
  con.Write("Press any key to proceed...");
  con.ReadBiosKey();
}

// The lines printed and not yet passed on, and the job they go to.
class Printout {
 public:
  explicit Printout(host::PrintJob& job) : job_(job) { bytes.reserve(kPiece + 4 * host::kLineLength); }

  void Line(std::string_view text) {
    bytes.append(text);
    bytes.append("\r\n");
  }
  // Passes the bytes on once they make a piece, or all of them; false once the
  // printer has failed.
  bool Pass(bool all) {
    if (!all && bytes.size() < kPiece) return true;
    if (!bytes.empty() && job_.Write(bytes) != host::kDosOk) failed_ = true;
    bytes.clear();
    return !failed_;
  }
  // Passes on the rest and ends the job; false when the printer did not take all.
  bool Finish() {
    Pass(true);
    return job_.Finish() == host::kDosOk && !failed_;
  }

  std::string bytes;

 private:
  host::PrintJob& job_;
  bool failed_ = false;
};

}  // namespace

void PageMark(int& pageNo, std::string& out) {
  std::string mark = "- " + std::to_string(pageNo) + " -";
  if (mark.size() > 7) mark.resize(7);
  // Right-aligned in (length div 2) + 40 columns: its middle stands at about
  // column 40.
  const std::size_t field = mark.size() / 2 + 40;
  out.append("\r\n");
  out.append(field - mark.size(), ' ');
  out.append(mark);
  out.append("\r\n");
  ++pageNo;
  out.push_back(kFormFeed);
}

// Takes every key that is waiting; true when one of them was Esc (the keys after
// it stay for whatever reads next).
bool EscTyped(host::Console& con) {
  while (con.KeyWaiting())
    if (con.ReadBiosKey().ch == kEsc) return true;
  return false;
}

void PrintFile(FoliumRun& run, host::File& inFile) {
  FoliumState& g = run.state;
  host::Console* con = run.con;
  // A spooler that keeps the job waiting is given up with Esc as well, and the
  // run then ends as after any Esc.
  bool escaped = false;
  host::PrinterDevice& printer = run.host.printer;
  if (con != nullptr) {
    printer.SetPatience([con, &escaped] {
      if (!escaped) escaped = EscTyped(*con);
      return escaped;
    });
  }
  struct PatienceEnds {
    host::PrinterDevice& printer;
    ~PatienceEnds() { printer.SetPatience({}); }
  } patienceEnds{printer};
  auto failed = [&run, &escaped] {
    if (!escaped) ReportPrinterFailure(run);
  };
  int error = host::kDosOk;
  std::unique_ptr<host::PrintJob> job = printer.Open(host::PrintKind::kText, error);
  if (!job) {
    ReportPrinterFailure(run);
    return;
  }
  Printout out(*job);
  out.Line("");
  ++g.LineCount;
  // Without page marks the two lines of the foot take text too.
  if (!g.NumberPages) g.PageLength += 2;

  host::TextLines lines(inFile);
  if (con != nullptr) {
    // Esc stops the printing even inside a line that runs on and on.
    lines.SetStop([con, &escaped] {
      if (con->KeyWaiting() && con->ReadBiosKey().ch == kEsc) escaped = true;
      return escaped;
    });
    con->Write("Printing ");
    con->Write(ShortName(g.FileSpec));
    con->WriteLine(".");
    con->Write("Press <Esc> to abort at any time. ");
  }

  std::string_view line;
  int untilKeyLook = 0;
  while (!lines.AtEnd()) {
    // Esc stops at once: nothing more is printed, not even a form feed.  Any
    // other key is taken and dropped.
    if (con != nullptr && --untilKeyLook < 0) {
      untilKeyLook = kLinesPerKeyLook - 1;
      if (EscTyped(*con)) {
        escaped = true;
        out.Finish();
        return;
      }
    }
    lines.Next(line);
    if (escaped) {
      out.Finish();
      return;
    }
    out.Line(line);
    if (con != nullptr) con->Write('.');
    if (++g.LineCount >= g.PageLength) {
      if (g.NumberPages) {
        PageMark(g.PageNo, out.bytes);
      } else {
        out.bytes.push_back(kFormFeed);
      }
      out.Line("");
      g.LineCount = 2;
    }
    if (!out.Pass(false)) {
      out.Finish();
      failed();
      return;
    }
  }

  // A read error ends the job with what was read, and says so.
  if (lines.Error() != host::kDosOk) {
    out.Finish();
    ReportFailure(run, ReadFailureLine(run, lines.Error()));
    return;
  }
  // Once a page has been numbered, the last one carries its mark at the same
  // place as the others.
  if (g.PageNo > 1) {
    do {
      out.Line("");
    } while (++g.LineCount < g.PageLength);
    PageMark(g.PageNo, out.bytes);
  } else {
    out.bytes.push_back(kFormFeed);
  }
  if (!out.Finish()) failed();
}

}  // namespace folium
