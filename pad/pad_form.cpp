/*
 * Keeps an editor window in step with its document by turning key events into edits and drawing
 * the result into an off-screen 24-bit image. Key-down events cover caret moves, mode switches and
 * deletion, while key presses carry typed characters and control codes; one flag passes from the
 * first to the second. Most edits end in Repaint, which lays the text out afresh, scrolls to the
 * caret and copies the image to the page. Rows are not kept between calls, so vertical moves, Home
 * and End compute their own layout after committing the syllable. Repaint does nothing until
 * FormShow has created the image.
 */
#include "pad/pad_form.h"

#include <algorithm>
#include <cstring>

#include "hangul/hangul.h"
#include "pad/pad_layout.h"
#include "platform/win32.h"
#include "text/text.h"

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 400;
constexpr int kMargin = 4;         // blank pixels left and right of the text
constexpr int kRowHeight = 16;     // a row of text
constexpr int kStatusHeight = 20;  // the status line at the bottom
constexpr int kTextWidth = kClientWidth - 2 * kMargin;
// Whole rows only: (400 - 20) / 16 gives 23, and the 12 pixels left over stay blank above the
// status line.
constexpr int kVisibleRows = (kClientHeight - kStatusHeight) / kRowHeight;

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kPreedit{255, 221, 128};  // behind the syllable being composed
constexpr Rgb kStatusPaper{214, 219, 230};

// Fills a rectangle of a 24-bit image (rows top-down, blue green red).
void FillRect(DibImage& image, int x, int y, int w, int h, Rgb colour) {
  // Clipping keeps the writes inside the image: x = -4 with w = 10 fills columns 0 to 5, and a
  // rectangle wholly outside fills nothing.
  const int left = std::max(x, 0), right = std::min(x + w, image.width);
  const int top = std::max(y, 0), bottom = std::min(y + h, image.height);
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* p = image.pixels + row * image.stride + left * 3;
    for (int col = left; col < right; ++col, p += 3) {
      p[0] = colour.b;
      p[1] = colour.g;
      p[2] = colour.r;
    }
  }
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) PadAppendUtf8(c, out);
  return out;
}

void DrawText(DibImage& image, int x, int y, const std::string& utf8, Rgb ink) {
  SetHanColorRgb(ink.r, ink.g, ink.b);
  PutUtf8StringXY(&image, x, y, utf8.c_str());
}

}  // namespace

