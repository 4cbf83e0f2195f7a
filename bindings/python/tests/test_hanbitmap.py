"""The Python module against hantext's pictures, Pillow's own drawing rules, an OLED
frame, its errors and several threads.

    HAN_HANTEXT=build/cli/hantext HAN_RUN_DIR=build/run PYTHONPATH=build/python \
        python3 -m pytest bindings/python/tests
"""
import os
import subprocess
import threading

import pytest
from PIL import Image

import hanbitmap

HANTEXT = os.environ.get("HAN_HANTEXT", "build/cli/hantext")
RUN_DIR = os.environ.get("HAN_RUN_DIR", "build/run")


@pytest.fixture(scope="module")
def font():
    return hanbitmap.Font("unifont")


@pytest.fixture(params=["direct", "mask"])
def path(request, monkeypatch):
    """Both ways into an image: Pillow's rows straight, and the portable mask."""
    monkeypatch.setattr(hanbitmap, "_DIRECT", request.param == "direct")
    return request.param


def hantext(tmp_path, text, *options, family="unifont"):
    """hantext's picture with the same face and the installed glyph packs, as the
    module draws them: symbols, Hanja and jamo from the packs."""
    output = tmp_path / "out.png"
    subprocess.run([HANTEXT, "--data", RUN_DIR, "--family", family, *options,
                    "-o", str(output), "--", text], check=True, stdout=subprocess.DEVNULL)
    with Image.open(output) as picture:
        return picture.convert("RGBA")


def canonical(image):
    """RGBA bytes with every transparent pixel as four zero bytes."""
    data = bytearray(image.convert("RGBA").tobytes())
    for i in range(3, len(data), 4):
        if data[i] == 0:
            data[i - 3:i] = b"\0\0\0"
    return bytes(data)


CASES = [
    ("plain", "한글 비트맵 Hello, world", {}, []),
    ("colours", "가나다 ABC 123", {"ink": "#000080", "background": (255, 238, 204)},
     ["--fg", "#000080", "--bg", "#ffeecc"]),
    ("names", "빨강 red", {"ink": "red", "background": "yellow"}, ["--fg", "#ff0000", "--bg", "#ffff00"]),
    ("transparent", "투명 ok", {"ink": "#123456", "background": None}, ["--fg", "#123456", "--bg", "transparent"]),
    ("scaled", "확대 x3", {"scale": 3}, ["--scale", "3"]),
    ("lines and controls", "첫 줄\n둘째 줄 ab\r\nthird\tline", {}, []),
    ("jamo and no glyph", "ㄱㅏㅎ ㅠㅠ é€", {}, []),
]


@pytest.mark.parametrize("name,text,options,flags", CASES, ids=[c[0] for c in CASES])
def test_render_equals_hantext(font, path, tmp_path, name, text, options, flags):
    ours = font.render(text, **options)
    theirs = hantext(tmp_path, text, *flags)
    assert ours.mode == "RGBA"
    assert ours.size == theirs.size
    assert canonical(ours) == canonical(theirs)
    if "scale" not in options:
        assert font.measure(text) == ours.size


def test_every_face_draws_as_hantext_draws_it(tmp_path):
    names = hanbitmap.families()
    assert "unifont" in names
    text = "다람쥐 헌 쳇바퀴에 타고파 The quick brown fox"
    for name in names:
        assert canonical(hanbitmap.Font(name).render(text)) == canonical(
            hantext(tmp_path, text, family=name)), name


@pytest.mark.parametrize("mode,fill,value", [
    ("1", 1, 1), ("1", "white", 255), ("L", "red", 76), ("L", 200, 200),
    ("RGB", "#102030", (16, 32, 48)), ("RGBA", (1, 2, 3), (1, 2, 3, 255)),
    ("RGBA", (1, 2, 3, 100), (1, 2, 3, 100)),
])
def test_draw_into_every_mode_as_pillow_pastes_a_mask(font, path, mode, fill, value):
    """Only the ink pixels change, to the value ImageDraw would give that fill; clipped
    at the image's edges; the box drawn is returned."""
    text = "한글 mode\n둘째"
    mask = font.render(text, ink="white", background="black", mode="L")
    for xy in [(5, 3), (-9, -7), (70, 20)]:
        image = Image.new(mode, (80, 30), 0)
        expected = image.copy()
        expected.paste(value, xy, mask)
        box = font.draw(image, xy, text, fill=fill)
        assert image.tobytes() == expected.tobytes(), xy
        assert box == (max(xy[0], 0), max(xy[1], 0), min(xy[0] + mask.width, 80),
                       min(xy[1] + mask.height, 30))
    image = Image.new(mode, (80, 30))
    assert font.draw(image, (100, 0), "밖") == (100, 0, 100, 0)
    assert image.tobytes() == Image.new(mode, (80, 30)).tobytes()


