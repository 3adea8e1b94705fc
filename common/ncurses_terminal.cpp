#include "common/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "common/cp437.h"
#include "common/key_table.h"
#include "common/terminal_glyphs.h"

namespace host {
namespace {

// What the signal handlers need to give the terminal back: the terminal modes
// found at start and the bytes that end the full-screen mode, prepared while
// nothing can interrupt, since a handler may only write and set modes.
struct Restore {
  int inputFd = -1, outputFd = -1;
  bool haveInput = false, haveOutput = false;
  termios input{}, output{};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
};

Restore g_restore;
volatile std::sig_atomic_t g_armed = 0;
bool g_terminalInUse = false;

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, kSignals.size()> g_previousActions{};

void RestoreTerminalFromHandler() {
  if (!g_armed) return;
  g_armed = 0;
  if (g_restore.length > 0 && write(g_restore.outputFd, g_restore.bytes.data(), g_restore.length) < 0) {
    // Nothing more can be done for a terminal that takes no output.
  }
  if (g_restore.haveOutput) tcsetattr(g_restore.outputFd, TCSANOW, &g_restore.output);
  if (g_restore.haveInput) tcsetattr(g_restore.inputFd, TCSANOW, &g_restore.input);
}

extern "C" void OnFatalSignal(int signal) {
  RestoreTerminalFromHandler();
  // The handler was reset on entry (SA_RESETHAND): the signal now ends the program
  // as it would have without us, once this handler returns.
  std::raise(signal);
}

int AppendRestoreByte(int c) {
  if (g_restore.length < g_restore.bytes.size()) g_restore.bytes[g_restore.length++] = static_cast<char>(c);
  return c;
}

// The capabilities that end the full-screen mode, in the order they must go out.
void PrepareRestoreBytes() {
  g_restore.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) tputs(value, 1, AppendRestoreByte);
  }
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &g_previousActions[i]);
}

void RemoveSignalHandlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previousActions[i], nullptr);
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  std::string_view name = codeset;
  return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

// The colour pair that stands for a foreground and background, 1-based; pair 0 is
// the terminal's own default colours, which the IBM screen never uses.
short PairNumber(const TerminalStyle& style, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen:
      return static_cast<short>(1 + style.background * 16 + style.foreground);
    case ColourDepth::kEight:
      return static_cast<short>(1 + style.background * 8 + style.foreground);
    case ColourDepth::kNone:
      break;
  }
  return 0;
}

ColourDepth StartColours() {
  if (!has_colors() || start_color() == ERR) return ColourDepth::kNone;
  ColourDepth depth = ColourDepth::kNone;
  int count = 0;
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 16) {
    depth = ColourDepth::kSixteen;
    count = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS > 8 * 8) {
    depth = ColourDepth::kEight;
    count = 8;
  }
  for (int background = 0; background < count; ++background)
    for (int foreground = 0; foreground < count; ++foreground)
      init_pair(PairNumber(TerminalStyle{foreground, background}, depth), static_cast<short>(foreground),
                static_cast<short>(background));
  return depth;
}

// While the input keeps failing (it has reached its end, as a closed terminal's
// does) the program cannot go on: it ends as it does when the terminal hangs up.
constexpr int kFailedReadsBeforeHangUp = 3;

// How often a program that polls the keyboard gets its screen shown.
constexpr auto kPollShowInterval = std::chrono::milliseconds(33);

}  // namespace

struct NcursesTerminal::State {
  SCREEN* screen = nullptr;
  std::array<wchar_t, 256> glyphs{};
};

NcursesTerminal::NcursesTerminal(std::string program, std::FILE* input, std::FILE* output)
    : program_(std::move(program)) {
  if (g_terminalInUse) throw TerminalUnavailable("the terminal is already in use");
  if (input == nullptr) input = stdin;
  if (output == nullptr) output = stdout;

  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();

  g_restore = Restore{};
  g_restore.inputFd = fileno(input);
  g_restore.outputFd = fileno(output);
  g_restore.haveInput = tcgetattr(g_restore.inputFd, &g_restore.input) == 0;
  g_restore.haveOutput = tcgetattr(g_restore.outputFd, &g_restore.output) == 0;
  // Our handlers go in before ncurses starts, so that it leaves these signals to us.
  InstallSignalHandlers();

  SCREEN* screen = newterm(nullptr, output, input);
  if (screen == nullptr) {
    RemoveSignalHandlers();
    throw TerminalUnavailable("unknown terminal type");
  }
  state_ = new State;
  state_->screen = screen;
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  depth_ = StartColours();
  const char* noColour = std::getenv("NO_COLOR");
  equipment_ = depth_ == ColourDepth::kNone || (noColour != nullptr && *noColour != '\0')
                   ? kEquipmentMonochrome
                   : kEquipmentColour;
  for (int b = 0; b < 256; ++b)
    state_->glyphs[static_cast<std::size_t>(b)] =
        static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)));

  PrepareRestoreBytes();
  g_terminalInUse = true;
  active_ = true;
  g_armed = 1;
}

NcursesTerminal::~NcursesTerminal() {
  Shutdown();
}

void NcursesTerminal::Shutdown() {
  if (!active_) return;
  active_ = false;
  g_armed = 0;
  endwin();
  delscreen(state_->screen);
  delete state_;
  state_ = nullptr;
  RemoveSignalHandlers();
  g_terminalInUse = false;
}

