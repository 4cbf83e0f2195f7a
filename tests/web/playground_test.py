#!/usr/bin/env python3
"""The web playground in Debian's headless Chromium, against the library's pixels.

Serves the built page on 127.0.0.1, opens a table of links in Chromium (driven over
the DevTools protocol on a pipe), reads each canvas back as PNG and compares it pixel
for pixel with hantext's PNG of the same text and options; holds the
inspector's jamo, sets and glyphs against fixed values; draws every syllable; checks that
the page fetched nothing but its own files; prints the sizes and timings of the goals.

usage: playground_test.py --web DIR --run DIR --hantext PROGRAM
       playground_test.py --web DIR --run DIR --screenshot PNG
Chromium is the program named by HAN_CHROMIUM, else chromium on PATH.
"""
import argparse
import base64
import json
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "scripts", "web_serve.py")
# The drawing core with its glue, the 2-set input automaton (about 2 KB of it) and
# the glyph pack reader and drawing (about 1.5 KB).
WASM_LIMIT = 12 * 1024
# Everything the page loads but the fonts: the page's own files, han.wasm and the
# JavaScript module it draws through (hanbitmap.js, about 19 KB of it).
PAGE_LIMIT = 64 * 1024
REPLY_SECONDS = 60


# ---------------------------------------------------------------------------
# PNG decoding (8-bit grey, RGB, palette, grey+alpha, RGBA), to RGBA rows
# ---------------------------------------------------------------------------

def decode_png(data):
    """Returns (width, height, bytes of RGBA pixels) of a PNG file's contents. A tRNS
    chunk makes its colour (grey, RGB) or its palette entries transparent."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette, alpha = 8, b"", None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if depth != 8 or interlace:
        raise ValueError(f"PNG of depth {depth}, interlace {interlace} not read here")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 255
        rows.append(line)
        previous = line
    out = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 0:
                keyed = alpha is not None and px[0] == alpha[1]
                out += bytes((px[0], px[0], px[0], 0 if keyed else 255))
            elif colour == 2:
                keyed = alpha is not None and bytes(px) == alpha[1::2]
                out += px + (b"\0" if keyed else b"\xff")
            elif colour == 3:
                i = px[0]
                a = alpha[i] if alpha is not None and i < len(alpha) else 255
                out += palette[3 * i:3 * i + 3] + bytes((a,))
            elif colour == 4:
                out += bytes((px[0], px[0], px[0], px[1]))
            else:
                out += px
    return width, height, bytes(out)


def first_difference(a, b):
    """Compares two decoded pictures; returns None or a text naming the first difference.
    Pixels that both show fully transparent count as equal whatever their colour."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    if (wa, ha) != (wb, hb):
        return f"size {wa}x{ha}, expected {wb}x{hb}"
    for i in range(0, len(pa), 4):
        x, y = pa[i:i + 4], pb[i:i + 4]
        if x != y and not (x[3] == 0 and y[3] == 0):
            n = i // 4
            return f"pixel ({n % wa}, {n // wa}) is {x.hex()}, expected {y.hex()}"
    return None


# ---------------------------------------------------------------------------
# Chromium over the DevTools protocol, on a pipe (no port is opened)
# ---------------------------------------------------------------------------

