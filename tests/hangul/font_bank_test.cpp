// Font loading, library start-up and shut-down.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hangul/hangul_internal.h"
#include "tests/hangul/hangul_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using namespace hantest;

// Runs OpenHan, CloseHan and the two font loaders on synthetic files and checks what they leave in
// the engine's module-level state: the font bank, the code table and the two glyph canvases. The
// salt inside a synthetic font tells which file a slot was filled from, and the byte at
// KS_TO_JOHAB_OFFSET tells whether the code table counts as loaded. Messages are captured rather
// than shown, and Shown() hands them over and empties the list, so each call to it covers what
// happened since the one before. All this state outlives a test, so the fixture clears it both
// before and after.
class FontBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    TakeMessageBoxes();
  }
  void TearDown() override {
    // Runs even when an ASSERT left the test early, so an allocation failure still armed does not
    // reach the next test.
    PlatformFailAllocation(0);
    ResetEngine();
    TakeMessageBoxes();
  }

  // Captured messages as (caption, text) pairs, each checked for owner and style.
  static std::vector<std::pair<std::string, std::string>> Shown() {
    std::vector<std::pair<std::string, std::string>> out;
    // EXPECT and not ASSERT in this loop: ASSERT returns without a value, which a function
    // returning a list cannot do.
    for (const CapturedMessageBox& box : TakeMessageBoxes()) {
      EXPECT_EQ(box.owner, nullptr);
      EXPECT_EQ(box.type, MB_OK);
      out.emplace_back(box.caption, box.text);
    }
    return out;
  }

  ScopedTempDir dir_;
};

using MessageList = std::vector<std::pair<std::string, std::string>>;
const std::string kCaption = Cp949("오류");
const std::string kRangeText = Cp949("OpenHan()의 4번째 인자값의 범위는 0 - 9 까지입니다.");
const std::string kFontText = Cp949("글꼴 파일이 없거나 규격이 맞지 않습니다.");
const std::string kCodeText = Cp949("코드 파일을 열 수 없습니다.");

TEST_F(FontBankTest, MessagesAreCp949) {
  WriteFontFiles(1);
  WriteFile("Code.Dat", CodeDatFile());
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 10), 0);
  const MessageList shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  // Spelled as raw bytes, because the other tests build their expected texts with Cp949() and
  // would not notice a mistake shared with it.
  EXPECT_EQ(shown[0].first, "\xBF\xC0\xB7\xF9");                    // 오류
  // 13 bytes: 9 for "OpenHan()", 2 for the Hangul syllable, 1 for the space and 1 for the digit.
  EXPECT_EQ(shown[0].second.substr(0, 13), "OpenHan()\xC0\xC7 4");  // OpenHan()의 4
}

TEST_F(FontBankTest, SlotOutOfRangeOpensNothing) {
  WriteFontFiles(1);
  WriteFile("Code.Dat", CodeDatFile());
  // 10 is the first slot past the bank, 65535 the largest value the parameter type holds.
  for (std::uint16_t slot : {std::uint16_t{10}, std::uint16_t{65535}}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", slot), 0);
    EXPECT_EQ(Shown(), (MessageList{{kCaption, kRangeText}}));
    // Neither salt can be negative, so a sum of 0 means both are 0. A blank English part gives (0
    // ^ 32) / 0x55, which integer division makes 0.
    for (int s = 0; s < FONT_SLOT_COUNT; ++s) EXPECT_EQ(HanSaltOf(s) + EngSaltOf(s), 0);
    // Code.Dat is present and valid here, so a zero marker shows that the slot is refused before
    // the table is read.
    EXPECT_EQ(CodeTable[KS_TO_JOHAB_OFFSET], 0);
    EXPECT_FALSE(ImageHoldsPixels(&ConvGlyphCanvas));
  }
  // The loaders refuse such slots too, rather than write past the bank.
  EXPECT_EQ(LoadHanFont("Han.Fnt", FONT_SLOT_COUNT), 0);
  // One loader gets the index just past the bank and the other the one just before it, so both
  // ends are covered.
  EXPECT_EQ(LoadEngFont("Eng.Fnt", -1), 0);
}

