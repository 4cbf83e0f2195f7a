// The PCF reader. A PCF file is a table of contents and the tables it points at:
//
//   offset 0   4 bytes   "\1fcp"
//          4   int32 LE  number of tables
//          8   16 bytes a table: type, format, size, offset (int32 LE each)
//
// Every table starts with its format again (int32 LE), then its fields in the byte
// order that the format gives. Format bits:
//   0..1   glyph row padding: rows are padded to 1 << n bytes
//   2      byte order: 1 = most significant byte first
//   3      bit order: 1 = leftmost pixel in the most significant bit
//   4..5   scan unit: rows are made of units of 1 << n bytes
//   8      the metrics are compressed (metrics table) or the accelerators carry ink
//          bounds (accelerator tables)
//
// Read here: properties (FONT_ASCENT, FONT_DESCENT, CHARSET_*), the accelerators
// (ascent and descent when the properties lack them), metrics, bitmaps and
// encodings. Ink metrics, widths and glyph names do not change a bitmap.
#include <algorithm>
#include <cstdio>

#include "tools/bitmap_font.h"
#include "tools/tool_error.h"

namespace {

constexpr std::uint32_t kProperties = 1u << 0;
constexpr std::uint32_t kAccelerators = 1u << 1;
constexpr std::uint32_t kMetrics = 1u << 2;
constexpr std::uint32_t kBitmaps = 1u << 3;
constexpr std::uint32_t kEncodings = 1u << 5;
constexpr std::uint32_t kBdfAccelerators = 1u << 8;

constexpr std::uint32_t kByteOrderMsb = 1u << 2;
constexpr std::uint32_t kBitOrderMsb = 1u << 3;
constexpr std::uint32_t kCompressedMetrics = 1u << 8;
constexpr std::uint32_t kFormatKind = 0xFFFFFF00u;  // the format bits that say what the table is

constexpr std::uint32_t kNoGlyph = 0xFFFF;  // encoding entry without a glyph

// A bounds-checked reader over one table. Every read past the table's end sets
// `bad` and yields 0, so a parser reads on and checks `bad` once.
struct TableReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t position;
  std::size_t end;
  bool msbFirst;
  bool bad;
};

std::uint32_t ReadUnsigned(TableReader& r, int size) {
  if (r.bad || r.end - r.position < static_cast<std::size_t>(size)) {
    r.bad = true;
    return 0;
  }
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const std::uint32_t byte = (*r.bytes)[r.position + i];
    value |= r.msbFirst ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
  }
  r.position += size;
  return value;
}

std::int32_t ReadInt32(TableReader& r) { return static_cast<std::int32_t>(ReadUnsigned(r, 4)); }
std::int16_t ReadInt16(TableReader& r) { return static_cast<std::int16_t>(ReadUnsigned(r, 2)); }
int ReadUint8(TableReader& r) { return static_cast<int>(ReadUnsigned(r, 1)); }

struct TableEntry {
  std::uint32_t type, format, size, offset;
};

// Starts a reader at the table of `type`: its format read (always little-endian,
// then checked against the table of contents) and its byte order set. Returns false
// when the file has no such table or it lies outside the file.
bool OpenTable(const std::vector<std::uint8_t>& bytes, const std::vector<TableEntry>& tables,
               std::uint32_t type, TableReader& r, std::uint32_t& format) {
  for (const TableEntry& t : tables) {
    if (t.type != type) continue;
    // Some writers give the last table a size beyond the end of the file (the larger
    // form of the accelerators), so the end is clamped to the file; reads past the
    // file fail all the same.
    if (t.offset > bytes.size() || bytes.size() - t.offset < 4) return false;
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{t.offset} + t.size);
    r = TableReader{&bytes, t.offset, end, false, false};
    format = ReadUnsigned(r, 4);
    if (format != t.format) return false;
    r.msbFirst = (format & kByteOrderMsb) != 0;
    return true;
  }
  return false;
}

struct Metrics {
  int left, right, advance, ascent, descent;
};

bool Fail(const std::string& name, const char* what) {
  std::fprintf(stderr, "%s%s: %s\n", ToolErrorPrefix(), name.c_str(), what);
  return false;
}

