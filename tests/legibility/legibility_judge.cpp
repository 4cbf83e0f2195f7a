// legibility_judge: how well an outside reader (Tesseract's Korean model) reads text
// drawn in a Hangul face, against the same text drawn in the face's source font's own
// syllable glyphs. Each line of text becomes one picture, drawn 2x nearest and then
// blurred by half a font pixel (as a screen seen by a camera), read one line at a time.
//
// Three sets: 300 syllables of KS X 1001, 300 outside it (both drawn at random, with a
// fixed seed, from the syllables the model can spell) and a page of prose. Prints, for
// the face and for its source, the share of syllables read right and, for the set
// outside KS X 1001, the share of initial consonants read right; then the face's three
// rule figures (prose and KS X 1001 as shares of its source's, the initials) and PASS
// or FAIL.
//
// usage: legibility_judge --tessdata DIR --spellable FILE --prose FILE --work DIR
//                         [--seed N] [--blur SIGMA] [--margin PIXELS] [--side-by-side]
//                         [--tesseract OPTIONS] [--sources-only]
//                         --face NAME FONT.Fnt SOURCE [--face ...]
//   --seed: of the two random sets (2024); --blur, --margin: in font pixels (0.5, 5);
//   --side-by-side: random syllables without spaces between them; --tesseract: more
//   options for Tesseract; --sources-only: read only the sources' own glyphs.
//   FONT.Fnt: an 8x4x4 Hangul font (11,008 bytes, or 8,256 for 12-row glyphs);
//   SOURCE: the font it was made from (Unifont .hex, BDF or PCF), whose own syllable
//   glyphs are read the same way.
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/legibility/reading_score.h"
#include "tools/face_cell.h"
#include "tools/jamo_solver.h"
#include "tools/syllable_source.h"

namespace {

// A 16x16 cell of ink for a syllable number; false when there is no glyph.
using Glyphs = std::function<bool(int n, std::uint8_t* cell)>;

// A line: syllable numbers, -1 for a space.
using Line = std::vector<int>;

bool IsKsX1001(int n) {
  static iconv_t cd = iconv_open("EUC-KR", "UTF-8");
  const unsigned c = kFirstSyllable + static_cast<unsigned>(n);
  char in[3] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
  char out[8];
  char* ip = in;
  char* op = out;
  std::size_t il = 3, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0;
}

std::string Utf8Syllable(int n) {
  const unsigned c = kFirstSyllable + static_cast<unsigned>(n);
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// How the lines are drawn and read. The blur is a property of the screen being looked
// at, so it is measured in the font's pixels: half of one, a Gaussian of sigma 0.5
// (1.0 in the doubled picture). The white border is 5 of the font's pixels (10 of the
// picture's), the small border Tesseract's own advice asks for; with 8 or more the
// model reads the same glyphs several points worse (see the README).
struct Drawing {
  double blur = 0.5;      // the Gaussian's sigma, in font pixels
  int margin = 5;         // white around the line, in font pixels
  std::string tesseract;  // more of Tesseract's options (for trying them)
};

// Writes one line as an 8-bit grey PGM: doubled nearest, then the Gaussian blur, black
// ink on white.
bool WriteLinePicture(const std::string& path, const Line& line, const Glyphs& glyphs,
                      const Drawing& d) {
  int width = 0;
  for (const int n : line) width += n < 0 ? 8 : 16;
  const int margin = d.margin;
  const int w = width + 2 * margin, h = 16 + 2 * margin;
  std::vector<float> ink(static_cast<std::size_t>(w) * h, 0);
  int x = margin;
  std::uint8_t cell[kCellPixels];
  for (const int n : line) {
    if (n < 0) {
      x += 8;
      continue;
    }
    if (!glyphs(n, cell)) return false;
    for (int p = 0; p < kCellPixels; ++p)
      if (cell[p]) ink[static_cast<std::size_t>(margin + p / 16) * w + x + p % 16] = 1;
    x += 16;
  }
  const int z = 2, W = z * w, H = z * h;
  std::vector<float> big(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int xx = 0; xx < W; ++xx)
      big[static_cast<std::size_t>(y) * W + xx] = ink[(y / z) * w + xx / z];
  // The kernel, to three sigmas, in the doubled picture's pixels.
  const double sigma = d.blur * z;
  const int r = sigma > 0 ? static_cast<int>(std::ceil(3 * sigma)) : 0;
  std::vector<float> k(static_cast<std::size_t>(2 * r + 1), 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i)
    sum += k[static_cast<std::size_t>(i + r)] =
        r ? static_cast<float>(std::exp(-i * i / (2 * sigma * sigma))) : 1;
  for (float& v : k) v /= sum;
  std::vector<float> tmp(big.size());
  for (int y = 0; y < H; ++y)
    for (int xx = 0; xx < W; ++xx) {
      float s = 0;
      for (int i = -r; i <= r; ++i)
        s += k[static_cast<std::size_t>(i + r)] *
             big[static_cast<std::size_t>(y) * W + std::clamp(xx + i, 0, W - 1)];
      tmp[static_cast<std::size_t>(y) * W + xx] = s;
    }
  std::string out = "P5\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  for (int y = 0; y < H; ++y)
    for (int xx = 0; xx < W; ++xx) {
      float s = 0;
      for (int i = -r; i <= r; ++i)
        s += k[static_cast<std::size_t>(i + r)] *
             tmp[static_cast<std::size_t>(std::clamp(y + i, 0, H - 1)) * W + xx];
      out += static_cast<char>(static_cast<int>(std::lround(255 * (1 - s))));
    }
  std::ofstream f(path, std::ios::binary);
  f << out;
  return static_cast<bool>(f);
}

// Reads every line picture with one run of Tesseract; returns each page's text.
bool ReadLines(const std::string& tessdata, const std::string& work, const std::string& name,
               const std::vector<Line>& lines, const Glyphs& glyphs, const Drawing& d,
               std::vector<std::string>& text) {
  std::string list;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string path = work + "/" + name + "-" + std::to_string(i) + ".pgm";
    if (!WriteLinePicture(path, lines[i], glyphs, d)) return false;
    list += path + "\n";
  }
  const std::string listPath = work + "/" + name + ".list";
  std::ofstream(listPath) << list;
  // What was drawn, line by line, beside what is read (NAME.txt), for a look at the
  // misreadings.
  std::string shown;
  for (const Line& line : lines) {
    for (const int n : line) shown += n < 0 ? std::string(" ") : Utf8Syllable(n);
    shown += "\n";
  }
  std::ofstream(work + "/" + name + ".shown") << shown;
  const std::string out = work + "/" + name;
  const std::string command = "tesseract " + listPath + " " + out + " --tessdata-dir " + tessdata +
                              " -l kor --psm 7 " + d.tesseract + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "legibility_judge: tesseract failed: %s\n", command.c_str());
    return false;
  }
  // One page a picture, each page's text ended by a form feed.
  const std::string all = ReadFile(out + ".txt");
  text.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t end = all.find('\f', start);
    text.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? all.size() : end + 1;
  }
  return true;
}

