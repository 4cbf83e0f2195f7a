// The source unit Sample: the main window THanWin, its start-up, its scrolling
// display and its shut-down.
#include "app/Sample.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/app_texts.h"
#include "hangul/faces.h"
#include "hangul/hangul.h"
#include "image/image.h"
#include "platform/data_file_internal.h"
#include "platform/forms/form_resource.h"
#include "platform/win32.h"
#include "text/text.h"

THanWin* HanWin = nullptr;

DibImage BackgroundImages[10];
DibImage& BackBuffer = BackgroundImages[1];
std::int32_t ScrollRow = 0;
std::int32_t ColorCycle = 0;
std::FILE* TextFile = nullptr;

const TFormClassInfo THanWin::ClassInfo = {
    "THanWin",
    {
        PublishComponent<&THanWin::HanImage>("HanImage"),
        PublishComponent<&THanWin::ScrollTime>("ScrollTime"),
    },
    {
        PublishMethod<&THanWin::FormShow>("FormShow"),
        PublishMethod<&THanWin::FormResize>("FormResize"),
        PublishMethod<&THanWin::FormKeyPress>("FormKeyPress"),
        PublishMethod<&THanWin::FormClose>("FormClose"),
        PublishMethod<&THanWin::ScrollTimeTimer>("ScrollTimeTimer"),
    },
};

namespace {

constexpr int kBandHeight = 16;  // one text row of pixels
constexpr int kLineBufferSize = 256;

// The repaint request: assigning the picture its own value makes the control
// repaint itself once the running handler has returned.
void RequestRepaint(TImage* image) { image->Picture = image->Picture; }

// True when the last of the `length` bytes is the lead byte of a double-byte
// character whose trail byte did not fit: pairing the bytes from the start as
// the string drawing does, a byte with bit 7 set takes the byte after it.
bool EndsInLeadByte(const char* line, int length) {
  int i = 0;
  while (i < length - 1) i += (static_cast<unsigned char>(line[i]) & 0x80) != 0 ? 2 : 1;
  return i == length - 1 && (static_cast<unsigned char>(line[i]) & 0x80) != 0;
}

// One line of TextFile as the standard line read gives it in text mode: at most
// size - 1 bytes, up to and including the next line feed, then a zero byte. On
// Windows text mode reads a carriage return and line feed as one line feed; the
// pair is folded here byte by byte, so that it also holds when the carriage
// return is the last byte that fits and when the line holds a zero byte. A piece
// of a longer line that would end in the lead byte of a double-byte character
// leaves that byte for the next piece, so that no character is split between two
// rows. Returns false when nothing could be read (end of file or a read error).
bool ReadTextLine(char* line, int size) {
  int length = 0;
  while (length < size - 1) {
    int c = std::getc(TextFile);
    if (c == EOF) break;
    if (c == '\r') {
      const int next = std::getc(TextFile);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, TextFile);
    }
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // As the standard read: a read error makes the whole read fail.
  if (length == 0 || std::ferror(TextFile)) return false;
  if (length == size - 1 && length > 1 && EndsInLeadByte(line, length)) {
    // A full piece of a longer line. Its last byte is a plain one (bit 7 set, not
    // a folded carriage return), so no other byte waits to be read again and the
    // one push-back the stream promises is ours.
    std::ungetc(static_cast<unsigned char>(line[length - 1]), TextFile);
    --length;
  }
  line[length] = '\0';
  return true;
}

// The next line of the scrolling display, starting again at the top of the file
// after its end. Returns false when no line can be had: no file, a file without
// a single character, or a read that fails again straight after the rewind. The
// read is repeated once at most, so a tick never waits on a file that has nothing.
bool ReadNextLine(char* line, int size) {
  if (TextFile == nullptr) return false;
  if (ReadTextLine(line, size)) return true;
  std::rewind(TextFile);  // also clears the end-of-file and error state
  return ReadTextLine(line, size);
}

// Drops the line break that ends a line, and nothing else: the last line of a
// file without a line break, and the pieces of a line too long for the buffer,
// keep their last character.
void DropLineFeed(char* line) {
  const std::size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

}  // namespace

THanWin::THanWin(TComponent* Owner) : TForm(Owner) { ReadFormResource(this, SampleDfm, ClassInfo); }

void THanWin::FormShow(TObject* /*Sender*/) {
  ScrollRow = 0;
  ColorCycle = 0;
  SelectHanFont(0);
  // Without fonts the library draws no text, but the window still comes up with
  // its picture.
  if (OpenHan("Han.Fnt", "Eng.Fnt", "", 0) == 0)
    MessageBoxA(nullptr, FontOpenFailedText, FontOpenCaption, MB_OK);
  // The symbols and Hanja of the text from the installed glyph packs; without them
  // those cells stay blank, as they always did.
  LoadInstalledHanPacks();
  // The other carried faces (with their own glyph packs) go into the next slots, for
  // a program to select; slot 0 stays the one drawn. A face whose files are missing
  // leaves its slot empty.
  for (int slot = 1; slot < HanFaceCount() && slot < FONT_SLOT_COUNT; ++slot) {
    const HanFace* face = HanFaceAt(slot);
    if (!LoadHanFont(face->hanFile, slot)) continue;
    LoadEngFont(face->engFile, slot);
    if (face->packFile != nullptr) LoadHanPack(face->packFile, slot);
  }
  SetHanColor(0);      // black ink
  SetHanBkColor(255);  // on white
  SetHanConvert(1);    // the banner is KS C 5601 text
  SetHanDrawMode(1);   // transparent: only the ink changes the picture
  RequestRepaint(HanImage);

  DibImage& picture = BackgroundImages[0];
  LoadPcx(&picture, "Test.Pcx");
  const int width = HanImage->Width;
  const int height = HanImage->Height;
  // A control without pixels gets no back buffer: the ticks then draw no band.
  if (width > 0 && height > 0) {
    if (picture.width > 0) {
      CreateImage(&BackBuffer, width, height, picture.bpp);
      if (BackBuffer.width > 0)
        StretchCopyImage(&BackBuffer, 0, 0, BackBuffer.width, BackBuffer.height, &picture, 0, 0,
                         picture.width, picture.height);
    } else if (CreateImage(&BackBuffer, width, height, 8) != 0) {
      // No picture: a white one in DefaultPalette stands in, on which the black
      // banner and the coloured lines show.
      std::memset(BackBuffer.pixels, 255, static_cast<std::size_t>(BackBuffer.size));
    }
  }
  if (BackBuffer.width > 0)
    StretchImageRect(HanImage, 0, 0, HanImage->Width, HanImage->Height, &BackBuffer, 0, 0,
                     BackBuffer.width, BackBuffer.height);
  DrawHanParagraph(HanImage, BannerText);
  SetHanConvert(0);  // the lines of "Test.Txt" are Johab text
  TextFile = OpenDataFile("Test.Txt", "rt");
}

void THanWin::FormResize(TObject* /*Sender*/) {
  HanImage->Height = ClientHeight / 16 * 16;
  HanImage->Width = ClientWidth / 8 * 8;
  HanImage->Top = (ClientHeight - HanImage->Height) / 2;
  HanImage->Left = (ClientWidth - HanImage->Width) / 2;
}

void THanWin::FormKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key == '\r') {
    ScrollTime->Enabled = !ScrollTime->Enabled;
    Key = '\0';
  }
}

