// What `lexigrid export` and `lexigrid import` share: their options, the
// report of a conversion, and the output file written whole.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "crossword/commands/command_support.h"
#include "crossword/commands/exchange_grid.h"

namespace lexigrid {

// One line: `prefix` and `text`.
void Line(std::FILE* to, const std::string& prefix, const std::string& text);

// The command line after the command's name: options (with their values as the
// next argument or after "="), then the file names.
struct ParsedArgs {
  std::vector<std::string> files;
  std::optional<std::string> format, author, copyright;
  bool force = false;
  std::string problem;  // a usage error, or empty
};

// --force for both; --format, --author and --copyright for an export.
ParsedArgs ParseArgs(const CommandArgs& args, bool exporting);

// The extension of a path, in small letters, with its dot.
std::string Extension(const std::string& path);

// The report's lines: "warning: FILE: ..." and "error: cannot DO FILE: ...".
void Report(std::FILE* err, const std::string& file, const std::string& doing, const ExchangeReport& report);

// Writes the file whole or not at all; "-" is the command's output stream.
bool WriteOutput(const std::string& path, const std::string& bytes, std::FILE* out, std::FILE* err);

}  // namespace lexigrid