class Browser:
    def __init__(self, program):
        self.profile = tempfile.mkdtemp(prefix="han-chromium-")
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-pipe", "--window-size=1100,900"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root otherwise

        def wire_pipes():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen([program, *flags, "about:blank"], pass_fds=(3, 4),
                                        preexec_fn=wire_pipes, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.requests = []  # every URL any page asked for
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Network.enable", session=True)

    def read_message(self):
        while b"\0" not in self.buffer:
            if not select.select([self.replies], [], [], REPLY_SECONDS)[0]:
                raise RuntimeError(f"Chromium gave no reply in {REPLY_SECONDS} s")
            chunk = os.read(self.replies, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        message = json.loads(message)
        if message.get("method") == "Network.requestWillBeSent":
            self.requests.append(message["params"]["request"]["url"])
        return message

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            self.events.append(reply)

    def wait_event(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[:i + 1]
                    return event
            self.events.append(self.read_message())

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("exception", {}).get(
                "description", str(result["exceptionDetails"])))
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


# ---------------------------------------------------------------------------
# The cases
# ---------------------------------------------------------------------------

EVERY_SYLLABLE = "\n".join("".join(chr(c) for c in range(start, min(start + 76, 0xD7A4)))
                           for start in range(0xAC00, 0xD7A4, 76))

# text, link options, the same options for hantext
CASES = [
    ("한글 ABC", {"scale": "2"}, ["--scale", "2"]),
    ("한글 ABC", {}, []),
    ("가나다\nABC\n끝", {"fg": "ff0000", "bg": "0000ff"}, ["--fg", "#ff0000", "--bg", "#0000ff"]),
    ("원 어 하 한 각 가 뷁", {"fg": "336699", "bg": "transparent"},
     ["--fg", "#336699", "--bg", "transparent"]),
    ("ㄱㅏㄳ é中😀 ~", {"scale": "3", "bg": "ffffcc"}, ["--scale", "3", "--bg", "#ffffcc"]),
    ("".join(chr(c) for c in range(32, 127)), {"scale": "8"}, ["--scale", "8"]),
    ("\n두 줄 사이가 빈\n\n글", {"fg": "00aa00"}, ["--fg", "#00aa00"]),
    ("A\tB\r\nC\rD", {}, []),
    ("가나다라마바사아자차카타파하 ABCDEFGHIJ 끝", {"width": "96"}, ["--width", "96", "--centre"]),
    ("  Hello,\n세계  of bitmap fonts   and 한글   ", {"width": "160", "scale": "2", "bg": "transparent"},
     ["--width", "160", "--centre", "--scale", "2", "--bg", "transparent"]),
    ("ABCDEFGHIJKLMNOPQRST", {"width": "32"}, ["--width", "32", "--centre"]),
    ("가나\r\n다라\tAB\nC", {"width": "64"}, ["--width", "64", "--centre"]),
    # Symbols, Hanja and jamo from the glyph pack, which the page then fetches.
    ("※ “따옴표” 「한글」 ① 漢字 ㅠㅠ", {"scale": "2"}, ["--scale", "2"]),
    ("ㄱㄴㄷ ㅏㅑ ㆅㆆㅥ … · ℃ ㈜ → ○ ½ Ω", {"bg": "transparent"}, ["--bg", "transparent"]),
    ("漢字 韓國語 「文學」 … 끝 ㅋㅋ", {"width": "96"}, ["--width", "96", "--centre"]),
]

# What the inspector shows of a few syllables, worked out by hand from the 8x4x4 rules:
# for each of its jamo the glyph number, the variant set and the offset of the glyph's
# 32 bytes in Han.Fnt (initials at 0 + (set * 19 + number - 1) * 32, vowels at
# 4864 + (set * 21 + number - 1) * 32, finals at 7552 + (set * 27 + number - 1) * 32).
# 하 and 카 are the two initials that row C sets apart (ㅎ gives vowel set 0, ㅋ set 1).
INSPECTED = {
    "가": ((1, 0, 0), (1, 0, 4864), None),
    "각": ((1, 5, 3040), (1, 2, 6208), (1, 0, 7552)),
    "한": ((19, 5, 3616), (1, 3, 6880), (4, 0, 7648)),
    "하": ((19, 0, 576), (1, 0, 4864), None),
    "카": ((16, 0, 480), (1, 1, 5536), None),
    "어": ((12, 0, 352), (5, 1, 5664), None),
    "원": ((12, 7, 4608), (15, 3, 7328), (4, 1, 8512)),
    "뷁": ((8, 7, 4480), (16, 3, 7360), (9, 2, 9536)),
    "힣": ((19, 5, 3616), (21, 3, 7520), (27, 1, 9248)),
}


class Results:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, ok, name, detail=""):
        if ok:
            self.passed += 1
            print(f"ok    {name}")
        else:
            self.failed += 1
            print(f"FAIL  {name}: {detail}")


def link(base, text, options):
    query = urllib.parse.urlencode({"text": text, **options}, quote_via=urllib.parse.quote)
    return f"{base}index.html?{query}"


def choose_file(browser, selector, path):
    """Chooses `path` in the page's file input `selector`, as a user would; returns the
    status line once the page has read it."""
    document = browser.call("DOM.getDocument", session=True)["root"]["nodeId"]
    node = browser.call("DOM.querySelector", session=True, nodeId=document,
                        selector=selector)["nodeId"]
    browser.evaluate("window.statusBefore = document.getElementById('status').textContent")
    browser.call("DOM.setFileInputFiles", session=True, nodeId=node,
                 files=[os.path.abspath(path)])
    return browser.evaluate("new Promise(r => { const until = performance.now() + 5000;"
                            " const wait = () => { const s = document.getElementById('status')"
                            ".textContent; s !== statusBefore || performance.now() > until ?"
                            " r(s) : setTimeout(wait, 10); }; wait(); })")


def type_keys(browser, keys):
    """Presses each key of `keys` in the page as a US keyboard sends it (\\b is
    Backspace), over the DevTools protocol: key events, no text input."""
    for key in keys:
        if key == "\b":
            event = {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8}
        elif key.isalpha():
            event = {"key": key, "code": "Key" + key.upper(), "text": key,
                     "windowsVirtualKeyCode": ord(key.upper()),
                     "modifiers": 8 if key.isupper() else 0}
        else:
            event = {"key": key, "code": "Space" if key == " " else "", "text": key,
                     "windowsVirtualKeyCode": 32 if key == " " else 0}
        browser.call("Input.dispatchKeyEvent", session=True, type="keyDown", **event)
        event.pop("text", None)
        browser.call("Input.dispatchKeyEvent", session=True, type="keyUp", **event)
    browser.evaluate("new Promise(r => setTimeout(r, 50))")


def picture_of(browser):
    data_url = browser.evaluate("playground.ready.then(() => playground.picture())")
    return decode_png(base64.b64decode(data_url.split(",", 1)[1]))


def run(args, browser, base, results):
    # Goals that are sizes: han.wasm, and every file the page loads before its first
    # picture but the fonts, as the browser asked for them on a first visit.
    wasm = os.path.getsize(os.path.join(args.web, "han.wasm"))
    print(f"han.wasm {wasm} bytes (at most {WASM_LIMIT})")
    results.check(wasm <= WASM_LIMIT, "han.wasm within its size", f"{wasm} bytes")
    asked = len(browser.requests)
    browser.open(base + "index.html")
    browser.evaluate("playground.ready")
    loaded = sorted({urllib.parse.urlsplit(u).path.lstrip("/")
                     for u in browser.requests[asked:] if u.startswith(base)})
    files = [name for name in loaded if not name.startswith("fonts/")]
    sizes = {name: os.path.getsize(os.path.join(args.web, name)) for name in files}
    page = sum(sizes.values())
    print(f"the page without fonts {page} bytes (at most {PAGE_LIMIT}): " +
          ", ".join(f"{name} {size}" for name, size in sizes.items()))
    results.check({"index.html", "han.wasm", "hanbitmap.js"} <= set(files),
                  "the page's size counts the files it loads", ", ".join(loaded))
    results.check(page <= PAGE_LIMIT, "page within its size", f"{page} bytes")

    # Every case by link against hantext.
    workdir = tempfile.mkdtemp(prefix="han-web-test-")
    try:
        # The text of every syllable is too long for a link (servers refuse request
        # lines of 100 KB): it is typed into the text box instead.
        typed = (EVERY_SYLLABLE, None, [])
        for number, (text, options, hantext_options) in enumerate(CASES + [typed]):
            if options is None:
                name = "every syllable typed into the text box"
                browser.open(base + "index.html")
                browser.evaluate("playground.ready.then(() => { const box = document."
                                 f"getElementById('text'); box.value = {json.dumps(text)};"
                                 " box.dispatchEvent(new Event('input')); })")
            else:
                name = f"link {number}: {text[:20]!r}" + (f" {options}" if options else "")
                browser.open(link(base, text, options))
            title = browser.evaluate("playground.ready.then(() => document.title)")
            shown = picture_of(browser)
            expected_path = os.path.join(workdir, f"case{number}.png")
            made = subprocess.run([args.hantext, "--data", args.run, "-o", expected_path,
                                   *hantext_options, text], capture_output=True, text=True)
            if made.returncode != 0:
                results.check(False, name, "hantext: " + made.stderr.strip())
                continue
            with open(expected_path, "rb") as f:
                expected = decode_png(f.read())
            difference = first_difference(shown, expected)
            want_title = f"rendered {expected[0]}x{expected[1]}"
            results.check(difference is None and title == want_title, name,
                          difference or f"title {title!r}, expected {want_title!r}")
        results.check(browser.evaluate("document.title") == "rendered 1216x2352",
                      "every syllable in one picture")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    # The link of the issue's own example and bad settings in a link.
    browser.open(base + "index.html?text=%ED%95%9C%EA%B8%80%20ABC&scale=2")
    results.check(browser.evaluate("playground.ready.then(() => document.title)") ==
                  "rendered 128x32", "?text=한글%20ABC&scale=2 is 128x32")
    browser.open(base + "index.html?text=AB&scale=99&fg=red&family=nosuch")
    status = browser.evaluate("playground.ready.then(() => document.getElementById('status')"
                              ".textContent)")
    title = browser.evaluate("document.title")
    results.check(title == "rendered 16x16" and "scale=99" in status and "fg=red" in status
                  and "nosuch" in status, "bad link settings are named, defaults drawn",
                  f"{title!r}, {status!r}")

    # Bad numbers are named one way, an empty one means the default, a picture too
    # large says so with its size and the limit; a face the page does not have is
    # never fetched.
    for query, want_title, says in [
        ("text=AB&width=10&scale=", "rendered 16x16", ["link: width=10 is not 0 or 32..8192"]),
        ("text=AB&width=9000", "rendered 16x16", ["link: width=9000 is not 0 or 32..8192"]),
        ("text=AB&scale=&width=", "rendered 16x16", ["16 x 16 pixels"]),
        ("text=AB&width=8192&scale=8", "not rendered",
         ["too large, 65536 x 128 pixels", "at most 32767 pixels"]),
        ("text=AB&family=nope", "rendered 16x16", ["link: no face named nope"]),
    ]:
        asked = len(browser.requests)
        browser.open(base + "index.html?" + query)
        status = browser.evaluate("playground.ready.then(() => document.getElementById('status')"
                                  ".textContent)")
        title = browser.evaluate("document.title")
        fetched = [u for u in browser.requests[asked:] if "/fonts/" in u and "/unifont/" not in u
                   and not u.endswith("families.json")]
        results.check(title.startswith(want_title) and all(w in status for w in says)
                      and not fetched, f"?{query} is told as it is", f"{title!r}, {status!r}, "
                      f"fetched {fetched}")
    icon = browser.evaluate("document.querySelector('link[rel~=icon]')?.href || ''")
    results.check(icon.startswith("data:"), "no favicon fetched: the page names its own icon",
                  repr(icon))

    # The pointer finds the character under it in a centred paragraph: the first line
    # of 가..하 on 96 pixels is 가나다라마바, all 96 of them; the second starts at 사.
    browser.open(link(base, "가나다라마바사아자차카타파하", {"width": "96", "scale": "2"}))
    found = browser.evaluate("playground.ready.then(() => [[0, 0], [16, 0], [174, 30], [176, 0],"
                             " [16, 32]].map(([x, y]) => playground.charAt(x, y)).join(''))")
    results.check(found == "가가바바사", "the character under the pointer, centred and scaled",
                  repr(found))

    # "Save PNG" downloads the canvas as it is.
    downloads = tempfile.mkdtemp(prefix="han-web-save-")
    try:
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        browser.open(link(base, "저장 Save", {"scale": "2", "bg": "transparent"}))
        shown = picture_of(browser)
        browser.evaluate("document.getElementById('save').click()")
        saved = os.path.join(downloads, "hangul.png")
        for _ in range(100):
            if os.path.exists(saved):
                break
            browser.evaluate("new Promise(r => setTimeout(r, 50))")
        difference = "nothing saved"
        if os.path.exists(saved):
            with open(saved, "rb") as f:
                difference = first_difference(decode_png(f.read()), shown)
        results.check(difference is None, "Save PNG writes the canvas", difference)
    finally:
        shutil.rmtree(downloads, ignore_errors=True)

    # Opened as a file, the page cannot read what lies beside it, and says so.
    browser.open("file://" + os.path.abspath(os.path.join(args.web, "index.html")))
    status = browser.evaluate("playground.ready.catch(() => document.getElementById('status')"
                              ".textContent)")
    results.check("through a server" in status, "opened as a file, the page asks for a server",
                  status)

    # A picture wider than a canvas can be is refused with a message, not drawn.
    browser.open(link(base, "A" * 2100, {"scale": "2"}))
    title = browser.evaluate("playground.ready.then(() => document.title)")
    results.check(title.startswith("not rendered"), "a picture past 32,767 pixels is refused",
                  title)

    # Typing with the 2-set layout: key events (no input method) through the core's
    # automaton, a backspace among them; the picture is hantext's of the same text,
    # the last syllable still being composed and shown so.
    browser.open(base + "index.html")
    browser.evaluate("playground.ready.then(() => { const box = document.getElementById('text');"
                     " document.getElementById('type2set').click(); box.value = ''; box.focus();"
                     " box.dispatchEvent(new Event('input')); })")
    sentence = "안녕하세요, 한글 입력기! 닭이 울면 값싼 꽃이 핀다"
    type_keys(browser, "dkssudgktpdy, gksrmf dlqfurrl! ekfr\brdl dnfaus rkqtTks Rhcdl vlsek")
    preedit = browser.evaluate("document.getElementById('preedit').textContent")
    box = browser.evaluate("document.getElementById('text').value")
    shown = picture_of(browser)
    expected_path = os.path.join(tempfile.mkdtemp(prefix="han-web-typing-"), "typed.png")
    made = subprocess.run([args.hantext, "--data", args.run, "-o", expected_path, sentence],
                          capture_output=True, text=True)
    difference = made.stderr.strip() or None
    if made.returncode == 0:
        with open(expected_path, "rb") as f:
            difference = first_difference(shown, decode_png(f.read()))
    shutil.rmtree(os.path.dirname(expected_path), ignore_errors=True)
    results.check(box == sentence and preedit == "composing 다" and difference is None,
                  "typing with the 2-set layout draws what hantext draws",
                  f"box {box!r}, {preedit!r}, {difference}")

    # The inspector against the fixed parts above, its glyphs read from Han.Fnt itself.
    with open(os.path.join(args.run, "Han.Fnt"), "rb") as f:
        han_font = f.read()
    for syllable, want_parts in INSPECTED.items():
        shown = browser.evaluate(f"playground.ready.then(() => playground.inspect({syllable!r}))")
        problems, composed = [], [0] * 32
        for name, want in zip(("initial", "vowel", "final"), want_parts):
            got = shown[name]
            if want is None:
                if got is not None:
                    problems.append(f"{name}: {got} for none")
                continue
            number, jamo_set, offset = want
            glyph = list(han_font[offset:offset + 32])
            composed = [a | b for a, b in zip(composed, glyph)]
            if got is None or (got["number"], got["set"]) != (number, jamo_set):
                problems.append(f"{name}: {got and (got['number'], got['set'])} for "
                                f"{(number, jamo_set)}")
            elif got["glyph"] != glyph:
                problems.append(f"{name}: not the glyph at {offset} of Han.Fnt")
        if shown["composed"] != composed:
            problems.append("composed glyph: not the OR of its parts")
        results.check(not problems, f"inspector {syllable}", "; ".join(problems))

    # Own font files: a patterned Han.Fnt of our own draws as hantext draws it from the
    # same file; a file of the wrong size is refused with a message.
    workdir = tempfile.mkdtemp(prefix="han-web-font-")
    try:
        own = os.path.join(workdir, "Own.Fnt")
        seed = 12345
        pattern = bytearray()
        for _ in range(11008):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            pattern.append(seed >> 16 & 0xFF)
        with open(own, "wb") as f:
            f.write(pattern)
        text = "가각한 원ㄳ A"
        browser.open(link(base, text, {"scale": "2"}))
        browser.evaluate("playground.ready")
        status = choose_file(browser, "#hanFile", own)
        expected_path = os.path.join(workdir, "own.png")
        made = subprocess.run([args.hantext, "--data", args.run, "--font-file",
                               own + "," + os.path.join(args.run, "Eng.Fnt"), "--scale", "2",
                               "-o", expected_path, text], capture_output=True, text=True)
        with open(expected_path, "rb") as f:
            expected = decode_png(f.read())
        difference = first_difference(picture_of(browser), expected) if made.returncode == 0 \
            else "hantext: " + made.stderr.strip()
        menu = browser.evaluate("document.getElementById('family').selectedOptions[0]"
                                ".textContent")
        results.check("own files" in status and difference is None and menu == "own file",
                      "an own Han.Fnt draws as hantext --font-file draws it, the menu says so",
                      difference or f"{status!r}, menu {menu!r}")
        status = choose_file(browser, "#hanFile", os.path.join(args.run, "Eng.Fnt"))
        results.check("1536 bytes" in status and "11008" in status,
                      "a file of the wrong size is refused", status)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    # The jamo view draws.
    drawn = browser.evaluate(
        "playground.ready.then(() => { const d = document.getElementById('jamoView');"
        " d.open = true; return new Promise(r => setTimeout(() => r("
        "document.getElementById('jamo').height), 50)); })")
    results.check(drawn and drawn > 0, "jamo view of all sets drawn", f"height {drawn}")

    # A phone's 390-pixel screen: nothing is wider than it, the picture fits its box,
    # and the inspector's + and = stay between the glyphs on one row.
    browser.call("Emulation.setDeviceMetricsOverride", session=True, width=390, height=844,
                 deviceScaleFactor=1, mobile=True)
    browser.open(link(base, "한글 비트맵 글꼴 ABC", {"scale": "8"}))
    fits = browser.evaluate("""playground.ready.then(() => {
        const box = (e) => e.getBoundingClientRect();
        const picture = box(document.getElementById('picture'));
        const holder = box(document.getElementById('pictureBox'));
        const parts = [...document.querySelectorAll('.parts > *')].map(box);
        const row = parts[0];
        return {page: document.documentElement.scrollWidth, picture: picture.right,
                holder: holder.right, right: Math.max(...parts.map((r) => r.right)),
                oneRow: parts.every((r) => r.top >= row.top && r.bottom <= row.bottom)};
      })""")
    browser.call("Emulation.clearDeviceMetricsOverride", session=True)
    results.check(fits["page"] <= 390 and fits["picture"] <= fits["holder"] and
                  fits["right"] <= 390 and fits["oneRow"], "a 390-pixel screen: all of it fits",
                  str(fits))

    # Nothing fetched from elsewhere, by any page opened above.
    own_folder = "file://" + os.path.abspath(args.web) + "/"
    foreign = [u for u in browser.requests if not u.startswith((base, own_folder))
               and not u.startswith(("data:", "blob:", "about:"))]
    results.check(browser.requests and not foreign,
                  f"nothing fetched but the page's own files ({len(browser.requests)} requests)",
                  ", ".join(foreign) or "no request seen")

    # Goals that are times: printed, not enforced.
    firsts, loads = [], []
    for _ in range(7):
        browser.open(base + "index.html?text=%ED%95%9C%EA%B8%80%20ABC")
        first, load = browser.evaluate(
            "playground.ready.then(() => [playground.firstPictureMs,"
            " performance.getEntriesByType('navigation')[0].loadEventStart])")
        firsts.append(first)
        loads.append(load)
    after_load = [first - load for first, load in zip(firsts, loads)]
    print(f"first picture {statistics.median(firsts):.1f} ms after the navigation started, "
          f"{statistics.median(after_load):.1f} ms after the load event (medians of "
          f"{len(firsts)}; at most {max(firsts):.1f} and {max(after_load):.1f}); "
          "goal: within 100 ms of the load")
    typing = browser.evaluate("""playground.ready.then(async () => {
        const box = document.getElementById('text');
        const words = ['한글 ', 'ABC ', '비트맵 ', '글꼴 ', 'text ', '뷁 '];
        let text = '';
        for (let i = 0; text.length < 2000; ++i) text += (i % 12 === 11 ? '\\n' : '') + words[i % 6];
        box.value = text.slice(0, 2000);
        box.dispatchEvent(new Event('input'));
        const handler = [];
        for (let i = 0; i < 40; ++i) {
          box.value = box.value.slice(0, 1999) + (i % 2 ? '가' : 'A');
          const started = performance.now();
          box.dispatchEvent(new Event('input'));
          handler.push(performance.now() - started);
          await new Promise(r => setTimeout(r, 0));
        }
        const median = (a) => a.sort((x, y) => x - y)[a.length >> 1];
        return [median(handler), Math.max(...handler), document.title];
      })""")
    print(f"typing into a 2,000-character text: {typing[0]:.2f} ms from a keystroke's input "
          f"event to the new picture on the canvas (median of 40, max {typing[1]:.2f}); "
          f"goal: under 16 ms; {typing[2]}")


def screenshot(browser, base, path):
    browser.call("Emulation.setDeviceMetricsOverride", session=True, width=1180, height=1560,
                 deviceScaleFactor=1, mobile=False)
    browser.open(link(base, "한글 비트맵 글꼴\nHangul bitmap fonts\n뷁 똠방각하 ABC",
                      {"scale": "3", "fg": "1b2a4a", "bg": "fff8e0"}))
    browser.evaluate("playground.ready.then(() => document.getElementById('picture')"
                     ".dispatchEvent(new PointerEvent('pointermove', {clientX: 0, clientY: 0})))")
    browser.evaluate("document.getElementById('jamoView').open = true")
    browser.evaluate("new Promise(r => setTimeout(r, 100))")
    shot = browser.call("Page.captureScreenshot", session=True, format="png")
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(f"screenshot written to {path}")


def main():
    parser = argparse.ArgumentParser(description="the web playground in headless Chromium")
    parser.add_argument("--web", required=True)
    parser.add_argument("--run", required=True)
    parser.add_argument("--hantext")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    chromium = os.environ.get("HAN_CHROMIUM") or shutil.which("chromium")
    if not chromium:
        sys.exit("playground_test: no chromium on PATH and HAN_CHROMIUM not set")

    server = subprocess.Popen([sys.executable, SERVER, args.web, "--port", "0", "--quiet"],
                              stdout=subprocess.PIPE, text=True)
    browser = None
    results = Results()
    try:
        line = server.stdout.readline()
        if "http://127.0.0.1:" not in line:
            sys.exit("playground_test: the server did not start: " + line)
        base = line.split(" at ", 1)[1].strip()
        browser = Browser(chromium)
        if args.screenshot:
            screenshot(browser, base, args.screenshot)
        else:
            run(args, browser, base, results)
    finally:
        if browser:
            browser.close()
        os.kill(server.pid, 15)
        server.wait()
    if not args.screenshot:
        print(f"{results.passed} passed, {results.failed} failed")
        sys.exit(1 if results.failed else 0)


if __name__ == "__main__":
    main()