// Slot 0 holds fonts of salt 1 before each case; the files present are of salt 2.
// A FIFO or a folder in a file's place is a file that does not open, and is not
// waited on.
TEST_F(FontBankTest, FailuresOfTheFirstOpen) {
  enum Kind { kMissing, kFile, kFifo, kFolder };
  struct Case {
    const char* name;
    Kind han, eng, code;
    int result;
    MessageList messages;
    // Salts in slot 0 after the call: 1 means the old font stayed, 2 that the new one was loaded.
    // They show the order of the steps: without the Hangul font both stay 1, without the English
    // one the Hangul part is already 2, and without the code table both are 2.
    int hanSalt, engSalt;
    bool canvases;
  };
  const Case cases[] = {
      {"no Hangul font", kMissing, kFile, kFile, 0, {{kCaption, kFontText}}, 1, 1, false},
      {"no English font", kFile, kMissing, kFile, 0, {{kCaption, kFontText}}, 2, 1, false},
      {"no Code.Dat", kFile, kFile, kMissing, 0, {{kCaption, kCodeText}}, 2, 2, false},
      {"Hangul font a FIFO", kFifo, kFile, kFile, 0, {{kCaption, kFontText}}, 1, 1, false},
      {"English font a FIFO", kFile, kFifo, kFile, 0, {{kCaption, kFontText}}, 2, 1, false},
      {"Code.Dat a FIFO", kFile, kFile, kFifo, 0, {{kCaption, kCodeText}}, 2, 2, false},
      {"Code.Dat a folder", kFile, kFile, kFolder, 0, {{kCaption, kCodeText}}, 2, 2, false},
      {"everything there", kFile, kFile, kFile, 1, {}, 2, 2, true},
  };
  // Opening a FIFO for reading normally blocks until a writer comes, and none comes here, so a
  // loader that waits would hang the test instead of failing it.
  const HangGuard guard(60);
  auto make = [](const char* name, Kind kind, const std::string& bytes) {
    // Clears whatever the case before left under this name, be it file, FIFO or folder. For
    // kMissing nothing follows, and the name stays free.
    std::filesystem::remove_all(name);
    if (kind == kFile) WriteFile(name, bytes);
    if (kind == kFifo) MakeFifo(name);
    // On POSIX systems a folder can be opened for reading and fails at the read, so it takes
    // another path than a missing file.
    if (kind == kFolder) std::filesystem::create_directory(name);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroes the table marker and frees the canvases, which makes every case a first open;
    // otherwise the row that succeeds would decide what a row added after it sees.
    ResetEngine();
    WriteFontFiles(1, "old.han", "old.eng");
    ASSERT_EQ(LoadHanFont("old.han", 0) + LoadEngFont("old.eng", 0), 2);
    make("Han.Fnt", c.han, HanFontFile(2));
    make("Eng.Fnt", c.eng, EngFontFile(2));
    make("Code.Dat", c.code, CodeDatFile());

    EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), c.result);
    EXPECT_EQ(Shown(), c.messages);
    EXPECT_EQ(HanSaltOf(0), c.hanSalt);
    EXPECT_EQ(EngSaltOf(0), c.engSalt);
    EXPECT_EQ(ImageHoldsPixels(&ConvGlyphCanvas), c.canvases);
    EXPECT_EQ(ImageHoldsPixels(&PlainGlyphCanvas), c.canvases);
    // The marker must be set exactly when the open succeeded, since a later OpenHan goes by it
    // when it decides whether to read the table.
    EXPECT_EQ(CodeTable[KS_TO_JOHAB_OFFSET] != 0, c.result == 1);
  }
}

