#include "common/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "common/cp437.h"
#include "common/key_table.h"
#include "common/replace_files.h"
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
// Whether the first termination signal is held for the next key wait, and the
// signal held (0 for none).
volatile std::sig_atomic_t g_defer = 0;
volatile std::sig_atomic_t g_held = 0;
bool g_terminalInUse = false;

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, kSignals.size()> g_previousActions{};

void WriteAll(int fd, const char* data, std::size_t size) {
  // A write cut short by a signal goes on; one that keeps failing is given up,
  // since a terminal that takes no output cannot be told anything.
  int failures = 0;
  while (size > 0 && failures < 3) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) {
      ++failures;
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

extern "C" void OnFatalSignal(int signal) {
  // A hang-up comes more than once (the terminal closes, then its shell ends):
  // the ones after the first held one change nothing.  Any other second signal
  // ends the program as it would without the hold.
  const bool again = g_held == SIGHUP && signal == SIGHUP;
  if (g_defer && g_armed && (g_held == 0 || again) && (signal == SIGTERM || signal == SIGHUP)) {
    g_held = signal;
    // The handler was reset on entry; it goes back, so that a second signal
    // still gives the terminal back as it ends the program.
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
    return;
  }
  RemovePendingTemporary();
  if (g_armed) {
    g_armed = 0;
    WriteAll(g_restore.outputFd, g_restore.bytes.data(), g_restore.length);
    if (g_restore.haveOutput) tcsetattr(g_restore.outputFd, TCSANOW, &g_restore.output);
    if (g_restore.haveInput) tcsetattr(g_restore.inputFd, TCSANOW, &g_restore.input);
  }
  // The handler was reset on entry (SA_RESETHAND): the signal now ends the program
  // as it would have without us, once this handler returns.
  std::raise(signal);
}

// tputs hands its bytes to a function without context; this is where they go.
std::string* g_sink = nullptr;
int SinkByte(int c) {
  g_sink->push_back(static_cast<char>(c));
  return c;
}

// A capability's bytes, padding worked out; empty when the terminal lacks it.
std::string Expand(const char* capability) {
  std::string bytes;
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return bytes;
  g_sink = &bytes;
  tputs(capability, 1, SinkByte);
  g_sink = nullptr;
  return bytes;
}

bool Has(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability != '\0';
}

void PrepareRestoreBytes() {
  std::string bytes;
  for (const char* name : {"rmacs", "sgr0", "cnorm", "rmkx", "rmcup"}) bytes += Expand(tigetstr(name));
  g_restore.length = std::min(bytes.size(), g_restore.bytes.size());
  bytes.copy(g_restore.bytes.data(), g_restore.length);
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

// What the programs take from the user's locale: its character set (the
// glyphs, the keys, the text files), its numbers (the compose screen's figures)
// and its messages (the reasons a file operation gives).  No other category is
// read anywhere, and loading each costs the start a few files.  As when the
// whole locale is taken at once, a locale that cannot be loaded leaves all
// three at "C".
void TakeLocale() {
  constexpr std::array<int, 3> kCategories = {LC_CTYPE, LC_NUMERIC, LC_MESSAGES};
  for (int category : kCategories) {
    if (std::setlocale(category, "") == nullptr) {
      for (int reset : kCategories) std::setlocale(reset, "C");
      return;
    }
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  const std::string_view name = codeset;
  return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

// While the input keeps failing (it has reached its end, as a closed terminal's
// does) the program cannot go on: it ends as it does when the terminal hangs up.
constexpr int kFailedReadsBeforeHangUp = 3;

void ThrowIfHeld() {
  if (g_held != 0) throw TerminationRequested{g_held};
}

// Below this many blanks, writing them costs no more than erasing them and then
// moving the cursor past them.
constexpr int kShortestErasedRun = 10;

// How often a program that polls the keyboard gets its screen shown.
constexpr auto kPollShowInterval = std::chrono::milliseconds(33);

}  // namespace

// The output side.  ncurses's own refresh puts the terminal back to its default
// attributes after every update, which costs more than a whole changed cell; this
// writer keeps the terminal's cursor and attributes from one update to the next,
// so a change sends only its cells and whatever movement and attributes they
// need.  The escape sequences all come from the terminal's terminfo entry.
class NcursesTerminal::Writer {
 public:
  Writer(int fd, bool utf8, ColourDepth depth) : fd_(fd), depth_(depth) {
    cornerScrolls_ = auto_right_margin && !eat_newline_glitch;
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      Glyph& glyph = glyphs_[byte];
      if (utf8) {
        AppendUtf8(glyph.bytes, Cp437ToUnicode(byte));
        continue;
      }
      const NarrowGlyph narrow = NarrowGlyphFor(byte);
      const chtype drawing =
          narrow.lineDrawing != 0 ? acs_map[static_cast<unsigned char>(narrow.lineDrawing)] : 0;
      if (drawing != 0 && ((drawing & A_ALTCHARSET) == 0 || Has(enter_alt_charset_mode))) {
        glyph.bytes.push_back(static_cast<char>(drawing & A_CHARTEXT));
        glyph.lineDrawing = (drawing & A_ALTCHARSET) != 0;
      } else {
        glyph.bytes.push_back(narrow.ascii);
      }
    }
  }

  // After ncurses itself has written: nothing is known about the terminal.
  void Forget() {
    row_ = column_ = -1;
    styleKnown_ = false;
    lineDrawing_ = false;
  }

  // Default attributes, the terminal cleared, the cursor at the top left.
  void Clear() {
    Normal();
    if (Has(clear_screen)) {
      out_ += Expand(clear_screen);
      row_ = column_ = 0;
    }
  }

  void Normal() {
    LineDrawing(false);
    if (!styleKnown_ || style_ != TerminalStyle{}) {
      out_ += Expand(exit_attribute_mode);
      style_ = TerminalStyle{};
      styleKnown_ = true;
    }
  }

  void PutCell(int row, int column, const Cell& cell) {
    // A terminal that scrolls as soon as its bottom-right cell is written keeps
    // that one cell blank.
    if (cornerScrolls_ && row == LINES - 1 && column == COLS - 1) return;
    TerminalStyle style = StyleForAttr(cell.attr, depth_);
    const std::uint8_t byte = style.invisible ? std::uint8_t{' '} : cell.ch;
    style.invisible = false;
    MoveTo(row, column);
    SetStyle(style);
    const Glyph& glyph = glyphs_[byte];
    LineDrawing(glyph.lineDrawing);
    out_ += glyph.bytes;
    Advance();
  }

  // How many cells from `cells` on, all in one row, show as blanks of one look
  // and could be erased in one go; 0 when erasing would not show them right.
  int BlankRun(const Cell* cells, int count) const {
    if (!Has(erase_chars)) return 0;
    const TerminalStyle style = StyleForAttr(cells[0].attr, depth_);
    // Erasing paints the current background only on a terminal that erases with
    // it; elsewhere it leaves the default one.
    if (style.reverse || (style.background >= 0 && !back_color_erase)) return 0;
    auto blank = [&](const Cell& cell) {
      return cell.attr == cells[0].attr && (cell.ch == ' ' || cell.ch == 0 || style.invisible);
    };
    int n = 0;
    while (n < count && blank(cells[n])) ++n;
    return n;
  }

  void EraseCells(int row, int column, int count, const Cell& cell) {
    TerminalStyle style = StyleForAttr(cell.attr, depth_);
    style.invisible = false;
    MoveTo(row, column);
    SetStyle(style);
    LineDrawing(false);
    out_ += Expand(tiparm(erase_chars, count));
  }

  // Plain text in the default attributes; it must fit in the row.
  void PutText(int row, int column, std::string_view text) {
    MoveTo(row, column);
    Normal();
    out_ += text;
    column_ += static_cast<int>(text.size());
    if (column_ >= COLS) row_ = column_ = -1;
  }

  void MoveTo(int row, int column) {
    if (row == row_ && column == column_) return;
    std::string best = Expand(tiparm(cursor_address, row, column));
    auto consider = [&best](std::string candidate) {
      if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
    };
    if (row == row_ && column_ >= 0) {
      if (column == 0) consider(Expand(carriage_return));
      if (column == column_ + 1) consider(Expand(cursor_right));
      if (column == column_ - 1) consider(Expand(cursor_left));
      if (Has(column_address)) consider(Expand(tiparm(column_address, column)));
    }
    if (row_ >= 0 && Has(row_address)) {
      if (column == column_) consider(Expand(tiparm(row_address, row)));
      if (column == 0 && column_ >= 0) consider(Expand(carriage_return) + Expand(tiparm(row_address, row)));
    }
    out_ += best;
    row_ = row;
    column_ = column;
  }

  void Flush() {
    WriteAll(fd_, out_.data(), out_.size());
    out_.clear();
  }

 private:
  struct Glyph {
    std::string bytes;
    bool lineDrawing = false;  // from the terminal's alternate character set
  };

  void SetStyle(const TerminalStyle& style) {
    if (styleKnown_ && style == style_) return;
    // Bold and reverse are turned off only by resetting everything.
    if (!styleKnown_ || (style_.bold && !style.bold) || (style_.reverse && !style.reverse)) {
      LineDrawing(false);
      out_ += Expand(exit_attribute_mode);
      style_ = TerminalStyle{};
      styleKnown_ = true;
    }
    if (style.bold && !style_.bold) out_ += Expand(enter_bold_mode);
    if (style.reverse && !style_.reverse) out_ += Expand(enter_reverse_mode);
    if (style.foreground >= 0 && style.foreground != style_.foreground)
      out_ += Expand(tiparm(set_a_foreground, style.foreground));
    if (style.background >= 0 && style.background != style_.background)
      out_ += Expand(tiparm(set_a_background, style.background));
    style_ = style;
  }

  void LineDrawing(bool on) {
    if (on == lineDrawing_) return;
    out_ += Expand(on ? enter_alt_charset_mode : exit_alt_charset_mode);
    lineDrawing_ = on;
  }

  void Advance() {
    // At the right edge the terminal's cursor waits to wrap; where it is then
    // differs between terminals, so the next move is an absolute one.
    if (++column_ >= COLS) row_ = column_ = -1;
  }

  int fd_;
  ColourDepth depth_;
  bool cornerScrolls_ = false;
  std::array<Glyph, 256> glyphs_;
  std::string out_;
  int row_ = -1, column_ = -1;
  TerminalStyle style_;
  bool styleKnown_ = false;
  bool lineDrawing_ = false;
};

NcursesTerminal::NcursesTerminal(std::string program, std::FILE* input, std::FILE* output)
    : program_(std::move(program)) {
  if (g_terminalInUse) throw TerminalUnavailable("the terminal is already in use");
  if (input == nullptr) input = stdin;
  if (output == nullptr) output = stdout;

  TakeLocale();
  const bool utf8 = LocaleIsUtf8();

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
  set_term(screen);
  if (!Has(cursor_address)) {
    endwin();
    delscreen(screen);
    RemoveSignalHandlers();
    throw TerminalUnavailable("the terminal cannot move its cursor");
  }
  screen_ = screen;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);

  if (Has(set_a_foreground) && Has(set_a_background)) {
    if (max_colors >= 16) {
      depth_ = ColourDepth::kSixteen;
    } else if (max_colors >= 8) {
      depth_ = ColourDepth::kEight;
    }
  }
  const char* noColour = std::getenv("NO_COLOR");
  const bool colourRefused = noColour != nullptr && *noColour != '\0';
  equipment_ = depth_ == ColourDepth::kNone || colourRefused ? kEquipmentMonochrome : kEquipmentColour;

  PrepareRestoreBytes();
  // ncurses's first refresh clears the terminal; after it nothing touches ncurses's
  // own screen, so it never draws again until the terminal is resized.
  wrefresh(stdscr);
  writer_ = std::make_unique<Writer>(g_restore.outputFd, utf8, depth_);
  writer_->Forget();
  g_terminalInUse = true;
  active_ = true;
  g_armed = 1;
}

void NcursesTerminal::DeferTermination() {
  g_held = 0;
  g_defer = 1;
}

NcursesTerminal::~NcursesTerminal() {
  Shutdown();
}

void NcursesTerminal::Shutdown() {
  if (!active_) return;
  active_ = false;
  g_armed = 0;
  g_defer = 0;
  // The cursor goes to the bottom row, where the shell's prompt comes back.
  writer_->Normal();
  writer_->MoveTo(LINES - 1, 0);
  writer_->Flush();
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  RemoveSignalHandlers();
  g_terminalInUse = false;
}

int NcursesTerminal::ShownRows() const {
  return active_ ? host::ShownRows(LINES) : kScreenRows;
}

void NcursesTerminal::SetCursor(bool visible) {
  const int mode = visible ? 1 : 0;
  if (mode == cursorMode_) return;
  curs_set(mode);
  cursorMode_ = mode;
}

void NcursesTerminal::Show(const ScreenBuffer& screen) {
  if (!active_) return;
  lastShow_ = std::chrono::steady_clock::now();
  const TerminalView view = ChooseView(COLS, LINES, screen.cursorRow, view_.top);
  if (!view.fits) {
    view_ = view;
    if (!tooSmallShown_) {
      std::string message = TooSmallMessage(program_, COLS, LINES);
      if (COLS > 1 && static_cast<int>(message.size()) >= COLS)
        message.resize(static_cast<std::size_t>(COLS - 1));
      writer_->Clear();
      writer_->PutText(0, 0, message);
      writer_->Flush();
      SetCursor(false);
      tooSmallShown_ = true;
      shownValid_ = false;
    }
    return;
  }
  if (tooSmallShown_ || view.top != view_.top || view.rows != view_.rows) shownValid_ = false;
  tooSmallShown_ = false;
  view_ = view;

  if (!shownValid_) writer_->Clear();
  for (int r = 0; r < view.rows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = screen.At(c, view.top + r);
      Cell& shown = shown_.At(c, view.top + r);
      if (shownValid_ && cell == shown) continue;
      // A long run of blanks (a window's interior, a cleared line) is erased in
      // one go rather than written blank by blank.
      const int run = writer_->BlankRun(&cell, kScreenColumns - c);
      if (run >= kShortestErasedRun) {
        writer_->EraseCells(r, c, run, cell);
        std::copy_n(&cell, run, &shown);
        c += run - 1;
        continue;
      }
      writer_->PutCell(r, c, cell);
      shown = cell;
    }
  }
  shownValid_ = true;

  // A hidden cursor stays wherever the last change left it, which costs nothing.
  const int cursorRow = screen.cursorRow - view.top;
  const bool cursorShown = screen.cursorVisible && cursorRow >= 0 && cursorRow < view.rows;
  if (cursorShown) writer_->MoveTo(cursorRow, screen.cursorColumn);
  writer_->Flush();
  SetCursor(cursorShown);
}

