// The solver's PDF document, drawn with cairo on its PDF surface.  The type is
// DejaVu Sans, found through fontconfig (a near match when it is missing), and
// every string of the puzzle goes from code page 437 to Unicode on the way in.
//
// Page 1 holds the title, the grid and as many clues as fit below it, in two
// columns; the clues run on through the columns of further pages.  The
// completed blank, when asked for, has the last page to itself.

#include "crossword/commands/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "crossword/puzzle/numbering.h"

namespace lexigrid {
namespace {

// Measures in points, 72 to the inch.
constexpr double kMargin = 42;
constexpr double kTitleSize = 16;
constexpr double kTitleGap = 14;         // between the title and the grid
constexpr double kMaxCell = 26;          // a small grid is not blown up beyond this
constexpr double kGridShare = 0.5;       // of the page's height, at most, for the grid above the clues
constexpr double kSolutionShare = 0.85;  // for the completed blank on its own page
constexpr double kOuterLine = 1.5, kInnerLine = 0.6;
constexpr double kClueGap = 22;  // between the grid and the clues below it
constexpr int kColumns = 2;
constexpr double kGutter = 18;
constexpr double kClueSize = 10;
constexpr double kHeadingSize = 11;
constexpr double kLeading = 12.5;
constexpr double kNumberGap = 5;  // between a clue's number and its text

struct PageSize {
  double width, height;
};

PageSize SizeOf(Paper paper) {
  return paper == Paper::kLetter ? PageSize{612, 792} : PageSize{595.2756, 841.8898};
}

// A font that fontconfig matched, as a cairo font face.
class Font {
 public:
  Font() = default;
  ~Font() {
    if (face_ != nullptr) cairo_font_face_destroy(face_);
    if (pattern_ != nullptr) FcPatternDestroy(pattern_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The best match for a fontconfig name such as "DejaVu Sans:bold".
  bool Find(const char* name) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (wanted == nullptr) return false;
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    pattern_ = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    FcChar8* file = nullptr;
    if (pattern_ == nullptr || FcPatternGetString(pattern_, FC_FILE, 0, &file) != FcResultMatch) return false;
    face_ = cairo_ft_font_face_create_for_pattern(pattern_);
    return cairo_font_face_status(face_) == CAIRO_STATUS_SUCCESS;
  }
  cairo_font_face_t* Face() const { return face_; }

 private:
  FcPattern* pattern_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
};

std::string Unicode(std::string_view cp437) {
  return host::Cp437ToUtf8Glyphs(cp437);
}

// Where the clues go: the columns of the page in hand, from `top` down.
struct Frame {
  double top = 0, bottom = 0;
  int column = 0;
  double y = 0;  // the top of the next line
  bool empty = true;
};

// A clue as set: its number and the lines its text wraps to.
struct ClueBlock {
  std::string number;
  std::vector<std::string> lines;
};

class Document {
 public:
  Document(cairo_t* cr, const PuzzleState& state, PageSize page, const Font& regular, const Font& bold)
      : cr_(cr), state_(state), grids_(NumberPuzzle(state)), page_(page), regular_(regular), bold_(bold) {
    size_ = std::clamp<int>(state.Size, 1, 23);
    columnWidth_ = (page.width - 2 * kMargin - (kColumns - 1) * kGutter) / kColumns;
    UseFont(bold_, kClueSize);
    numberField_ = Advance("888") + kNumberGap;
  }

  void PuzzlePages() {
    const double gridBottom = TitleAndGrid(false, "", kGridShare);
    frame_.top = gridBottom + kClueGap;
    frame_.bottom = page_.height - kMargin;
    frame_.y = frame_.top;
    // A page too full for a heading and a line starts the clues on the next.
    if (frame_.bottom - frame_.top < 3 * kLeading) NewPage();
    Section("ACROSS", state_.AcrossList, true);
    Section("DOWN", state_.DownList, false);
    cairo_show_page(cr_);
  }

  void SolutionPage() {
    TitleAndGrid(true, "Solution", kSolutionShare);
    cairo_show_page(cr_);
  }

 private:
  void UseFont(const Font& font, double size) {
    cairo_set_font_face(cr_, font.Face());
    cairo_set_font_size(cr_, size);
  }
  double Advance(const std::string& utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    return extents.x_advance;
  }
  void TextAt(double x, double baseline, const std::string& utf8) {
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, utf8.c_str());
  }