TEST_F(FontBankTest, NullFileNameIsAFileThatDoesNotOpen) {
  WriteFontFiles(1);
  // No Code.Dat is written in this test, so two font messages and no code file message also show
  // that both calls stop at the fonts.
  EXPECT_EQ(OpenHan(nullptr, "Eng.Fnt", "", 0), 0);
  EXPECT_EQ(OpenHan("Han.Fnt", nullptr, "", 0), 0);
  EXPECT_EQ(Shown(), (MessageList{{kCaption, kFontText}, {kCaption, kFontText}}));
}

TEST_F(FontBankTest, CodeDatIsTriedAgainAfterItWasMissing) {
  WriteFontFiles(1);
  // The failed read leaves the marker at zero, and that is what makes the second call try the file
  // again.
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 0);
  EXPECT_EQ(Shown(), (MessageList{{kCaption, kCodeText}}));
  const std::string table = CodeDatFile();
  WriteFile("Code.Dat", table);
  EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  EXPECT_TRUE(Shown().empty());
  // The table is kept byte for byte as in the file, with both directions in their file order.
  EXPECT_EQ(std::memcmp(CodeTable, table.data(), CODE_TABLE_SIZE), 0);
  EXPECT_TRUE(ImageHoldsPixels(&ConvGlyphCanvas));
  EXPECT_TRUE(ImageHoldsPixels(&PlainGlyphCanvas));
  EXPECT_EQ(ConvGlyphCanvas.width, 32);
  EXPECT_EQ(ConvGlyphCanvas.height, 16);
  EXPECT_EQ(ConvGlyphCanvas.bpp, 1);
  // 32 pixels at 1 bit are 4 bytes a row, already the multiple of 4 that a DIB row needs, and 16
  // rows make 64 bytes, the size of one glyph block in the slot's bit plane.
  EXPECT_EQ(PlainGlyphCanvas.size, 64);
}

// A file shorter than its format reads as if padded with zero bytes, a longer
// one as if cut at the format's length, and an empty one gives blank glyphs.
TEST_F(FontBankTest, ShortEmptyAndLongFontFiles) {
  const std::string han = HanFontFile(3);
  const std::string eng = EngFontFile(3);
  struct Case {
    const char* name;
    std::size_t length;  // of the file written; the format's length pads or cuts
  };
  for (const Case& c :
       {Case{"empty", 0}, Case{"short", 100}, Case{"one byte short", 11007}, Case{"long", 20000}}) {
    SCOPED_TRACE(c.name);
    std::string hanFile = han, engFile = eng;
    // Growing fills with 0x5A, not zero, so that bytes read from past the format's length would
    // show in the slot.
    hanFile.resize(c.length, '\x5A');
    // Capped at 2000, which is still over the English format's 1536 bytes. In the 11007 case the
    // Hangul file is therefore one byte short while the English file is too long.
    engFile.resize(std::min<std::size_t>(c.length, 2000), '\x5A');
    // Builds what the loader should make of the odd file: substr cuts a long one, the resize below
    // pads a short one. At length 100 that is 100 bytes of font and 10908 zeros.
    std::string hanPadded = hanFile.substr(0, HAN_FONT_FILE_SIZE);
    std::string engPadded = engFile.substr(0, ENG_FONT_FILE_SIZE);
    hanPadded.resize(HAN_FONT_FILE_SIZE, '\0');
    engPadded.resize(ENG_FONT_FILE_SIZE, '\0');
    WriteFile("odd.han", hanFile);
    WriteFile("odd.eng", engFile);
    WriteFile("exact.han", hanPadded);
    WriteFile("exact.eng", engPadded);
    // Slot 1 first holds another font, so that a blank result is not left over.
    WriteFontFiles(4, "other.han", "other.eng");
    ASSERT_EQ(LoadHanFont("other.han", 1) + LoadEngFont("other.eng", 1), 2);

    EXPECT_EQ(LoadHanFont("odd.han", 1), 1);
    EXPECT_EQ(LoadEngFont("odd.eng", 1), 1);
    EXPECT_EQ(LoadHanFont("exact.han", 2) + LoadEngFont("exact.eng", 2), 2);
    // Whole slots are compared, so both planes of both fonts are covered. Slot 2 comes from files
    // of exact length, whose placing SlotLayout checks.
    EXPECT_EQ(std::memcmp(FontBank[1].bytes, FontBank[2].bytes, FONT_SLOT_SIZE), 0);
  }
  // The empty files left the slot all zero.
  WriteFile("empty", "");
  // Slot 1 still holds the "long" font of the last round, so zeros found here were written by
  // these two loads.
  ASSERT_EQ(LoadHanFont("empty", 1) + LoadEngFont("empty", 1), 2);
  const FontSlot zero{};
  EXPECT_EQ(std::memcmp(FontBank[1].bytes, zero.bytes, FONT_SLOT_SIZE), 0);
}