void NcursesTerminal::Resized() {
  // ncurses has taken the new size and wants its own screen redrawn: it clears
  // the terminal, and everything is drawn anew at the next show.
  writer_->Normal();
  writer_->Flush();
  wrefresh(stdscr);
  writer_->Forget();
  shownValid_ = false;
  tooSmallShown_ = false;
  lastShow_ = {};
}

void NcursesTerminal::TakeInput(int status, unsigned code) {
  if (status == KEY_CODE_YES) {
    if (code == KEY_RESIZE) {
      decoder_.TakeSilence();
      QueueDecodedKeys();
      Resized();
      return;
    }
    const char* name = keyname(static_cast<int>(code));
    decoder_.TakeNamed(name != nullptr ? name : "");
    return;
  }
  decoder_.TakeChar(static_cast<char32_t>(code));
}

void NcursesTerminal::QueueDecodedKeys() {
  for (const BiosKey& key : decoder_.Keys()) {
    // Keys typed while the terminal is too small to show the screen are not the
    // program's: the user cannot see what they would act on.
    if (view_.fits) keys_.push_back(key);
  }
  decoder_.Keys().clear();
}

bool NcursesTerminal::ReadInput(bool block) {
  if (!active_) return false;
  wtimeout(stdscr, block ? -1 : 0);
  wint_t code = 0;
  int status = wget_wch(stdscr, &code);
  if (status == ERR) {
    // A held signal cuts the wait short.
    ThrowIfHeld();
    if (block && ++failedReads_ >= kFailedReadsBeforeHangUp) std::raise(SIGHUP);
    ThrowIfHeld();
    return false;
  }
  failedReads_ = 0;
  TakeInput(status, static_cast<unsigned>(code));
  // What follows an Esc belongs to it only when it comes at once: ncurses has
  // already waited the escape delay for the byte after the Esc, and the rest of a
  // sequence gets that long again.
  while (decoder_.EscapeOpen()) {
    wtimeout(stdscr, decoder_.WaitMs());
    status = wget_wch(stdscr, &code);
    if (status == ERR) {
      decoder_.TakeSilence();
      break;
    }
    TakeInput(status, static_cast<unsigned>(code));
  }
  QueueDecodedKeys();
  return true;
}

BiosKey NcursesTerminal::WaitKey(const ScreenBuffer& screen) {
  for (;;) {
    Show(screen);
    if (!keys_.empty()) break;
    ThrowIfHeld();
    // After Shutdown no key can come; Esc backs out of whatever asks for one.
    if (!active_) return *TranslateChar(27);
    ReadInput(true);
  }
  const BiosKey key = keys_.front();
  keys_.pop_front();
  return key;
}

bool NcursesTerminal::KeyWaiting(const ScreenBuffer& screen) {
  ThrowIfHeld();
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
