#!/usr/bin/env python3
"""Prints one table from the JSON results of the benchmark programs: each figure of
ours beside its peer or its limit, with the ratio, then how the cost grows with the
size of the work. Every figure is the median of the repetitions (scripts/bench.sh
runs each benchmark several times, its repetitions interleaved with those of the
others in the same program, so that what is compared shares the machine's moods).

usage: report.py RESULTS_DIR   (a folder of <program>.json files)
"""
import json
import pathlib
import re
import sys


def load(folder):
    """The median run of every benchmark (its only run when it was not repeated)."""
    runs = {}
    context = {}
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        text = path.read_text()
        if not text.strip():  # a program none of whose benchmarks the filter chose
            continue
        data = json.loads(text)
        context = data.get("context", context)
        for run in data.get("benchmarks", []):
            if run.get("error_occurred"):
                continue
            name = run.get("run_name", run["name"])
            if run.get("run_type") == "aggregate":
                if run.get("aggregate_name") == "median":
                    runs[name] = run
            elif name not in runs:
                runs[name] = run
    return runs, context


def seconds(run):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run.get("time_unit", "ns")]
    return run["real_time"] * scale


def find(runs, pattern):
    for name, run in runs.items():
        if re.fullmatch(pattern, name):
            return run
    return None


def human(value):
    if value >= 1.0:
        return f"{value:.3g} s"
    if value >= 1e-3:
        return f"{value * 1e3:.3g} ms"
    if value >= 1e-6:
        return f"{value * 1e6:.3g} µs"
    return f"{value * 1e9:.3g} ns"


# What we measure, what we measure it against, and the goal. "faster" goals are
# the least peer ÷ ours; "within" goals the most ours ÷ limit.
PAIRS = [
    ("text screen 26 x 76 cells, transparent", r"BM_ScreenDrawHanString",
     "SDL2_ttf glyph cache (TTF_RenderGlyph_Solid once a glyph, one SDL_BlitSurface a character)",
     r"BM_ScreenSdlTtfGlyphCache", ("faster", 3.5)),
    ("text screen 26 x 76 cells, opaque", r"BM_ScreenDrawHanStringOpaque",
     "SDL2_ttf glyph cache (TTF_RenderGlyph_Shaded once a glyph, one SDL_BlitSurface a character)",
     r"BM_ScreenSdlTtfGlyphCacheOpaque", ("faster", 3.5)),
    ("text screen, transparent", r"BM_ScreenDrawHanString",
     "SDL2_ttf per line (TTF_RenderUTF8_Solid a line; swings with its own cache's collisions)",
     r"BM_ScreenSdlTtfPerLine", None),
    ("text screen, transparent", r"BM_ScreenDrawHanString", "limit: memset of the screen",
     r"BM_ScreenMemset", None),
    ("text screen, transparent: the embedded core from UTF-8 (the library's choice of its build)",
     r"BM_ScreenCore/0.*", "the library's DrawHanString from Johab, same process",
     r"BM_ScreenDrawHanString/0.*", ("faster", 1.0)),
    ("text screen, opaque: the embedded core from UTF-8 (the library's choice of its build)",
     r"BM_ScreenCore/1.*", "the library's DrawHanString from Johab, same process",
     r"BM_ScreenDrawHanString/1.*", ("faster", 1.0)),
    ("text screen, transparent: the embedded core's portable build", r"BM_ScreenCorePortable/0.*",
     "the library's DrawHanString from Johab, same process", r"BM_ScreenDrawHanString/0.*", None),
    ("one demo tick (ScrollTimeTimer), 608x416", r"BM_ScrollTimeTimer",
     "limit: memmove of the bitmap", r"BM_MemmoveBitmap", ("within", 1.2)),
    ("one tick with the window's repaint", r"BM_TickWithRepaint", "limit: memmove of the bitmap",
     r"BM_MemmoveBitmap", None),
    ("LoadPcx 8-bit 4000x3000", r"LoadPcx/8bit_4000x3000.*",
     "limit: plain decode loop, the file read, a new picture from malloc",
     r"PlainDecodeNewPicture/8bit_4000x3000.*", ("within", 1.15)),
    ("LoadPcx 8-bit 4000x3000", r"LoadPcx/8bit_4000x3000.*",
     "limit: plain decode loop, the file read, a new picture of untouched pages",
     r"PlainDecodeFreshPages/8bit_4000x3000.*", None),
    ("LoadPcx 8-bit 4000x3000", r"LoadPcx/8bit_4000x3000.*",
     "plain decode loop alone, file in memory, one output written over", r"PlainDecode/8bit_4000x3000.*",
     None),
    ("LoadPcx 24-bit 4000x3000", r"LoadPcx/24bit_4000x3000.*",
     "limit: plain decode and interleave, file in memory", r"PlainDecode/24bit_4000x3000.*",
     ("within", 1.25)),
    ("LoadPcx 8-bit 4000x3000", r"LoadPcx/8bit_4000x3000.*", "SDL2_image IMG_Load",
     r"SDL2_image/8bit_4000x3000.*", None),
    ("LoadPcx 24-bit 4000x3000", r"LoadPcx/24bit_4000x3000.*", "SDL2_image IMG_Load",
     r"SDL2_image/24bit_4000x3000.*", None),
    ("StretchCopyImage 640x480 to 608x416, 8-bit", r"OursStretch/8bit",
     "SDL2 scaled blit, opaque (SDL2 has no transparent 8-bit scaling)", r"SdlStretch/8bit_opaque",
     ("faster", 1.0)),
    ("StretchCopyImage 640x480 to 608x416, 24-bit", r"OursStretch/24bit",
     "SDL2 scaled blit, colour key 0 (the same job)", r"SdlStretch/24bit_colour_key", None),
    ("text screen into a Pillow image from Python (hanbitmap Font.draw a line)",
     r"BM_PythonScreenHanbitmap",
     "Pillow ImageDraw.text, NanumGothic 16 px (one FreeTypeFont, basic layout, one Draw)",
     r"BM_PythonScreenPillow", ("faster", 20)),
    ("text screen through the JavaScript module in Node (frame.draw onto a frame in its memory)",
     r"BM_JsScreenFrame", "limit: the C library's DrawHanString of the screen, in the same process",
     r"BM_JsScreenDrawHanString", ("within", 2.0)),
    ("text screen through the JavaScript module in Node (hb.draw onto a picture of the program's)",
     r"BM_JsScreenDraw", "limit: the C library's DrawHanString of the screen, in the same process",
     r"BM_JsScreenDrawHanString", None),
    ("text screen through the JavaScript module in Node (hb.render, a new picture)",
     r"BM_JsScreenRender", "limit: the C library's DrawHanString of the screen, in the same process",
     r"BM_JsScreenDrawHanString", None),
    ("StretchBlt of 608x416 onto itself 16 rows up", r"BM_Scroll", "limit: memmove",
     r"BM_ScrollMemmove", None),
]
SINGLES = [
    ("ComposeGlyph, 32x16 one-bit canvas", r"BM_ComposeGlyphCanvas", "items_per_second",
     "characters/s", "at most 3.5 ns"),
    ("CopyImageRect one for one, 640x480 8-bit", r"OursCopy/8bit", None, None, ""),
    ("CopyImageRect one for one, 640x480 24-bit", r"OursCopy/24bit", None, None, ""),
    ("PutImage of a glyph canvas, SRCAND", r"BM_PutGlyphSrcAnd", "items_per_second", "glyphs/s", ""),
    ("the tick's band: PutImageRect of 608x16 from the 8-bit picture", r"BM_TickBand", None, None, ""),
    ("the tick's line: DrawHanString of 74 cells", r"BM_TickLine", None, None, ""),
    ("FormShow start-up from the real files", r"BM_FormShow", None, None, ""),
    ("OpenHan, both font files into a slot", r"BM_OpenHan", None, None, ""),
]
GROWTH = [
    ("DrawHanStringXY", [(f"{n} characters", rf"BM_StringLength/{n}", n) for n in (10, 100, 1000, 10000)],
     "character"),
    ("LoadPcx 8-bit", [(f"{n} MP", rf"LoadPcx/8bit_{n}MP.*", n * 1e6) for n in (1, 4, 16, 64)], "pixel"),
    ("CopyImageRect 8-bit", [(f"{n / 10:g} MP", rf"OursCopyGrowth/{n}", None) for n in (1, 10, 160, 640)],
     "pixel"),
]