void NcursesTerminal::DrawCell(int y, int x, const Cell& cell) {
  const TerminalStyle style = StyleForAttr(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  const short pair = PairNumber(style, depth_);
  const std::uint8_t byte = style.invisible ? std::uint8_t{' '} : cell.ch;
  if (utf8_) {
    const wchar_t text[2] = {state_->glyphs[byte], L'\0'};
    cchar_t wide;
    setcchar(&wide, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, y, x, &wide);
  } else {
    const NarrowGlyph glyph = NarrowGlyphFor(byte);
    chtype shown = static_cast<unsigned char>(glyph.ascii);
    if (glyph.lineDrawing != 0 && acs_map[static_cast<unsigned char>(glyph.lineDrawing)] != 0)
      shown = NCURSES_ACS(glyph.lineDrawing);
    mvwaddch(stdscr, y, x, shown | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void NcursesTerminal::ShowTooSmall() {
  const std::string message = TooSmallMessage(program_, COLS, LINES);
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, message.c_str(), COLS);
  if (cursorMode_ != 0) {
    curs_set(0);
    cursorMode_ = 0;
  }
  leaveok(stdscr, TRUE);
  wrefresh(stdscr);
  tooSmallShown_ = true;
}

void NcursesTerminal::Show(const ScreenBuffer& screen) {
  if (!active_) return;
  lastShow_ = std::chrono::steady_clock::now();
  const TerminalView view = ChooseView(COLS, LINES, screen.cursorRow, view_.top);
  if (!view.fits) {
    view_ = view;
    if (!tooSmallShown_) ShowTooSmall();
    return;
  }
  if (tooSmallShown_) {
    werase(stdscr);
    tooSmallShown_ = false;
    shownValid_ = false;
  }
  if (view.top != view_.top || view.rows != view_.rows) shownValid_ = false;
  view_ = view;

  bool changed = false;
  for (int r = 0; r < view.rows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = screen.At(c, view.top + r);
      Cell& shown = shown_.At(c, view.top + r);
      if (shownValid_ && cell == shown) continue;
      DrawCell(r, c, cell);
      shown = cell;
      changed = true;
    }
  }
  shownValid_ = true;

  const int cursorRow = screen.cursorRow - view.top;
  const bool cursorShown = screen.cursorVisible && cursorRow >= 0 && cursorRow < view.rows;
  if (cursorShown) {
    // The cursor goes where the screen has it.  A hidden one stays wherever the
    // last change left it, which costs no movement at all.
    leaveok(stdscr, FALSE);
    if (changed || cursorRow != shownCursorRow_ || screen.cursorColumn != shownCursorColumn_) {
      wmove(stdscr, cursorRow, screen.cursorColumn);
      changed = true;
    }
    shownCursorRow_ = cursorRow;
    shownCursorColumn_ = screen.cursorColumn;
  } else {
    leaveok(stdscr, TRUE);
    shownCursorRow_ = shownCursorColumn_ = -1;
  }
  if (changed) wrefresh(stdscr);
  const int mode = cursorShown ? 1 : 0;
  if (mode != cursorMode_) {
    curs_set(mode);
    cursorMode_ = mode;
  }
}

void NcursesTerminal::Resized() {
  // The terminal's contents after a resize are whatever it made of them: all of
  // it is drawn anew.
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid_ = false;
  tooSmallShown_ = false;
  shownCursorRow_ = shownCursorColumn_ = -1;
  lastShow_ = {};
}

void NcursesTerminal::TakeKey(int status, unsigned code) {
  auto push = [this](BiosKey key) {
    // Keys typed while the terminal is too small to show the screen are not the
    // program's: the user cannot see what they would act on.
    if (view_.fits) keys_.push_back(key);
  };
  if (status == KEY_CODE_YES) {
    if (code == KEY_RESIZE) {
      Resized();
      return;
    }
    const char* name = keyname(static_cast<int>(code));
    if (name == nullptr) return;
    if (std::optional<BiosKey> key = TranslateKeyName(name)) push(*key);
    return;
  }
  if (code == 27) {
    // Esc and a key at once is how the terminal sends Alt with that key; ncurses
    // has already waited the escape delay for it.
    wtimeout(stdscr, 0);
    wint_t next = 0;
    const int nextStatus = wget_wch(stdscr, &next);
    if (nextStatus == OK) {
      if (std::optional<BiosKey> alt = TranslateAltChar(static_cast<char32_t>(next))) {
        push(*alt);
        return;
      }
    }
    push(BiosKey{27, 0});
    if (nextStatus != ERR) TakeKey(nextStatus, static_cast<unsigned>(next));
    return;
  }
  if (std::optional<BiosKey> key = TranslateChar(static_cast<char32_t>(code))) push(*key);
}

bool NcursesTerminal::ReadInput(bool block) {
  if (!active_) return false;
  wtimeout(stdscr, block ? -1 : 0);
  wint_t code = 0;
  const int status = wget_wch(stdscr, &code);
  if (status == ERR) {
    if (block && ++failedReads_ >= kFailedReadsBeforeHangUp) std::raise(SIGHUP);
    return false;
  }
  failedReads_ = 0;
  TakeKey(status, static_cast<unsigned>(code));
  return true;
}

BiosKey NcursesTerminal::WaitKey(const ScreenBuffer& screen) {
  for (;;) {
    Show(screen);
    if (!keys_.empty()) break;
    if (!active_) return BiosKey{27, 0};
    ReadInput(true);
  }
  const BiosKey key = keys_.front();
  keys_.pop_front();
  return key;
}

bool NcursesTerminal::KeyWaiting(const ScreenBuffer& screen) {
  if (!keys_.empty()) return true;
  if (std::chrono::steady_clock::now() - lastShow_ >= kPollShowInterval) Show(screen);
  while (keys_.empty() && ReadInput(false)) {
  }
  return !keys_.empty();
}

void NcursesTerminal::Bell(const ScreenBuffer& screen) {
  Show(screen);
  if (active_) beep();
}

void NcursesTerminal::Pause(int milliseconds, const ScreenBuffer& screen) {
  Show(screen);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace host