struct Figures {
  double prose = -1, ksx = -1, outside = -1, outsideInitials = -1;  // -1: not measured
};

std::vector<int> Syllables(const Line& line) {
  std::vector<int> s;
  for (const int n : line)
    if (n >= 0) s.push_back(n);
  return s;
}

// Reads the three sets in `glyphs`; a set the glyphs cannot draw is left unmeasured.
bool Judge(const std::string& tessdata, const std::string& work, const std::string& name,
           const std::vector<std::vector<Line>>& sets, const Glyphs& glyphs, const Drawing& d,
           Figures& f) {
  double* figure[3] = {&f.prose, &f.ksx, &f.outside};
  const char* setName[3] = {"prose", "ksx", "outside"};
  for (int s = 0; s < 3; ++s) {
    bool drawable = true;
    std::uint8_t cell[kCellPixels];
    for (const Line& line : sets[s])
      for (const int n : line) drawable = drawable && (n < 0 || glyphs(n, cell));
    if (!drawable) continue;
    std::vector<std::string> text;
    if (!ReadLines(tessdata, work, name + "-" + setName[s], sets[s], glyphs, d, text)) return false;
    ReadingScore score;
    for (std::size_t i = 0; i < sets[s].size(); ++i)
      score += ScoreReading(Syllables(sets[s][i]), SyllablesOf(text[i]));
    *figure[s] = score.Share();
    if (s == 2) f.outsideInitials = score.InitialShare();
  }
  return true;
}

