#include "crossword/commands/word_list_option.h"

#include <cstdlib>
#include <vector>

#include "common/host_files.h"

namespace lexigrid {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool Readable(const std::string& path) {
  return host::HostTargetOf(path) == host::HostTarget::kRegular;
}

}  // namespace

bool ParseWholeNumber(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < min || v > max) return false;
  value = v;
  return true;
}

bool TakeListOption(const std::vector<std::string>& args, std::size_t& i, ListOptions& options,
                    std::string& problem) {
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  if (name != "--list" && name != "--min-score") return false;
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  } else {
    problem = name + " needs a value";
    return true;
  }
  if (name == "--list") {
    options.path = value;
    return true;
  }
  long long n = 0;
  if (!ParseWholeNumber(value, -1'000'000'000, 1'000'000'000, n))
    problem = "--min-score takes a whole number, not \"" + value + "\"";
  else
    options.minScore = static_cast<int>(n);
  return true;
}

std::string ListPath(const ListOptions& options) {
  return options.path ? *options.path : filler::DefaultListPath(Env("XDG_DATA_HOME"), Env("HOME"), Readable);
}

int ReadListInto(const ListOptions& options, filler::TextLookup& lookup, std::FILE* err) {
  const std::string path = ListPath(options);
  std::string reason;
  const std::unique_ptr<host::HostReadFile> file = host::OpenHostFile(path, reason);
  for (;;) {
    if (file) {
      std::size_t room = 0, got = 0;
      char* at = lookup.Room(room);
      if (file->Read(at, room, got) == host::kDosOk) {
        if (got == 0) return 0;
        lookup.Took(got);
        continue;
      }
      reason = file->Reason();
    }
    std::fprintf(err, "error: cannot read the word list %s: %s\n", path.c_str(), reason.c_str());
    return 1;
  }
}

int LoadListOption(const ListOptions& options, filler::WordList& list, std::FILE* err) {
  std::string reason;
  if (!filler::LoadWordList(ListPath(options), options.minScore, list, reason)) {
    std::fprintf(err, "error: %s\n", reason.c_str());
    return 1;
  }
  return 0;
}

}  // namespace lexigrid