// Reads the properties the glyphs need. Returns false when the table is malformed.
bool ReadProperties(TableReader r, BitmapFont& font, bool& ascentSeen, bool& descentSeen) {
  const std::int32_t count = ReadInt32(r);
  if (count < 0 || count > (1 << 20)) return false;
  struct Property {
    std::int32_t nameOffset;
    bool isString;
    std::int32_t value;
  };
  std::vector<Property> properties;
  for (std::int32_t i = 0; i < count && !r.bad; ++i) {
    Property p{};
    p.nameOffset = ReadInt32(r);
    p.isString = ReadUint8(r) != 0;
    p.value = ReadInt32(r);
    properties.push_back(p);
  }
  if (count % 4 != 0) ReadUnsigned(r, 4 - count % 4);  // padding to a multiple of 4
  const std::int32_t stringBytes = ReadInt32(r);
  if (r.bad || stringBytes < 0 || static_cast<std::size_t>(stringBytes) > r.end - r.position)
    return false;
  const char* strings = reinterpret_cast<const char*>(r.bytes->data() + r.position);
  auto text = [&](std::int32_t offset, std::string& out) {
    if (offset < 0 || offset >= stringBytes) return false;
    const char* end = std::find(strings + offset, strings + stringBytes, '\0');
    out.assign(strings + offset, end);
    return true;
  };
  for (const Property& p : properties) {
    std::string key, value;
    if (!text(p.nameOffset, key)) return false;
    if (key == "FONT_ASCENT" && !p.isString) font.ascent = p.value, ascentSeen = true;
    if (key == "FONT_DESCENT" && !p.isString) font.descent = p.value, descentSeen = true;
    if ((key == "CHARSET_REGISTRY" || key == "CHARSET_ENCODING") && p.isString) {
      if (!text(p.value, value)) return false;
      (key == "CHARSET_REGISTRY" ? font.registry : font.encoding) = value;
    }
  }
  return true;
}

bool ReadMetrics(TableReader r, std::uint32_t format, std::vector<Metrics>& metrics) {
  const bool compressed = (format & kFormatKind) == kCompressedMetrics;
  if (!compressed && (format & kFormatKind) != 0) return false;
  const std::int64_t count = compressed ? ReadUnsigned(r, 2) : ReadInt32(r);
  if (count < 0 || count > (1 << 24)) return false;
  // Enough bytes for every entry, checked before the vector is sized.
  if (r.end - r.position < static_cast<std::size_t>(count) * (compressed ? 5 : 12)) return false;
  metrics.resize(count);
  for (Metrics& m : metrics) {
    if (compressed) {
      m.left = ReadUint8(r) - 0x80, m.right = ReadUint8(r) - 0x80;
      m.advance = ReadUint8(r) - 0x80;
      m.ascent = ReadUint8(r) - 0x80, m.descent = ReadUint8(r) - 0x80;
    } else {
      m.left = ReadInt16(r), m.right = ReadInt16(r), m.advance = ReadInt16(r);
      m.ascent = ReadInt16(r), m.descent = ReadInt16(r);
      ReadInt16(r);  // attributes
    }
  }
  return !r.bad;
}

// Reads each glyph's rows, turned into the record's layout: unpadded, leftmost pixel
// in the most significant bit.
bool ReadBitmaps(TableReader r, std::uint32_t format, const std::vector<Metrics>& metrics,
                 std::vector<FontGlyph>& glyphs) {
  if ((format & kFormatKind) != 0) return false;
  const std::int32_t count = ReadInt32(r);
  if (count < 0 || static_cast<std::size_t>(count) != metrics.size()) return false;
  if (r.end - r.position < static_cast<std::size_t>(count) * 4 + 16) return false;
  std::vector<std::uint32_t> offsets(count);
  for (std::uint32_t& offset : offsets) offset = ReadUnsigned(r, 4);
  std::uint32_t sizes[4];
  for (std::uint32_t& size : sizes) size = ReadUnsigned(r, 4);
  const int padBytes = 1 << (format & 3);
  const int unitBytes = 1 << ((format >> 4) & 3);
  const std::size_t dataBytes = sizes[format & 3];
  if (r.bad || dataBytes > r.end - r.position) return false;
  const std::uint8_t* data = r.bytes->data() + r.position;
  const bool msbBits = (format & kBitOrderMsb) != 0;
  const bool msbBytes = (format & kByteOrderMsb) != 0;
  glyphs.resize(count);
  for (std::int32_t i = 0; i < count; ++i) {
    const Metrics& m = metrics[i];
    FontGlyph& g = glyphs[i];
    g.advance = m.advance;
    g.width = m.right - m.left;
    g.height = m.ascent + m.descent;
    g.xOffset = m.left;
    g.yOffset = -m.descent;
    if (g.width < 0 || g.height < 0) return false;
    const int rowBytes = (g.width + 7) / 8;
    const int paddedBytes = (rowBytes + padBytes - 1) / padBytes * padBytes;
    const std::size_t need = static_cast<std::size_t>(paddedBytes) * g.height;
    if (offsets[i] > dataBytes || dataBytes - offsets[i] < need) return false;
    g.rows.assign(static_cast<std::size_t>(rowBytes) * g.height, 0);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < rowBytes; ++x) {
        // Within a scan unit the bytes run in the byte order when it matches the bit
        // order, and reversed when it does not.
        int at = x;
        if (unitBytes > 1 && msbBytes != msbBits)
          at = x / unitBytes * unitBytes + (unitBytes - 1 - x % unitBytes);
        std::uint8_t byte = data[offsets[i] + static_cast<std::size_t>(y) * paddedBytes + at];
        if (!msbBits) {
          std::uint8_t reversed = 0;
          for (int b = 0; b < 8; ++b) reversed |= ((byte >> b) & 1u) << (7 - b);
          byte = reversed;
        }
        if (x == rowBytes - 1 && g.width % 8 != 0) byte &= 0xFF00u >> (g.width % 8);
        g.rows[static_cast<std::size_t>(y) * rowBytes + x] = byte;
      }
  }
  return true;
}