TPadForm::TPadForm(TComponent* Owner) : TForm(Owner) {
  Caption = "hanpad";
  ClientWidth = kClientWidth;
  ClientHeight = kClientHeight;
  BorderStyle = bsSingle;
  BorderIcons = {biSystemMenu, biMinimize};
  KeyPreview = true;
  Page = new TImage(this);
  Page->Width = kClientWidth;
  Page->Height = kClientHeight;
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  OnKeyPress = [this](TObject* sender, char& key) { FormKeyPress(sender, key); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TPadForm::~TPadForm() {
  // view_ starts zeroed, so a form that was never shown has no image to free.
  if (view_.width > 0) FreeImage(&view_);
}

void TPadForm::FormShow(TObject* /*Sender*/) {
  CreateImage(&view_, kClientWidth, kClientHeight, 24);
  SetHanDrawMode(1);  // transparent: the highlight shows behind the glyphs
  Repaint();
}

void TPadForm::FormKeyDown(TObject* /*Sender*/, std::uint16_t& Key, TShiftState Shift) {
  PadDocument& d = Document;
  switch (Key) {
    case VK_RMENU:
    case VK_HANGUL: d.ToggleKorean(); break;
    case VK_SPACE:
      // A plain space returns here without a repaint and is left for FormKeyPress to type.
      if (!Shift.Contains(ssShift)) return;
      d.ToggleKorean();
      swallowSpace_ = true;
      break;
    case VK_LEFT:
      d.CommitPreedit();  // the syllable joins the text before the caret
      if (d.Caret() > 0) d.MoveCaret(d.Caret() - 1);
      break;
    case VK_RIGHT:
      // Committing a syllable puts the caret after it: that is the move.
      if (d.Preedit().empty()) d.MoveCaret(d.Caret() + 1);
      d.CommitPreedit();
      break;
    case VK_UP: MoveVertically(-1); break;
    case VK_DOWN: MoveVertically(1); break;
    case VK_HOME:
    case VK_END: {
      d.CommitPreedit();
      const std::vector<PadRow> rows = PadLayOut(d.Text(), kTextWidth);
      const PadRow& row = rows[PadRowOf(rows, d.Caret())];
      d.MoveCaret(Key == VK_HOME ? row.start : row.end);
      break;
    }
    case VK_DELETE:
      d.CommitPreedit();
      if (d.Caret() < d.Text().size()) {
        // Deleting forwards is a step over the next character and a backspace; the size check
        // makes it do nothing at the end of the text.
        d.MoveCaret(d.Caret() + 1);
        d.Backspace();
      }
      break;
    case VK_F2:
      d.SetEncoding(d.Encoding() == PadEncoding::Utf8 ? PadEncoding::EucKr : PadEncoding::Utf8);
      break;
    default: return;
  }
  Repaint();
}

void TPadForm::MoveVertically(int rows) {
  PadDocument& d = Document;
  d.CommitPreedit();
  const std::vector<PadRow> layout = PadLayOut(d.Text(), kTextWidth);
  const std::size_t row = PadRowOf(layout, d.Caret());
  // Signed, so that going up from row 0 gives -1 and stops below instead of wrapping round. The
  // caret then stays on its row, though the syllable is already committed.
  const long target = static_cast<long>(row) + rows;
  if (target < 0 || target >= static_cast<long>(layout.size())) return;
  // Pixels carry over, not a character count: from behind two syllables (x = 32) the caret lands
  // behind four Latin letters. The x is measured anew on each move, so crossing a short row loses
  // the earlier column.
  const int x = PadXOf(d.Text(), layout[row], d.Caret());
  d.MoveCaret(PadIndexAt(d.Text(), layout[static_cast<std::size_t>(target)], x));
}

void TPadForm::FormKeyPress(TObject* /*Sender*/, char& Key) {
  PadDocument& d = Document;
  const char key = Key;
  // A zero key means "handled" to the VCL, so the rest of the method works on the copy.
  Key = '\0';
  if (key == ' ' && swallowSpace_) {
    swallowSpace_ = false;
    return;
  }
  // Another key press also drops the flag, so that it cannot swallow a space typed later.
  swallowSpace_ = false;
  if (key == '\b') {
    d.Backspace();
  } else if (key == '\r') {
    d.Enter();
  } else if (key == 19) {  // Ctrl+S
    std::string error;
    message_ = d.Save(error) ? "saved" : error;
  } else if (key == 17) {  // Ctrl+Q
    Close();
    return;
  } else if (static_cast<unsigned char>(key) >= 0x20 && static_cast<unsigned char>(key) < 0x7F) {
    d.Type(key);
  } else {
    return;
  }
  Repaint();
}

void TPadForm::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) { CloseHan(); }

void TPadForm::Repaint() {
  if (view_.width <= 0) return;
  const PadDocument& d = Document;
  const std::u32string preedit = d.Preedit();
  // The page shows the text with the syllable being composed at the caret.
  const std::u32string text = d.CommittedText();
  const std::size_t caret = d.Caret();
  const std::vector<PadRow> rows = PadLayOut(text, kTextWidth);
  const std::size_t caretRow = PadRowOf(rows, caret);
  // Scrolls just far enough to show the caret's row: with topRow_ 0 and the caret on row 30, the
  // top becomes 30 - 23 + 1 = 8 and rows 8 to 30 are shown.
  if (caretRow < topRow_) topRow_ = caretRow;
  if (caretRow >= topRow_ + kVisibleRows) topRow_ = caretRow - kVisibleRows + 1;

  FillRect(view_, 0, 0, kClientWidth, kClientHeight, kPaper);
  for (std::size_t r = topRow_; r < rows.size() && r < topRow_ + kVisibleRows; ++r) {
    const int y = static_cast<int>(r - topRow_) * kRowHeight;
    if (r == caretRow) {
      const int x = kMargin + PadXOf(text, rows[r], caret);
      if (preedit.empty()) {
        FillRect(view_, x, y, 2, kRowHeight, kInk);  // the caret
      } else {
        // The highlight is as wide as the preedit's characters together, 16 pixels for one
        // syllable. It has to be painted before the row's text, which it would otherwise cover.
        int w = 0;
        for (char32_t c : preedit) w += PadCharWidth(c);
        FillRect(view_, x, y, w, kRowHeight, kPreedit);
      }
    }
    DrawText(view_, kMargin, y, Utf8(text.substr(rows[r].start, rows[r].end - rows[r].start)),
             kInk);
  }

  // The status line: mode, line and column, encoding, file.
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < caret; ++i) {
    if (text[i] == U'\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  const int statusTop = kClientHeight - kStatusHeight;
  FillRect(view_, 0, statusTop, kClientWidth, kStatusHeight, kStatusPaper);
  const std::string status =
      std::string(d.Korean() ? "한글 2-set" : "English") + "   line " + std::to_string(line) +
      ", column " + std::to_string(column) + "   " + PadEncodingName(d.Encoding()) + "   " +
      d.Path() + (d.Modified() ? " *" : "") + (message_.empty() ? "" : "   " + message_);
  // Two pixels down centres the 16-pixel glyphs in the 20-pixel strip.
  DrawText(view_, kMargin, statusTop + 2, status, kInk);

  PutImageRect(Page, 0, 0, &view_, 0, 0, kClientWidth, kClientHeight);
  Page->Picture = Page->Picture;  // the repaint request
}