// Every glyph of both files, in both planes, at the addresses of the slot layout.
TEST_F(FontBankTest, SlotLayout) {
  WriteFontFiles(5);
  ASSERT_EQ(LoadHanFont("Han.Fnt", 2), 1);
  ASSERT_EQ(LoadEngFont("Eng.Fnt", 2), 1);
  const std::string han = HanFontFile(5);
  const std::uint8_t* slot = FontBank[2].bytes;

  for (int group = 0; group < JAMO_GROUP_COUNT; ++group) {
    const JamoRegion& region = JamoRegions[group];
    for (int s = 0; s < region.sets; ++s) {
      for (int g = 0; g < region.glyphs; ++g) {
        SCOPED_TRACE(testing::Message() << "group " << group << " set " << s << " glyph " << g);
        // han_core_jamo_offset counts glyphs from 1, the slot addresses below from 0, hence g + 1
        // here and plain g there.
        const auto* file =
            reinterpret_cast<const std::uint8_t*>(&han[han_core_jamo_offset(group, s, g + 1)]);
        // The slot keeps each glyph twice: 64 bytes with one bit a pixel, and 256 bytes with one
        // byte a pixel.
        const std::uint8_t* bits = slot + region.bitOffset + s * region.bitSetStride + g * 64;
        const std::uint8_t* bytes = slot + region.byteOffset + s * region.byteSetStride + g * 256;
        int fileBits = 0, inkBytes = 0;
        for (int r = 0; r < 16; ++r) {
          // A file row is 2 bytes, a slot row 4: the glyph fills the left 16 of 32 pixels and the
          // right half must be blank.
          EXPECT_EQ(bits[4 * r], file[2 * r]);
          EXPECT_EQ(bits[4 * r + 1], file[2 * r + 1]);
          EXPECT_EQ(bits[4 * r + 2], 0);
          EXPECT_EQ(bits[4 * r + 3], 0);
          for (int x = 0; x < 16; ++x) {
            // The highest bit is the leftmost pixel: x = 0 reads bit 7 of the first byte, x = 9
            // bit 6 of the second.
            const bool ink = (file[2 * r + x / 8] >> (7 - x % 8) & 1) != 0;
            EXPECT_EQ(bytes[16 * r + x], ink ? 0xFF : 0x00);
          }
          fileBits += static_cast<int>(std::bitset<16>(file[2 * r] << 8 | file[2 * r + 1]).count());
        }
        for (int i = 0; i < 256; ++i) inkBytes += bytes[i] == 0xFF;
        EXPECT_EQ(inkBytes, fileBits);
      }
    }
  }

  for (int g = 0; g < ENG_GLYPH_COUNT; ++g) {
    SCOPED_TRACE(testing::Message() << "English glyph " << g);
    for (int r = 0; r < 16; ++r) {
      const std::uint8_t row = EngRowByte(5, g, r);
      // 110080 starts the English bit plane. Its 96 glyphs of 64 bytes take 6144 bytes, which
      // leads to 116224, the start of the byte plane used below. With plain numbers here, a
      // shifted layout constant fails the test.
      const std::uint8_t* bits = slot + 110080 + g * 64 + 4 * r;
      EXPECT_EQ(bits[0], row);
      EXPECT_EQ(bits[1] | bits[2] | bits[3], 0);
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(slot[116224 + g * 128 + 8 * r + x], (row >> (7 - x) & 1) ? 0xFF : 0x00);
    }
  }
  // Character code 65 is the 34th glyph of the file.
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(slot[110080 + (65 - 32) * 64 + 4 * r], EngRowByte(5, 33, r));

  // Nothing outside slot 2 was written.
  const FontSlot zero{};
  // The neighbours on both sides were zeroed in SetUp, so a write running over either end of slot
  // 2 shows.
  for (int s : {1, 3}) EXPECT_EQ(std::memcmp(FontBank[s].bytes, zero.bytes, FONT_SLOT_SIZE), 0);
}

