#include <memory>

#include "common/posix_file_system.h"
#include "crossword/output/output.h"

namespace lexigrid {

void TextStream::SetAttr(std::uint8_t attr) {
  if (con_ != nullptr) con_->SetAttr(attr);
}

void TextStream::Write(std::string_view text) {
  if (con_ != nullptr) {
    con_->Write(text);
  } else {
    bytes_ += text;
  }
}

void TextStream::Write(std::uint8_t ch) {
  Write(std::string_view(reinterpret_cast<const char*>(&ch), 1));
}

void TextStream::Write(std::string_view text, int width) {
  for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) Write(' ');
  Write(text);
}

void TextStream::EndLine() {
  // On the screen a line that filled its row has taken the cursor to the next
  // one already.
  if (con_ != nullptr) {
    con_->EndTextLine();
  } else {
    Write("\r\n");
  }
}

std::uint8_t ReadSelection(host::Console& con, std::uint8_t high, char last) {
  con.SetAttr(high);
  con.EndLine();
  con.Write("  SELECT > ");
  std::uint8_t key;
  do {
    key = con.ReadKey();
  } while (key < '0' || key > last);
  return key;
}

void ScreenPageBreak(host::Console& con, std::uint8_t high, std::uint8_t normal) {
  con.EndLine();
  PromptKey(con, "Press any key to proceed...", 27, high, normal);
  con.MoveCursor(1, con.CursorRow() - 1);
  con.ClearToEndOfRow();
}

bool DeliverOutput(host::Console& con, host::FileSystem& files, host::PrinterDevice& printer,
                   Destination destination, const std::string& fileName, const TextStream& out,
                   host::PrintKind kind, std::uint8_t highAttr, std::uint8_t normalAttr) {
  int error = host::kDosOk;
  if (destination == Destination::kPrinter) {
    // A print queue that keeps the job waiting is given up with Esc, and told as
    // any printer failure.
    printer.SetPatience([&con] { return con.KeyWaiting() && con.ReadKey() == 27; });
    error = printer.Print(out.Bytes(), kind);
    printer.SetPatience({});
  } else {
    // A print file holds exactly what the printer would have been sent.  It
    // takes the place of an old one only once it is written whole, so a full
    // disk leaves no piece of a print file behind.
    std::unique_ptr<host::ReplacementFile> file;
    error = files.CreateReplacement(fileName, file);
    if (error == host::kDosOk) {
      error = file->Write(out.Bytes().data(), out.Bytes().size());
      if (error == host::kDosOk) error = file->Commit();
    }
  }
  if (error == host::kDosOk) return true;
  con.EndLine();
  con.SetAttr(highAttr);
  con.Write(destination == Destination::kPrinter ? "  Cannot print: " : "  Cannot write the print file: ");
  // The spooler's own complaint says more than the error number.
  const std::string reason = destination == Destination::kPrinter ? printer.FailureReason() : std::string();
  con.Write(reason.empty() ? host::ErrorReason(error) : reason);
  con.WriteLine(".");
  PromptKey(con, "Press any key to proceed...", 2, highAttr, normalAttr);
  return false;
}

bool DeliverOutput(OutputContext& ctx, Destination destination, const TextStream& out, host::PrintKind kind) {
  return DeliverOutput(ctx.con, ctx.files, ctx.printer, destination, ctx.PrintFileName, out, kind,
                       ctx.HighAttr, ctx.NormalAttr);
}

}  // namespace lexigrid
