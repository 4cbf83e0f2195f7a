"""Korean (Hangul) and English text drawn with bitmap fonts into Pillow images.

    import hanbitmap
    font = hanbitmap.Font("unifont")
    image = font.render("안녕하세요, world", ink="navy", background=None)
    font.draw(frame, (0, 16), "한글", fill=1)      # into an existing "1", "L", "RGB" or "RGBA" image

Every syllable is composed at draw time from its jamo: 8 pixels a single-byte
character, 16 a syllable or jamo, 16 rows a line, no antialiasing. A Font is immutable
and may be shared by any number of threads; drawing releases the GIL.
"""
import functools
import os
from typing import List, Tuple, Union

from PIL import Image, ImageColor

from . import _hanbitmap
from ._hanbitmap import Error

__all__ = ["Error", "Font", "families"]
Error.__module__ = __name__

_DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
_MODES = {"1": 1, "L": 1, "RGB": 4, "RGBA": 4}
# A colour as Pillow takes it: a name, "#rrggbb", (r, g, b[, a]), or for "1" and "L" a number.
Colour = Union[str, int, Tuple[int, ...]]
Box = Tuple[int, int, int, int]
# Pillow's raw row access, where it has it; otherwise the text goes on as a mask.
_DIRECT = True
_hanbitmap.set_data_folder(_DATA_DIR)


def families() -> List[str]:
    """The names of the faces the package carries, as Font() takes them."""
    return _hanbitmap.families(_DATA_DIR)


def _check_mode(mode):
    if mode not in _MODES:
        raise ValueError(f"mode must be one of {', '.join(_MODES)}, got {mode!r}")


def _ink(colour, mode, what):
    """_colour, remembered: a program draws with the same few colours again and again."""
    try:
        return _colour(colour, mode, what)
    except TypeError:  # a colour that cannot be remembered (a list) is not one Pillow takes
        raise ValueError(f"{what} must be a colour name, #rrggbb or (r, g, b[, a]), "
                         f"got {colour!r}") from None


@functools.lru_cache(maxsize=256)
def _colour(colour, mode, what):
    """A colour as Pillow takes it (a name, "#rrggbb", an (r, g, b[, a]) tuple, or for
    modes "1" and "L" a number) as (value, alpha) for the engine: one byte for "1" and
    "L", else 0xRRGGBB."""
    if isinstance(colour, str):
        try:
            colour = ImageColor.getcolor(colour, mode)
        except ValueError as error:
            raise ValueError(f"{what}: {error}") from None
    if mode in ("1", "L"):
        if isinstance(colour, tuple) and len(colour) >= 3:
            colour = (colour[0] * 299 + colour[1] * 587 + colour[2] * 114) // 1000
        if not isinstance(colour, int) or not 0 <= colour <= 255:
            raise ValueError(f"{what} for mode {mode} must be 0..255 or a colour, got {colour!r}")
        return colour, 255
    if isinstance(colour, int):
        colour = (colour,) * 3
    if (not isinstance(colour, tuple) or len(colour) not in (3, 4)
            or not all(isinstance(c, int) and 0 <= c <= 255 for c in colour)):
        raise ValueError(f"{what} must be a colour name, #rrggbb or (r, g, b[, a]), got {colour!r}")
    alpha = colour[3] if len(colour) == 4 and mode == "RGBA" else 255
    return colour[0] << 16 | colour[1] << 8 | colour[2], alpha


_ALIGNS = {"left": 0, "centre": 1, "center": 1, "right": 2}


def _layout(width, align, wrap):
    """The layout options as the engine takes them: (width, align, words)."""
    if not isinstance(width, int) or width < 0:
        raise ValueError(f"width must be a whole number of pixels, 0 (no wrap) or more, got {width!r}")
    if align not in _ALIGNS:
        raise ValueError(f"align must be 'left', 'centre' or 'right', got {align!r}")
    if wrap not in ("words", "chars"):
        raise ValueError(f"wrap must be 'words' or 'chars', got {wrap!r}")
    return width, _ALIGNS[align], wrap == "words"


def _check_text(text):
    if not isinstance(text, str):
        raise TypeError(f"text must be a str, got {type(text).__name__}")