TEST_F(FontBankTest, LaterOpenIntoSlot1OnlyLoadsFonts) {
  WriteFontFiles(1);
  WriteFile("Code.Dat", CodeDatFile());
  ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  // Marks the canvases: a newly made one has red 0 in entry 1, colour 4 puts 0xAB there.
  SetHanColor(4);
  const std::uint8_t* convPixels = ConvGlyphCanvas.pixels;
  const std::uint8_t* plainPixels = PlainGlyphCanvas.pixels;

  std::remove("Code.Dat");  // not needed again
  WriteFontFiles(2, "two.han", "two.eng");
  EXPECT_EQ(OpenHan("two.han", "two.eng", "", 1), 1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(HanSaltOf(0), 1);
  EXPECT_EQ(HanSaltOf(1), 2);
  EXPECT_EQ(EngSaltOf(1), 2);
  // The canvases are the same, colours and all.
  EXPECT_EQ(ConvGlyphCanvas.pixels, convPixels);
  EXPECT_EQ(PlainGlyphCanvas.pixels, plainPixels);
  // Equal pointers alone would not prove it, since freed memory may be handed out again at the
  // same address; the kept colour does.
  EXPECT_EQ(ConvGlyphCanvas.bitmapInfo->bmiColors[1].rgbRed, 0xAB);
  EXPECT_EQ(PlainGlyphCanvas.bitmapInfo->bmiColors[1].rgbRed, 0xAB);
}

TEST_F(FontBankTest, CloseHanAndOpenHanMirrorEachOther) {
  WriteFontFiles(1);
  WriteFile("Code.Dat", CodeDatFile());
  // Counted before the first open, so that a block or palette left behind in either round shows as
  // a difference.
  const std::size_t blocks = PlatformLiveMemoryBlocks();
  const std::size_t palettes = PlatformLivePalettes();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
    EXPECT_TRUE(ImageHoldsPixels(&ConvGlyphCanvas));
    EXPECT_TRUE(ImageHoldsPixels(&PlainGlyphCanvas));
    // Values other than the start values, so that a CloseHan which reset them would be noticed.
    SelectHanFont(3);
    SetHanConvert(1);
    SetHanDrawMode(1);

    CloseHan();
    EXPECT_EQ(PlatformLiveMemoryBlocks(), blocks);
    EXPECT_EQ(PlatformLivePalettes(), palettes);
    for (const DibImage* canvas : {&ConvGlyphCanvas, &PlainGlyphCanvas}) {
      EXPECT_EQ(canvas->width, 0);
      EXPECT_EQ(canvas->pixels, nullptr);
      EXPECT_EQ(canvas->bitmapInfo, nullptr);
    }
    // Fonts, table and settings stay.
    EXPECT_EQ(HanSaltOf(0), 1);
    // Because the marker survives CloseHan, the second round can open without Code.Dat and still
    // has to make both canvases anew.
    EXPECT_NE(CodeTable[KS_TO_JOHAB_OFFSET], 0);
    EXPECT_EQ(CurrentFontSlot, 3);
    EXPECT_EQ(ConvertMode, 1);
    EXPECT_EQ(GlyphRop, SRCAND);
    std::remove("Code.Dat");  // the second round starts from a started library
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FontBankTest, TableWithZeroMarkerIsReadAgainEachTime) {
  WriteFontFiles(1);
  std::string table(CODE_TABLE_SIZE, '\0');
  // Byte 65536, the marker, stays zero, so the file loads but the library does not count as
  // started. Byte 0 tells the two versions of the file apart.
  table[0] = '\x11';
  WriteFile("Code.Dat", table);
  ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  SetHanColor(4);
  table[0] = '\x22';
  WriteFile("Code.Dat", table);
  ASSERT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
  EXPECT_EQ(CodeTable[0], 0x22);
  // Made again: the colour set before is gone.
  EXPECT_EQ(ConvGlyphCanvas.bitmapInfo->bmiColors[1].rgbRed, 0);
  EXPECT_EQ(PlainGlyphCanvas.bitmapInfo->bmiColors[1].rgbRed, 0);
}

// A canvas whose memory is refused is left empty; nothing recolours or composes
// into it, and the next OpenHan makes it while the other canvas keeps its colours.
TEST_F(FontBankTest, CanvasThatCouldNotBeMade) {
  struct Case {
    // Counted from the arming call: 1 to 3 belong to ConvGlyphCanvas, 4 to 6 to PlainGlyphCanvas.
    // So 4 is the second canvas's pixels and 5 its header.
    long failingAllocation;  // the canvases take pixels, header, palette in turn
    DibImage* broken;
    DibImage* whole;
    std::string text;
  };
  const Case cases[] = {
      {1, &ConvGlyphCanvas, &PlainGlyphCanvas, Cp949("메모리가 부족합니다.")},
      {2, &ConvGlyphCanvas, &PlainGlyphCanvas, Cp949("헤더 메모리가 부족합니다.")},
      {4, &PlainGlyphCanvas, &ConvGlyphCanvas, Cp949("메모리가 부족합니다.")},
      {5, &PlainGlyphCanvas, &ConvGlyphCanvas, Cp949("헤더 메모리가 부족합니다.")},
  };
  WriteFontFiles(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingAllocation);
    ResetEngine();
    // Written anew in every round, because the end of the round before removed it and ResetEngine
    // zeroed the table.
    WriteFile("Code.Dat", CodeDatFile());
    PlatformFailAllocation(c.failingAllocation);
    // The result is still 1: a canvas that could not be made is reported by message, not by the
    // return value.
    EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 0), 1);
    EXPECT_EQ(Shown(), (MessageList{{Cp949("알림"), c.text}}));
    EXPECT_FALSE(ImageHoldsPixels(c.broken));
    ASSERT_TRUE(ImageHoldsPixels(c.whole));

    SetHanColor(4);
    SetHanBkColor(15);
    // An empty canvas has no pixels to write to, so the call has to return without composing.
    ComposeGlyph(c.broken, "\x88\x61");
    EXPECT_FALSE(ImageHoldsPixels(c.broken));
    EXPECT_EQ(c.whole->bitmapInfo->bmiColors[1].rgbRed, 0xAB);

    // The table is loaded by now; the open below must succeed without the file and make just the
    // canvas that is lacking.
    std::remove("Code.Dat");
    EXPECT_EQ(OpenHan("Han.Fnt", "Eng.Fnt", "", 1), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ImageHoldsPixels(c.broken));
    EXPECT_EQ(c.broken->bitmapInfo->bmiColors[1].rgbRed, 0);  // a new image's colours
    EXPECT_EQ(c.whole->bitmapInfo->bmiColors[1].rgbRed, 0xAB);
  }
}

}  // namespace
