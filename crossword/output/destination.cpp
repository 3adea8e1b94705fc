// Where an output goes: the printer, a print file, or nowhere.

#include "common/file_prompt.h"
#include "crossword/output/output.h"
#include "crossword/screen/prompts.h"

namespace lexigrid {

Destination GetDestination(host::Console& con, WindowStack& windows, const WindowDef& dialog,
                           host::FileSystem& files, std::string& name) {
  std::uint8_t high = 0, normal = 0;
  windows.OpenWindow(dialog);
  windows.SetWindowColours(dialog, 1, high, normal);

  con.SetAttr(high);
  con.EndLine();
  con.WriteLine("  SELECTIONS");
  WriteSplitLine(con, "File:  create file for pre-selected printer.", high, normal, 1, 4);
  WriteSplitLine(con, "Print: output to pre-selected printer.", high, normal, 1, 4);
  WriteSplitLine(con, "X:     abort.", high, normal, 1, 4);
  con.EndLine();
  con.SetAttr(high);
  con.Write("  SELECT > ");

  std::uint8_t key;
  do {
    key = con.ReadKey();
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 32);
  } while (key != 'F' && key != 'P' && key != 'X');

  if (key == 'F') {
    int result;
    do {
      // A name refused for its access rights is asked for again on a cleared
      // window, which takes the line saying why with it.
      name.clear();
      con.SetAttr(high);
      con.ClearWindow();
      con.EndLine();
      result = host::PrepFile(con, files, name, 'W', "", 2, high, normal);
      // A print file never replaces an existing file without a question; n or
      // Esc asks for another name.
      if (result == host::kPrepOk && host::FileExists(files, name)) {
        con.EndLine();
        if (!InYesKeys(AskYesNo(con, 'L', "  File exists, overwrite (y|n)? ")))
          result = host::kPrepAccessDenied;
      }
    } while (result == host::kPrepAccessDenied);
    if (result != host::kPrepOk) {
      con.EndLine();
      PromptKey(con, "Press any key to proceed...", 2, high, normal);
      key = 'X';
    }
  }
  windows.CloseWindow();
  return static_cast<Destination>(key);
}

}  // namespace lexigrid
