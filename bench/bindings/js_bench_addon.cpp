// The benchmarks' text screen (26 lines of 76 cells, 608x416) through the JavaScript
// module in Node, against the C library's text path, in one process: this Node-API
// addon runs Google Benchmark inside Node (js_bench.mjs loads it). The JavaScript side
// is called back once an iteration: the screen's text drawn onto a 608x416 frame kept
// in the module's memory (hb.frame().draw, the same job as DrawHanString's 26 lines
// onto an image control), onto a picture the program keeps in its own memory
// (hb.draw, which copies the picture's rows into the module's memory and back), and
// rendered into a new picture (hb.render). The C side is the text benchmark's
// DrawHanString of the same lines, transparent.
#include <benchmark/benchmark.h>
#include <node_api.h>

#include <string>
#include <vector>

#include "bench/open_library.h"
#include "bench/sample_screen.h"
#include "hangul/hangul.h"
#include "platform/vcl_controls.h"
#include "text/text.h"

namespace {

napi_env Env = nullptr;
napi_value Frame = nullptr, Draw = nullptr, Render = nullptr;

void CallBack(benchmark::State& state, napi_value function) {
  napi_value global = nullptr, result = nullptr;
  napi_get_global(Env, &global);
  for (auto _ : state) {
    if (napi_call_function(Env, global, function, 0, nullptr, &result) != napi_ok) {
      state.SkipWithError("the JavaScript side threw");
      break;
    }
  }
}

void BM_JsScreenFrame(benchmark::State& state) { CallBack(state, Frame); }
void BM_JsScreenDraw(benchmark::State& state) { CallBack(state, Draw); }
void BM_JsScreenRender(benchmark::State& state) { CallBack(state, Render); }
BENCHMARK(BM_JsScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsScreenDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsScreenRender)->Unit(benchmark::kMicrosecond);

void BM_JsScreenDrawHanString(benchmark::State& state) {
  if (!OpenLibrary(1)) {
    state.SkipWithError("the data files of " HAN_RUN_DIR " do not open");
    return;
  }
  TImage control(nullptr);
  control.Width = SCREEN_WIDTH;
  control.Height = SCREEN_HEIGHT;
  const std::vector<std::string> lines = JohabScreenLines();
  for (auto _ : state) {
    DrawClassicScreen(&control, lines);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_JsScreenDrawHanString)->Unit(benchmark::kMicrosecond);

std::string StringOf(napi_env env, napi_value value) {
  std::size_t length = 0;
  napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  std::string text(length, '\0');
  napi_get_value_string_utf8(env, value, text.data(), length + 1, &length);
  return text;
}

// lines(): the screen's lines, as the C side draws them.
napi_value Lines(napi_env env, napi_callback_info) {
  napi_value array = nullptr;
  napi_create_array(env, &array);
  const std::vector<std::string> lines = Utf8Lines(SCREEN_LINES, LINE_CELLS);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    napi_value line = nullptr;
    napi_create_string_utf8(env, lines[k].c_str(), lines[k].size(), &line);
    napi_set_element(env, array, static_cast<std::uint32_t>(k), line);
  }
  return array;
}

// run(arguments, frame, draw, render): Google Benchmark with the command line's
// arguments, calling back the three JavaScript ways of drawing the screen.
napi_value Run(napi_env env, napi_callback_info info) {
  std::size_t count = 4;
  napi_value args[4];
  napi_get_cb_info(env, info, &count, args, nullptr, nullptr);
  Env = env;
  Frame = args[1];
  Draw = args[2];
  Render = args[3];
  std::vector<std::string> arguments{"js_bench"};
  std::uint32_t length = 0;
  napi_get_array_length(env, args[0], &length);
  for (std::uint32_t k = 0; k < length; ++k) {
    napi_value item = nullptr;
    napi_get_element(env, args[0], k, &item);
    arguments.push_back(StringOf(env, item));
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  int argc = static_cast<int>(argv.size());
  benchmark::Initialize(&argc, argv.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return nullptr;
}

napi_value Init(napi_env env, napi_value exports) {
  napi_value function = nullptr;
  napi_create_function(env, "run", NAPI_AUTO_LENGTH, Run, nullptr, &function);
  napi_set_named_property(env, exports, "run", function);
  napi_create_function(env, "lines", NAPI_AUTO_LENGTH, Lines, nullptr, &function);
  napi_set_named_property(env, exports, "lines", function);
  return exports;
}

}  // namespace

NAPI_MODULE(NODE_GYP_MODULE_NAME, Init)