class Font:
    """One face: a Hangul font in the 8x4x4 jamo layout and an English font.

    `name_or_path` is a family name (see families()), a folder holding Han.Fnt and
    Eng.Fnt, or a Hangul font file with Eng.Fnt beside it. Raises hanbitmap.Error
    (an OSError) with the library's reason when the font does not open.
    """

    def __init__(self, name_or_path: Union[str, "os.PathLike[str]"] = "unifont") -> None:
        if not isinstance(name_or_path, (str, os.PathLike)):
            raise TypeError(f"name_or_path must be a str or path, got {type(name_or_path).__name__}")
        self.name = os.fspath(name_or_path)
        self._font = _hanbitmap.Font(self.name)

    def __repr__(self):
        return f"hanbitmap.Font({self.name!r})"

    def measure(self, text: str, *, width: int = 0, align: str = "left",
                wrap: str = "words") -> Tuple[int, int]:
        """(width, height) of the text as render() makes it at scale 1, with the same
        layout options."""
        _check_text(text)
        return self._font.measure(text, *_layout(width, align, wrap))

    def wrap(self, text: str, width: int, mode: str = "words") -> List[str]:
        """The text broken into lines of at most `width` pixels by the library's word
        wrap: at spaces, inside a word only when it is wider than the line ("words"),
        or between any two characters ("chars"); closing punctuation never starts a
        line and opening punctuation never ends one."""
        _check_text(text)
        if not isinstance(width, int) or width < 1:
            raise ValueError(f"width must be a whole number of pixels, 1 or more, got {width!r}")
        if mode not in ("words", "chars"):
            raise ValueError(f"mode must be 'words' or 'chars', got {mode!r}")
        return self._font.wrap(text, width, mode == "words")

    def render(self, text: str, ink: Colour = "black", background: Union[Colour, None] = "white",
               scale: int = 1, mode: str = "RGBA", *, width: int = 0, align: str = "left",
               wrap: str = "words") -> Image.Image:
        """A new Pillow image of `mode` exactly the text's size (times `scale`, 1..16),
        the text drawn in `ink` on `background` (None: transparent, mode "RGBA" only).
        With a `width` the text is wrapped to it as wrap() breaks it (the image is that
        wide) and each line placed by `align` ("left", "centre", "right"); without one
        the lines are the text's own, aligned in the widest."""
        _check_text(text)
        _check_mode(mode)
        if not isinstance(scale, int) or not 1 <= scale <= 16:
            raise ValueError(f"scale must be a whole number from 1 to 16, got {scale!r}")
        if background is None:
            if mode != "RGBA":
                raise ValueError(f"background=None (transparent) needs mode 'RGBA', got {mode!r}")
            paper = (0, 0, 0, 0)
        else:
            value, alpha = _ink(background, mode, "background")
            paper = value if mode in ("1", "L") else (value >> 16, value >> 8 & 255, value & 255, alpha)
        ink_value = _ink(ink, mode, "ink")
        layout = _layout(width, align, wrap)
        size = self._font.measure(text, *layout)
        image = Image.new(mode, size, paper[:3] if mode == "RGB" else paper)
        self._put(image, 0, 0, text, ink_value, layout)
        if scale > 1:
            image = image.resize((size[0] * scale, size[1] * scale), Image.NEAREST)
        return image

    def draw(self, image: Image.Image, xy: Tuple[float, float], text: str,
             fill: Colour = "white", *, width: int = 0, align: str = "left",
             wrap: str = "words") -> Box:
        """Draws the text into `image` (mode "1", "L", "RGB" or "RGBA") with its box's
        top-left pixel at `xy`, only the ink pixels, as ImageDraw.text draws a font's
        mask (its default fill is white too); the layout options as render() takes
        them. Returns the box drawn, clipped to the image: (left, top, right, bottom),
        empty when nothing of it is inside."""
        if not isinstance(image, Image.Image):
            raise TypeError(f"image must be a PIL.Image.Image, got {type(image).__name__}")
        _check_text(text)
        _check_mode(image.mode)
        x, y = (int(round(v)) for v in xy)
        return self._put(image, x, y, text, _ink(fill, image.mode, "fill"), _layout(width, align, wrap))

    def _put(self, image, x, y, text, ink, layout=(0, 0, True)):
        value, alpha = ink
        width, height = image.size
        if width == 0 or height == 0:
            return (0, 0, 0, 0)
        image.load()
        image._ensure_mutable()
        pixel_size = _MODES[image.mode]
        core = image.im
        if _DIRECT and hasattr(core, "unsafe_ptrs"):
            rows = dict(core.unsafe_ptrs)["image"]
            return self._font.draw(rows, width, height, pixel_size, x, y, text, value, alpha, *layout)
        # The portable way: the text as a mask of its own, pasted with the ink.
        text_width, text_height = self._font.measure(text, *layout)
        if text_width == 0:
            return (max(x, 0), max(y, 0)) * 2
        mask = bytearray(text_width * text_height)
        self._font.draw_buffer(mask, text_width, text_height, 0, 0, text, *layout)
        stamp = Image.frombuffer("L", (text_width, text_height), bytes(mask), "raw", "L", 0, 1)
        colour = value if pixel_size == 1 else (value >> 16, value >> 8 & 255, value & 255, alpha)
        image.paste(colour[:3] if image.mode == "RGB" else colour, (x, y), stamp)
        box = (max(x, 0), max(y, 0), min(x + text_width, width), min(y + text_height, height))
        return box if box[2] > box[0] and box[3] > box[1] else box[:2] * 2