  // The title centred at the top, a subtitle under it when there is one, and the
  // grid in at most `share` of the page's height; returns the grid's bottom edge.
  double TitleAndGrid(bool letters, const std::string& subtitle, double share) {
    const double width = page_.width - 2 * kMargin;
    const std::string title = Unicode(state_.Title);
    double titleSize = kTitleSize;
    UseFont(bold_, titleSize);
    // A title wider than the page is set smaller.
    if (const double w = Advance(title); w > width) {
      titleSize *= width / w;
      UseFont(bold_, titleSize);
    }
    double y = kMargin + titleSize;
    TextAt((page_.width - Advance(title)) / 2, y, title);
    if (!subtitle.empty()) {
      UseFont(regular_, kHeadingSize);
      y += kHeadingSize * 1.6;
      TextAt((page_.width - Advance(subtitle)) / 2, y, subtitle);
    }
    y += kTitleGap;

    const double side = std::min({width, (page_.height - 2 * kMargin) * share, size_ * kMaxCell});
    const double cell = side / size_;
    const double left = (page_.width - side) / 2;
    Grid(left, y, cell, letters);
    return y + side;
  }

  void Grid(double left, double top, double cell, bool letters) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (int row = 1; row <= size_; ++row)
      for (int col = 1; col <= size_; ++col)
        if (grids_.NumberGrid[GridIndex(row, col)] == kBlackSquare)
          cairo_rectangle(cr_, left + (col - 1) * cell, top + (row - 1) * cell, cell, cell);
    cairo_fill(cr_);

    cairo_set_line_width(cr_, kInnerLine);
    for (int i = 1; i < size_; ++i) {
      cairo_move_to(cr_, left + i * cell, top);
      cairo_line_to(cr_, left + i * cell, top + size_ * cell);
      cairo_move_to(cr_, left, top + i * cell);
      cairo_line_to(cr_, left + size_ * cell, top + i * cell);
    }
    cairo_stroke(cr_);
    cairo_set_line_width(cr_, kOuterLine);
    cairo_rectangle(cr_, left, top, size_ * cell, size_ * cell);
    cairo_stroke(cr_);

    const double numberSize = std::clamp(cell * 0.3, 4.5, 8.0);
    UseFont(regular_, numberSize);
    for (int row = 1; row <= size_; ++row) {
      for (int col = 1; col <= size_; ++col) {
        const std::uint16_t number = grids_.NumberGrid[GridIndex(row, col)];
        if (number >= kWordStart) continue;
        TextAt(left + (col - 1) * cell + cell * 0.08, top + (row - 1) * cell + cell * 0.08 + numberSize * 0.8,
               std::to_string(number));
      }
    }
    if (!letters) return;

    // Letters sit low in the cell, clear of the number in its corner.
    const double letterSize = cell * 0.5;
    UseFont(regular_, letterSize);
    for (int row = 1; row <= size_; ++row) {
      for (int col = 1; col <= size_; ++col) {
        const std::size_t at = GridIndex(row, col);
        const std::uint8_t letter = grids_.LetterGrid[at];
        if (grids_.NumberGrid[at] == kBlackSquare || letter == 0 || letter == ' ') continue;
        const std::string text = Unicode(std::string_view(reinterpret_cast<const char*>(&letter), 1));
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        const double x = left + (col - 1) * cell + (cell - extents.width) / 2 - extents.x_bearing;
        TextAt(x, top + row * cell - cell * 0.17, text);
      }
    }
  }

  // The words of one list under their heading; the across list's first record
  // is the puzzle's header when its column is 0.
  void Section(const char* heading, const SortedWordList& list, bool skipHeader) {
    std::vector<ClueBlock> blocks;
    for (const WordRec& w : WordsOf(list, skipHeader)) {
      if (!WordInGrid(w, state_.Size)) continue;
      blocks.push_back(ClueBlock{std::to_string(grids_.NumberGrid[GridIndex(w.Row, w.Col)]),
                                 Wrap(Unicode(w.ClueText()), columnWidth_ - numberField_)});
    }

    // The heading stays with the first clue under it, and has some room above
    // it unless it heads a column.
    const double headingHeight = kLeading * 1.4, spaceAbove = kLeading * 0.6;
    const double firstHeight = blocks.empty() ? 0 : static_cast<double>(blocks[0].lines.size()) * kLeading;
    if (!frame_.empty && frame_.y + spaceAbove + headingHeight + firstHeight > frame_.bottom) NextColumn();
    if (!frame_.empty) frame_.y += spaceAbove;
    UseFont(bold_, kHeadingSize);
    TextAt(ColumnLeft(), frame_.y + kHeadingSize, heading);
    frame_.y += headingHeight;
    frame_.empty = false;

    for (const ClueBlock& block : blocks) {
      const double height = static_cast<double>(block.lines.size()) * kLeading;
      if (frame_.y + height > frame_.bottom) NextColumn();
      const double left = ColumnLeft();
      UseFont(bold_, kClueSize);
      TextAt(left + numberField_ - kNumberGap - Advance(block.number), frame_.y + kClueSize, block.number);
      UseFont(regular_, kClueSize);
      for (const std::string& line : block.lines) {
        TextAt(left + numberField_, frame_.y + kClueSize, line);
        frame_.y += kLeading;
      }
      frame_.empty = false;
    }
  }

