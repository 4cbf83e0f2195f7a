#!/usr/bin/env python3
"""Prints one table from the JSON results of the benchmark programs: each figure of
ours beside its peer, with the ratio (how many times faster ours is), then how the
cost grows with the size of the work.

usage: report.py RESULTS_DIR   (a folder of <program>.json files)
"""
import json
import pathlib
import re
import sys


def load(folder):
    runs = {}
    context = {}
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        data = json.loads(path.read_text())
        context = data.get("context", context)
        for run in data.get("benchmarks", []):
            if run.get("run_type") == "aggregate" or run.get("error_occurred"):
                continue
            runs[run["name"]] = run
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


# What we measure, what we measure it against, and the unit of each iteration.
PAIRS = [
    ("screen of Korean and English text (26 x 76 cells)", r"BM_ScreenDrawHanString.*", "SDL2_ttf", r"BM_ScreenSdlTtf.*"),
    ("PCX 8-bit 4000x3000", r"LoadPcx/8bit_4000x3000.*", "SDL2_image", r"SDL2_image/8bit_4000x3000.*"),
    ("PCX 24-bit 4000x3000", r"LoadPcx/24bit_4000x3000.*", "SDL2_image", r"SDL2_image/24bit_4000x3000.*"),
    ("one tick of the demo's display, 608x416", r"BM_ScrollTimeTimer.*", "memmove of the bitmap", r"BM_MemmoveBitmap.*"),
    ("one tick with the window's repaint", r"BM_TickWithRepaint.*", "memmove of the bitmap", r"BM_MemmoveBitmap.*"),
    ("StretchBlt of 608x416 onto itself 16 rows up", r"BM_Scroll(/.*)?", "memmove", r"BM_ScrollMemmove.*"),
    ("StretchCopyImage 640x480 to 608x416, 8-bit", r"OursStretch/8bit.*", "SDL2 scaled blit, opaque (SDL2 has no transparent 8-bit scaling)", r"SdlStretch/8bit_opaque.*"),
    ("StretchCopyImage 640x480 to 608x416, 24-bit", r"OursStretch/24bit.*", "SDL2 scaled blit, colour key 0 (the same job)", r"SdlStretch/24bit_colour_key.*"),
]
SINGLES = [
    ("ComposeGlyph, 32x16 one-bit canvas", r"BM_ComposeGlyphCanvas.*", "items_per_second", "characters/s"),
    ("PutImage of a glyph canvas, SRCAND", r"BM_PutGlyphSrcAnd.*", "items_per_second", "glyphs/s"),
    ("FormShow start-up from the real files", r"BM_FormShow.*", None, None),
    ("OpenHan, both font files into a slot", r"BM_OpenHan.*", None, None),
]
GROWTH = [
    ("DrawHanString", [(f"{n} characters", rf"BM_StringLength/{n}(/.*)?", n) for n in (10, 100, 1000)], "character"),
    ("LoadPcx 8-bit", [(f"{n} MP", rf"LoadPcx/8bit_{n}MP.*", n * 1e6) for n in (1, 4, 16)], "pixel"),
]


def main():
    runs, context = load(sys.argv[1])
    print(f"machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{context.get('host_name', '?')}, {context.get('date', '')}")
    print()
    print("| what | ours | peer | peer's time | peer ÷ ours (above 1: ours is faster) |")
    print("|---|---|---|---|---|")
    for label, ours_pattern, peer, peer_pattern in PAIRS:
        ours = find(runs, ours_pattern)
        theirs = find(runs, peer_pattern)
        ours_text = human(seconds(ours)) if ours else "not run"
        theirs_text = human(seconds(theirs)) if theirs else "not run"
        ratio = f"{seconds(theirs) / seconds(ours):.2f}x" if ours and theirs else "-"
        print(f"| {label} | {ours_text} | {peer} | {theirs_text} | {ratio} |")
    for label, pattern, counter, unit in SINGLES:
        run = find(runs, pattern)
        if not run:
            print(f"| {label} | not run | | | |")
            continue
        extra = f" ({run[counter] / 1e6:.1f} M {unit})" if counter and counter in run else ""
        print(f"| {label} | {human(seconds(run))}{extra} | | | |")
    print()
    print("| growth | size | time | per unit |")
    print("|---|---|---|---|")
    for label, sizes, unit in GROWTH:
        for size_label, pattern, units in sizes:
            run = find(runs, pattern)
            if not run:
                print(f"| {label} | {size_label} | not run | |")
                continue
            print(f"| {label} | {size_label} | {human(seconds(run))} | {human(seconds(run) / units)} per {unit} |")


if __name__ == "__main__":
    main()