std::string Percent(double share) {
  if (share < 0) return "-";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", 100 * share);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tessdata, spellablePath, prosePath, work;
  struct Face {
    std::string name, font, source;
  };
  std::vector<Face> faces;
  Drawing drawing;
  unsigned seed = 2024;
  bool spaced = true, sourcesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--tessdata" && i + 1 < argc)
      tessdata = argv[++i];
    else if (a == "--spellable" && i + 1 < argc)
      spellablePath = argv[++i];
    else if (a == "--prose" && i + 1 < argc)
      prosePath = argv[++i];
    else if (a == "--work" && i + 1 < argc)
      work = argv[++i];
    else if (a == "--blur" && i + 1 < argc)
      drawing.blur = std::atof(argv[++i]);
    else if (a == "--margin" && i + 1 < argc)
      drawing.margin = std::atoi(argv[++i]);
    else if (a == "--tesseract" && i + 1 < argc)
      drawing.tesseract = argv[++i];
    else if (a == "--seed" && i + 1 < argc)
      seed = static_cast<unsigned>(std::atol(argv[++i]));
    else if (a == "--side-by-side")
      spaced = false;
    else if (a == "--sources-only")
      sourcesOnly = true;
    else if (a == "--face" && i + 3 < argc) {
      faces.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
      i += 3;
    } else {
      std::fprintf(stderr, "legibility_judge: unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }
  if (tessdata.empty() || spellablePath.empty() || prosePath.empty() || work.empty() ||
      faces.empty() || drawing.margin < 0 || drawing.margin > 64 || !(drawing.blur >= 0) ||
      drawing.blur > 4) {
    std::fprintf(
        stderr,
        "usage: legibility_judge --tessdata DIR --spellable FILE --prose FILE --work DIR "
        "[--seed N] [--blur SIGMA (0..4)] [--margin PIXELS (0..64)] [--side-by-side] "
        "[--tesseract OPTIONS] [--sources-only] --face NAME FONT.Fnt SOURCE [--face ...]\n");
    return 2;
  }
  // The syllables the model can spell, and the two random sets drawn from them.
  std::vector<int> ksx, outside;
  for (const int n : SyllablesOf(ReadFile(spellablePath)))
    (IsKsX1001(n) ? ksx : outside).push_back(n);
  std::mt19937 random(seed);
  auto pick = [&](std::vector<int> from) {
    std::shuffle(from.begin(), from.end(), random);
    from.resize(std::min<std::size_t>(300, from.size()));
    std::vector<Line> lines;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (i % 15 == 0)
        lines.emplace_back();
      else if (spaced)
        lines.back().push_back(-1);
      lines.back().push_back(from[i]);
    }
    return lines;
  };
  std::vector<std::vector<Line>> sets(3);
  sets[1] = pick(ksx);
  sets[2] = pick(outside);
  // The prose: its lines as they are, syllables and spaces (anything else is left out).
  std::istringstream prose(ReadFile(prosePath));
  for (std::string text; std::getline(prose, text);) {
    Line line;
    for (const int n : SyllablesOrSpacesOf(text)) {
      if (n < 0 && (line.empty() || line.back() < 0)) continue;
      line.push_back(n);
    }
    if (!line.empty()) sets[0].push_back(line);
  }
  std::printf("%-10s %-12s %8s %8s %8s %8s\n", "face", "drawn by", "prose", "KS X", "outside",
              "initials");
  for (const Face& face : faces) {
    // A font of 12-row glyphs (8,256 bytes) is the 12-pixel face's: its glyphs go into
    // the top 12 rows of the cell, and its source is placed the same way.
    const std::string bytes = ReadFile(face.font);
    const bool twelve = bytes.size() == kJamoGlyphs * 24;
    if (bytes.size() != kJamoFontBytes && !twelve) {
      std::fprintf(stderr, "legibility_judge: %s is not a Hangul font of 16 or 12 rows\n",
                   face.font.c_str());
      return 1;
    }
    std::vector<std::uint8_t> font(kJamoFontBytes, 0);
    const int glyphBytes = twelve ? 24 : kJamoGlyphBytes;
    for (int g = 0; g < kJamoGlyphs; ++g)
      std::copy_n(bytes.begin() + g * glyphBytes, glyphBytes, font.begin() + g * kJamoGlyphBytes);
    SyllableDrawings drawings;
    SourceReport report;
    if (!(twelve ? ReadTwelveRowDrawings(face.source, drawings, report)
                 : ReadSyllableDrawings(face.source, drawings, report)))
      return 1;
    const Glyphs composed = [&](int n, std::uint8_t* cell) {
      const std::vector<std::uint8_t> g = ComposeSyllable(font, n);
      for (int p = 0; p < kCellPixels; ++p) cell[p] = (g[p / 8] >> (7 - p % 8)) & 1;
      return true;
    };
    const Glyphs own = [&](int n, std::uint8_t* cell) {
      if (!drawings.drawn[n]) return false;
      for (int p = 0; p < kCellPixels; ++p)
        cell[p] = drawings.ink[static_cast<std::size_t>(p) * kSyllables + n];
      return true;
    };
    Figures figures[2];
    for (const bool ours : {true, false}) {
      if (ours && sourcesOnly) continue;
      Figures& f = figures[ours];
      if (!Judge(tessdata, work, face.name + (ours ? "-face" : "-source"), sets,
                 ours ? composed : own, drawing, f))
        return 1;
      std::printf("%-10s %-12s %8s %8s %8s %8s\n", face.name.c_str(), ours ? "composed" : "source",
                  Percent(f.prose).c_str(), Percent(f.ksx).c_str(), Percent(f.outside).c_str(),
                  Percent(f.outsideInitials).c_str());
      std::fflush(stdout);
    }
    if (!sourcesOnly) {
      // The rules: prose at least 0.97 of the source's, KS X 1001 at least 0.90 of it,
      // and the initials outside KS X 1001 right at least 80% of the time.
      const Figures &ours = figures[1], &source = figures[0];
      const double prose = source.prose > 0 ? ours.prose / source.prose : 0;
      const double ksx = source.ksx > 0 ? ours.ksx / source.ksx : 0;
      const bool pass = prose >= 0.97 && ksx >= 0.90 && ours.outsideInitials >= 0.80;
      std::printf("%-10s %-12s %8.3f %8.3f %17s %s\n", face.name.c_str(), "rules", prose, ksx,
                  Percent(ours.outsideInitials).c_str(), pass ? "PASS" : "FAIL");
    }
  }
  return 0;
}
