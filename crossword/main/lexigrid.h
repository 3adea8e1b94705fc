// Lexigrid as a whole: what it needs from the host, and the run from start-up to
// quit.
#pragma once

#include "common/file_layer.h"
#include "common/printer_device.h"
#include "common/settings_store.h"
#include "common/terminal.h"

namespace lexigrid {

// The host services one run uses; the entry point builds the real ones, the
// scenario tests scripted ones.
struct LexigridHost {
  host::Terminal& terminal;
  host::FileSystem& files;
  host::SettingsStore& settings;
  host::PrinterDevice& printer;
};

// Runs Lexigrid to its quit command and returns the exit status.
int RunLexigrid(LexigridHost& host);

}  // namespace lexigrid
