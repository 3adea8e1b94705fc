/*
 * Turns the arguments of the export and import commands into a ParsedArgs, prints a conversion's
 * report and delivers the finished bytes. ParseArgs prints nothing itself: it leaves a usage error
 * in `problem`, which the command must look at before it uses the rest. Report and WriteOutput
 * send their messages through Line, which ends each with a newline. No state is kept between
 * calls.
 */
#include "crossword/commands/exchange_options.h"

#include <filesystem>

#include "common/host_files.h"

namespace lexigrid {

void Line(std::FILE* to, const std::string& prefix, const std::string& text) {
  std::fprintf(to, "%s%s\n", prefix.c_str(), text.c_str());
}

ParsedArgs ParseArgs(const CommandArgs& args, bool exporting) {
  ParsedArgs parsed;
  bool options = true;
  // The first problem ends the loop, so a later argument cannot replace its message.
  for (std::size_t i = 0; i < args.size() && parsed.problem.empty(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // After "--" even "--force" is a file name; a lone "-" and an empty argument are file names
    // anywhere.
    if (!options || arg.empty() || arg[0] != '-' || arg == "-") {
      parsed.files.push_back(arg);
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      parsed.problem = "unknown option \"" + arg + "\"";
      continue;
    }
    // "--format=puz" gives the name "--format"; without "=" substr takes the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name == "--force" && equals == std::string::npos) {
      parsed.force = true;
      continue;
    }
    // An import leaves this null, so "--author" is an unknown option there.
    std::optional<std::string>* value = !exporting              ? nullptr
                                        : name == "--format"    ? &parsed.format
                                        : name == "--author"    ? &parsed.author
                                        : name == "--copyright" ? &parsed.copyright
                                                                : nullptr;
    if (!value) {
      parsed.problem = "unknown option \"" + name + "\"";
    } else if (equals != std::string::npos) {
      *value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *value = args[++i];
    } else {
      parsed.problem = name + " needs a value";
    }
  }
  return parsed;
}

std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

void Report(std::FILE* err, const std::string& file, const std::string& doing, const ExchangeReport& report) {
  for (const std::string& w : report.warnings) Line(err, "warning: " + file + ": ", w);
  for (const std::string& e : report.errors) Line(err, "error: cannot " + doing + " " + file + ": ", e);
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::FILE* out, std::FILE* err) {
  if (path == "-") {
    // The flush brings out a failure that buffering would otherwise hide until after the success
    // status.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
      Line(err, "error: ", "cannot write the standard output");
      return false;
    }
    return true;
  }
  std::string reason;
  if (!host::WriteHostFileAtomically(path, bytes, true, reason)) {
    Line(err, "error: ", "cannot write " + path + ": " + reason);
    return false;
  }
  return true;
}

}  // namespace lexigrid