// Gives each glyph its code; glyphs no code points at are dropped.
bool ReadEncodings(TableReader r, std::uint32_t format, std::vector<FontGlyph>& glyphs) {
  if ((format & kFormatKind) != 0) return false;
  const int firstCol = ReadInt16(r), lastCol = ReadInt16(r);
  const int firstRow = ReadInt16(r), lastRow = ReadInt16(r);
  ReadInt16(r);  // default character
  if (r.bad || firstCol < 0 || lastCol > 255 || firstRow < 0 || lastRow > 255) return false;
  std::vector<FontGlyph> coded;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col = firstCol; col <= lastCol; ++col) {
      const std::uint32_t index = ReadUnsigned(r, 2);
      if (r.bad) return false;
      if (index == kNoGlyph) continue;
      if (index >= glyphs.size()) return false;
      FontGlyph glyph = glyphs[index];
      glyph.code = static_cast<unsigned>(row << 8 | col);
      coded.push_back(std::move(glyph));
    }
  glyphs = std::move(coded);
  return true;
}

}  // namespace

bool ParsePcfFont(const std::vector<std::uint8_t>& bytes, const std::string& name,
                  BitmapFont& font) {
  font = BitmapFont();
  static const std::uint8_t kMagic[4] = {1, 'f', 'c', 'p'};
  if (bytes.size() < 8 || !std::equal(kMagic, kMagic + 4, bytes.begin()))
    return Fail(name, "not a PCF font");
  TableReader toc{&bytes, 4, bytes.size(), false, false};
  const std::int32_t count = ReadInt32(toc);
  if (count <= 0 || count > 64) return Fail(name, "bad table of contents");
  std::vector<TableEntry> tables(count);
  for (TableEntry& t : tables) {
    t.type = ReadUnsigned(toc, 4), t.format = ReadUnsigned(toc, 4);
    t.size = ReadUnsigned(toc, 4), t.offset = ReadUnsigned(toc, 4);
  }
  if (toc.bad) return Fail(name, "table of contents cut short");

  TableReader r{};
  std::uint32_t format = 0;
  bool ascentSeen = false, descentSeen = false;
  if (OpenTable(bytes, tables, kProperties, r, format) &&
      !ReadProperties(r, font, ascentSeen, descentSeen))
    return Fail(name, "bad properties table");
  if (!ascentSeen || !descentSeen) {
    // Font-wide ascent and descent follow 8 bytes of flags in either accelerator table.
    if (!OpenTable(bytes, tables, kBdfAccelerators, r, format) &&
        !OpenTable(bytes, tables, kAccelerators, r, format))
      return Fail(name, "no ascent and descent (no FONT_ASCENT, FONT_DESCENT, accelerators)");
    ReadUnsigned(r, 4), ReadUnsigned(r, 4);
    const std::int32_t ascent = ReadInt32(r), descent = ReadInt32(r);
    if (r.bad) return Fail(name, "bad accelerator table");
    if (!ascentSeen) font.ascent = ascent;
    if (!descentSeen) font.descent = descent;
  }
  std::vector<Metrics> metrics;
  if (!OpenTable(bytes, tables, kMetrics, r, format) || !ReadMetrics(r, format, metrics))
    return Fail(name, "missing or bad metrics table");
  if (!OpenTable(bytes, tables, kBitmaps, r, format) ||
      !ReadBitmaps(r, format, metrics, font.glyphs))
    return Fail(name, "missing or bad bitmap table");
  if (!OpenTable(bytes, tables, kEncodings, r, format) || !ReadEncodings(r, format, font.glyphs))
    return Fail(name, "missing or bad encoding table");
  std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                   [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  return true;
}