@pytest.mark.parametrize("mode", ["1", "L", "RGB"])
def test_render_in_other_modes(font, mode):
    ours = font.render("모드 ok", ink="black", background="white", mode=mode)
    assert ours.mode == mode
    reference = font.render("모드 ok").convert(mode)
    assert ours.tobytes() == reference.tobytes()


def test_oled_frame(font, tmp_path):
    """A 128x64 "1" frame as a display driver takes it: white text on black, rows of
    16 bytes, the leftmost pixel in bit 7."""
    frame = Image.new("1", (128, 64))
    font.draw(frame, (0, 0), "안녕하세요!", fill=1)
    font.draw(frame, (0, 16), "Hello, OLED", fill="white")
    data = frame.tobytes()
    assert len(data) == 128 * 64 // 8
    expected = Image.new("1", (128, 64))
    lines = hantext(tmp_path, "안녕하세요!\nHello, OLED", "--fg", "#ffffff", "--bg", "#000000")
    expected.paste(lines.convert("1"), (0, 0))
    assert data == expected.tobytes()


def test_wrap_and_wrapped_render(font, path):
    text = "한글 비트맵 글꼴 라이브러리는 조합형 코드로 글자를 그립니다."
    lines = font.wrap(text, 96)
    assert len(lines) > 1
    assert all(font.measure(line)[0] <= 96 for line in lines)
    assert " ".join(lines) == text
    assert font.wrap("가나다라마", 32, mode="chars") == ["가나", "다라", "마"]
    # Wrapped and aligned: each line of wrap() where the alignment puts it.
    for align, offset in (("left", lambda w: 0), ("centre", lambda w: (96 - w) // 2),
                          ("right", lambda w: 96 - w)):
        ours = font.render(text, width=96, align=align)
        expected = Image.new("RGBA", (96, 16 * len(lines)), "white")
        for k, line in enumerate(lines):
            expected.paste(font.render(line), (offset(font.measure(line)[0]), 16 * k))
        assert ours.size == expected.size == font.measure(text, width=96, align=align), align
        assert ours.tobytes() == expected.tobytes(), align


def test_errors(font, tmp_path):
    empty = tmp_path / "nothing-here"
    empty.mkdir()
    with pytest.raises(hanbitmap.Error) as missing:
        hanbitmap.Font(str(empty))
    assert isinstance(missing.value, OSError)
    assert "nothing-here/" in str(missing.value) and "No such file" in str(missing.value)
    with pytest.raises(hanbitmap.Error, match="no font family"):
        hanbitmap.Font("nosuchfamily")
    (tmp_path / "Han.Fnt").write_bytes(b"\0" * 100)
    (tmp_path / "Eng.Fnt").write_bytes(open(os.path.join(RUN_DIR, "Eng.Fnt"), "rb").read())
    with pytest.raises(hanbitmap.Error, match="Han.Fnt: not a font file"):
        hanbitmap.Font(str(tmp_path))
    bad = [
        (TypeError, lambda: font.render(b"bytes")),
        (TypeError, lambda: hanbitmap.Font(3)),
        (ValueError, lambda: font.render("a", mode="P")),
        (ValueError, lambda: font.render("a", ink="no such colour")),
        (ValueError, lambda: font.render("a", ink=[0, 0, 0])),
        (ValueError, lambda: font.render("a", scale=0)),
        (ValueError, lambda: font.render("a", background=None, mode="L")),
        (ValueError, lambda: font.draw(Image.new("P", (8, 8)), (0, 0), "a")),
        (ValueError, lambda: font.draw(Image.new("L", (8, 8)), (0, 0), "a", fill=300)),
        (TypeError, lambda: font.draw(b"not an image", (0, 0), "a")),
        (ValueError, lambda: font.render("a", width=-1)),
        (ValueError, lambda: font.render("a", width=64, align="middle")),
        (ValueError, lambda: font.wrap("a", 64, mode="lines")),
    ]
    for kind, call in bad:
        with pytest.raises(kind):
            call()


def test_threads_draw_the_same_pixels(font):
    texts = [f"스레드 {k}: 한글 비트맵 글꼴 thread {k}" for k in range(8)]
    expected = [font.render(t, ink="navy").tobytes() for t in texts]
    failures = []

    def work(k):
        for _ in range(40):
            image = Image.new("RGB", (400, 20), "white")
            font.draw(image, (2, 2), texts[k], fill="navy")
            if font.render(texts[k], ink="navy").tobytes() != expected[k]:
                failures.append(k)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