def verdict(ours, theirs, goal):
    if goal is None or not ours or not theirs:
        return ""
    kind, bound = goal
    if kind == "faster":
        met = seconds(theirs) / seconds(ours) >= bound
        return f"goal ≥ {bound}x: {'met' if met else 'not met'}"
    share = seconds(ours) / seconds(theirs)
    return f"ours = {share:.2f}x the limit; goal ≤ {bound}x: {'met' if share <= bound else 'not met'}"


def main():
    runs, context = load(sys.argv[1])
    print(f"machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{context.get('host_name', '?')}, {context.get('date', '')}; medians of interleaved repetitions")
    print()
    print("| what | ours | against | its time | ratio | goal |")
    print("|---|---|---|---|---|---|")
    for label, ours_pattern, peer, peer_pattern, goal in PAIRS:
        ours = find(runs, ours_pattern)
        theirs = find(runs, peer_pattern)
        ours_text = human(seconds(ours)) if ours else "not run"
        theirs_text = human(seconds(theirs)) if theirs else "not run"
        # Against a peer: how many times faster ours is; against a limit: how
        # many times the limit ours takes.
        if not (ours and theirs):
            ratio = "-"
        elif peer.startswith("limit"):
            ratio = f"ours {seconds(ours) / seconds(theirs):.2f}x its time"
        else:
            ratio = f"ours {seconds(theirs) / seconds(ours):.2f}x faster"
        print(f"| {label} | {ours_text} | {peer} | {theirs_text} | {ratio} | {verdict(ours, theirs, goal)} |")
    print()
    print("| what | ours | goal |")
    print("|---|---|---|")
    for label, pattern, counter, unit, goal in SINGLES:
        run = find(runs, pattern)
        if not run:
            print(f"| {label} | not run | {goal} |")
            continue
        extra = f" ({run[counter] / 1e6:.1f} M {unit})" if counter and counter in run else ""
        print(f"| {label} | {human(seconds(run))}{extra} | {goal} |")
    print()
    print("| growth | size | time | per unit |")
    print("|---|---|---|---|")
    for label, sizes, unit in GROWTH:
        for size_label, pattern, units in sizes:
            run = find(runs, pattern)
            if not run:
                print(f"| {label} | {size_label} | not run | |")
                continue
            if units is None:  # the benchmark counts its own pixels
                per = human(run["ns/pixel"]) if "ns/pixel" in run else "-"
            else:
                per = human(seconds(run) / units)
            print(f"| {label} | {size_label} | {human(seconds(run))} | {per} per {unit} |")


if __name__ == "__main__":
    main()