void THanWin::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  for (DibImage& image : BackgroundImages)
    if (image.width > 0) FreeImage(&image);
  CloseHan();
}

void THanWin::ScrollTimeTimer(TObject* /*Sender*/) {
  char line[kLineBufferSize];
  std::memset(line, 0, sizeof line);
  // With no line to be had the row shows the band alone.
  if (ReadNextLine(line, kLineBufferSize)) DropLineFeed(line);

  RequestRepaint(HanImage);
  SetHanColor(ColorCycle);
  const int width = HanImage->Width;
  const int height = HanImage->Height;
  // Everything moves up one text row; a control of one row or less has nothing to move.
  if (height > kBandHeight)
    StretchBlt(HanImage->Canvas->Handle, 0, 0, width, height - kBandHeight,
               HanImage->Canvas->Handle, 0, kBandHeight, width, height - kBandHeight, SRCCOPY);
  // The next band of the picture goes into the freed row; a back buffer without
  // a whole band has none to give.
  if (BackBuffer.rows > 0)
    PutImageRect(HanImage, 0, height - kBandHeight, &BackBuffer, 0, ScrollRow * kBandHeight,
                 BackBuffer.width, kBandHeight);
  DrawHanString(HanImage, 1, height / 16 - 1, line);

  ++ScrollRow;
  if (ScrollRow >= BackBuffer.rows) ScrollRow = 0;
  ++ColorCycle;
  if (ColorCycle > 255) ColorCycle = 0;
}