  double ColumnLeft() const { return kMargin + frame_.column * (columnWidth_ + kGutter); }

  void NextColumn() {
    if (++frame_.column == kColumns) {
      NewPage();
      return;
    }
    frame_.y = frame_.top;
    frame_.empty = true;
  }

  // Pages after the first have their whole height for the columns.
  void NewPage() {
    cairo_show_page(cr_);
    frame_.top = kMargin;
    frame_.bottom = page_.height - kMargin;
    frame_.column = 0;
    frame_.y = frame_.top;
    frame_.empty = true;
  }

  // The lines a text breaks into at its blanks to fit `width` in the clue type;
  // a word wider than a line is broken where it must be.  An empty text is one
  // empty line.
  std::vector<std::string> Wrap(const std::string& text, double width) {
    UseFont(regular_, kClueSize);
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t space = text.find(' ', at);
      const std::size_t end = space == std::string::npos ? text.size() : space;
      std::string word = text.substr(at, end - at);
      at = end == text.size() ? end : end + 1;
      if (word.empty()) continue;
      std::string joined = line.empty() ? word : line + " " + word;
      if (Advance(joined) <= width) {
        line = std::move(joined);
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      // A word too long for a line of its own goes character by character.
      while (Advance(word) > width) {
        std::size_t cut = 0, fits = 0;
        while (cut < word.size()) {
          std::size_t next = cut + 1;
          while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
          if (Advance(word.substr(0, next)) > width) break;
          fits = cut = next;
        }
        if (fits == 0) break;
        lines.push_back(word.substr(0, fits));
        word.erase(0, fits);
      }
      line = std::move(word);
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
  }

  cairo_t* cr_;
  const PuzzleState& state_;
  PuzzleGrids grids_;
  PageSize page_;
  const Font& regular_;
  const Font& bold_;
  int size_ = 0;
  double columnWidth_ = 0;
  double numberField_ = 0;
  Frame frame_;
};

cairo_status_t CollectBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PdfDocument(const PuzzleState& state, const PdfOptions& options, std::string& bytes,
                 std::string& reason) {
  Font regular, bold;
  if (!regular.Find("DejaVu Sans") || !bold.Find("DejaVu Sans:bold")) {
    reason = "no font found (fontconfig matched none)";
    return false;
  }
  bytes.clear();
  const PageSize page = SizeOf(options.paper);
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(CollectBytes, &bytes, page.width, page.height);
  const std::string title = Unicode(state.Title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Lexigrid");
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  // Glyph positions as the font designs them, not snapped to a device's pixels.
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, fontOptions);
  cairo_font_options_destroy(fontOptions);
  {
    Document document(cr, state, page, regular, bold);
    document.PuzzlePages();
    if (options.solution) document.SolutionPage();
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    reason = cairo_status_to_string(status);
    return false;
  }
  return true;
}

Paper PaperOfSize(unsigned widthMm, unsigned heightMm) {
  return widthMm == 216 && heightMm == 279 ? Paper::kLetter : Paper::kA4;
}

Paper LocalePaper() {
  const locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return Paper::kA4;
  // The paper's measures come as numbers in the place of the string pointer.
  auto measure = [locale](nl_item item) {
    const char* answer = nl_langinfo_l(item, locale);
    unsigned value = 0;
    std::memcpy(&value, &answer, sizeof value);
    return value;
  };
  const Paper paper = PaperOfSize(measure(_NL_PAPER_WIDTH), measure(_NL_PAPER_HEIGHT));
  freelocale(locale);
  return paper;
}

}  // namespace lexigrid
