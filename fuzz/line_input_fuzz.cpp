// Any bytes as keys typed into the console's line input, inside a text window
// the first bytes choose, and every line taken as a number.  A line never holds
// more than its limit nor a control character, the cursor stays in the window,
// nothing outside the window is written, and a number read converts back to
// itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/key_table.h"
#include "common/terminal.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_line_input: %s\n", what);
  std::abort();
}

void CheckNumber(std::string_view text) {
  long value = 0;
  if (!host::ConvertNumber(text, value)) return;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    Fail("a number outside 32 bits");
  long again = 0;
  if (!host::ConvertNumber(std::to_string(value), again) || again != value)
    Fail("a number does not read back from its decimal digits");
}

// Every cell outside the window keeps the mark it was given.
constexpr host::Cell kMark{0xB1, 0x5A};

struct KeysUsedUp {};

// Hands out the fuzz bytes as keys, as the scripted back end does, but without
// keeping a screen at every wait: a run of thousands of keys stays quick.  A
// zero is a key without a character code, the byte after it its scan code.
class KeyFeed : public host::Terminal {
 public:
  KeyFeed(const std::uint8_t* keys, std::size_t count) : at_(keys), end_(keys + count) {}
  host::BiosKey WaitKey(const host::ScreenBuffer&) override {
    if (at_ == end_) throw KeysUsedUp{};
    const std::uint8_t ch = *at_++;
    if (ch == 0 && at_ != end_) return host::BiosKey{0, *at_++};
    return host::BiosKey{ch, host::ScanCodeOfChar(ch)};
  }
  bool KeyWaiting(const host::ScreenBuffer&) override { return false; }
  void Bell(const host::ScreenBuffer&) override {}
  void Pause(int, const host::ScreenBuffer&) override {}
  int VideoEquipment() const override { return host::kEquipmentColour; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size < 5) return 0;

  const int left = 1 + data[0] % 80;
  const int right = left + data[1] % (81 - left);
  const int top = 1 + data[2] % 25;
  const int bottom = top + data[3] % (26 - top);

  KeyFeed terminal(data + 5, size - 5);
  host::Console con(terminal);
  for (host::Cell& cell : con.Screen().cells) cell = kMark;
  con.SelectWindow(left, top, right, bottom);
  con.SetAttr(data[4]);
  con.ClearWindow();

  for (;;) {
    std::string line;
    try {
      line = con.ReadLine();
    } catch (const KeysUsedUp&) {
      break;
    }
    if (line.size() > host::kMaxLineInput) Fail("a line longer than the limit");
    for (char c : line)
      if (static_cast<std::uint8_t>(c) < 32) Fail("a control character in a line");
    CheckNumber(line);
  }

  const host::ScreenBuffer& screen = con.Screen();
  if (screen.cursorColumn < left - 1 || screen.cursorColumn > right - 1 || screen.cursorRow < top - 1 ||
      screen.cursorRow > bottom - 1)
    Fail("the cursor left the window");
  for (int r = 0; r < host::kScreenRows; ++r)
    for (int c = 0; c < host::kScreenColumns; ++c) {
      const bool inside = c >= left - 1 && c < right && r >= top - 1 && r < bottom;
      const host::Cell& cell = screen.At(c, r);
      if (!inside && (cell.ch != kMark.ch || cell.attr != kMark.attr))
        Fail("a cell outside the window written");
    }
  return 0;
}
