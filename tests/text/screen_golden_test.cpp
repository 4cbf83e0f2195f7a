// Whole screens of text against digests recorded from the library's own output,
// so that work on the drawing path keeps every pixel as it was. The fonts are
// made here from a fixed pseudo-random sequence (dense, every bit position
// used), and so are the lines: English characters and double-byte codes of every
// lead byte, some of which have no jamo at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"

namespace {

// A fixed sequence of pseudo-random numbers (a 64-bit linear congruence).
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  unsigned Next(unsigned below) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<unsigned>((state_ >> 33) % below);
  }

 private:
  std::uint64_t state_;
};

std::string RandomBytes(Sequence& sequence, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(sequence.Next(256));
  return bytes;
}

// `count` lines of `cells` cells: a third English, the rest double-byte codes
// with a lead byte of 0x80..0xFF and a non-zero trail byte.
std::vector<std::string> RandomLines(Sequence& sequence, int count, int cells) {
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k) {
    std::string line;
    int used = 0;
    while (used < cells) {
      if (sequence.Next(3) == 0 || used + 2 > cells) {
        line += static_cast<char>(32 + sequence.Next(95));
        used += 1;
      } else {
        line += static_cast<char>(0x80 + sequence.Next(128));
        line += static_cast<char>(1 + sequence.Next(255));
        used += 2;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The fonts of the sequence in slot 0 of a fresh current directory.
class RandomFonts {
 public:
  RandomFonts() {
    Sequence sequence(20240607);
    WriteFile("Han.Fnt", RandomBytes(sequence, HAN_FONT_FILE_SIZE));
    WriteFile("Eng.Fnt", RandomBytes(sequence, ENG_FONT_FILE_SIZE));
    WriteFile("Code.Dat", SyntheticCodeTable());
    opened_ = OpenHan("Han.Fnt", "Eng.Fnt", "", 0);
    SetHanConvert(0);
  }
  ~RandomFonts() {
    CloseHan();
    SetHanDrawMode(1);
    TakeMessageBoxes();
  }
  RandomFonts(const RandomFonts&) = delete;
  RandomFonts& operator=(const RandomFonts&) = delete;
  int opened() const { return opened_; }

 private:
  ScopedTempDir dir_;
  int opened_ = 0;
};

// A background in which every pixel differs from its neighbours.
void FillPattern(TImage* control) {
  TBitmap* bitmap = control->Picture->Bitmap;
  for (int y = 0; y < bitmap->Height; ++y) {
    std::uint32_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width; ++x) {
      const std::uint32_t mixed =
          static_cast<std::uint32_t>(x) * 0x00030507u ^ static_cast<std::uint32_t>(y) << 9;
      row[x] = mixed & 0x00FFFFFFu;
    }
  }
}

TEST(ScreenGolden, TextScreensKeepTheirPixels) {
  RandomFonts fonts;
  ASSERT_EQ(fonts.opened(), 1);
  struct Case {
    const char* name;
    int transparent;
    bool atCells;  // DrawHanString at text cells, else DrawHanStringXY off the grid
    int width, height;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"transparent at cells", 1, true, 608, 416, 0x9fd6ed435bcfb7acu},
      {"opaque at cells", 0, true, 608, 416, 0x279ab25937a49114u},
      {"transparent off the grid, clipped", 1, false, 601, 413, 0x7274e8dd422b6df2u},
      {"opaque off the grid, clipped", 0, false, 601, 413, 0xb4a6d2f55e3f6faau},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sequence sequence(77);
    const std::vector<std::string> lines = RandomLines(sequence, 26, c.atCells ? 76 : 80);
    TImage control(nullptr);
    control.Width = c.width;
    control.Height = c.height;
    (void)control.Canvas->Handle;  // makes the bitmap
    FillPattern(&control);
    SetHanDrawMode(c.transparent);
    for (int k = 0; k < 26; ++k) {
      SetHanColor(static_cast<int>(sequence.Next(256)));
      SetHanBkColor(static_cast<int>(sequence.Next(256)));
      const char* text = lines[static_cast<std::size_t>(k)].c_str();
      if (c.atCells)
        DrawHanString(&control, 0, k, text);
      else
        DrawHanStringXY(&control, -5 + 3 * (k % 4), 3 + 16 * k, text);
    }
    EXPECT_EQ(PixelDigest(&control), c.digest) << std::hex << PixelDigest(&control);
  }
}

}  // namespace
