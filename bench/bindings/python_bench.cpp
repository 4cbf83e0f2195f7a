// The benchmarks' text screen (26 lines of 76 cells of Korean and English, 608x416)
// drawn into a Pillow image from Python, in one process with the interpreter embedded:
// the hanbitmap module's Font.draw a line, against Pillow's own ImageDraw.text with
// Debian's NanumGothic at 16 pixels, used as its fastest documented path (one
// FreeTypeFont made once, the basic layout engine, a Draw made once; antialiased,
// its default, which is faster here than fontmode "1"). Both draw black on white
// into the same "RGB" image, a Python loop of 26 calls each, as a program would.
//
// Needs the module in HAN_PYTHON_DIR (the build makes it), Pillow (python3-pil) and
// fonts-nanum.
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <string>
#include <vector>

#include "bench/sample_screen.h"

namespace py = pybind11;

namespace {

constexpr const char* NANUM_GOTHIC = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// The interpreter, the screen's lines and the two ways of drawing them, made once.
struct Python {
  py::scoped_interpreter interpreter;
  py::object ours, pillow, image;
  std::string error;

  Python() {
    try {
      py::module_::import("sys").attr("path").attr("insert")(0, HAN_PYTHON_DIR);
      py::list lines;
      for (const std::string& line : Utf8Lines(SCREEN_LINES, LINE_CELLS)) lines.append(line);
      py::dict scope;
      scope["lines"] = lines;
      scope["nanum"] = NANUM_GOTHIC;
      py::exec(R"(
from PIL import Image, ImageDraw, ImageFont
import hanbitmap

image = Image.new("RGB", (608, 416), "white")
font = hanbitmap.Font("unifont")
nanum = ImageFont.truetype(nanum, 16, layout_engine=ImageFont.Layout.BASIC)
draw = ImageDraw.Draw(image)

def ours():
    for k, line in enumerate(lines):
        font.draw(image, (0, 16 * k), line, fill="black")

def pillow():
    for k, line in enumerate(lines):
        draw.text((0, 16 * k), line, fill="black", font=nanum)
)",
               scope);
      ours = scope["ours"];
      pillow = scope["pillow"];
      image = scope["image"];
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
};

Python& Interpreter() {
  static Python python;
  return python;
}

void RunScreen(benchmark::State& state, py::object Python::*way) {
  Python& python = Interpreter();
  if (!python.error.empty()) {
    state.SkipWithError(python.error.c_str());
    return;
  }
  const py::object& draw = python.*way;
  for (auto _ : state) draw();
  state.counters["screens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PythonScreenHanbitmap(benchmark::State& state) { RunScreen(state, &Python::ours); }
void BM_PythonScreenPillow(benchmark::State& state) { RunScreen(state, &Python::pillow); }
BENCHMARK(BM_PythonScreenHanbitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PythonScreenPillow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
