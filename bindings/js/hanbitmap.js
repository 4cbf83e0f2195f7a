// hanbitmap: Korean and English text drawn with the library's bitmap fonts, through
// han.wasm (the embedded core compiled to WebAssembly), for Node and the browser.
//
//   import { load } from "hanbitmap";
//   const hb = await load({ family: "unifont" });
//   const { width, height, rgba } = hb.render("안녕하세요, world", { ink: 0x000080 });
//
// No dependency and no bundler: the module, han.wasm and the fonts sit side by side
// in the package folder. Node reads them from there; a browser fetches them from
// URLs beside the module, or from the `base` URL given to load().

const HAN_FILE_SIZE = 11008;
const ENG_FILE_SIZE = 1536;
const MAX_SCALE = 8;
const MIN_CENTRE = 32;
const MAX_CENTRE = 8192;
const RENDER_OPTIONS = ['ink', 'background', 'scale', 'centre', 'width', 'align', 'wrap'];
const ALIGNS = ['left', 'centre', 'center', 'right'];
const DRAW_OPTIONS = ['ink', 'background'];
const LOAD_OPTIONS = ['family', 'base', 'han', 'eng', 'pack'];
const PACK_FILE = 'fonts/Plane0.Pack';
// What only the glyph pack draws: every character but ASCII and the syllables.
const NEEDS_PACK = /[^\x00-\x7f\uac00-\ud7a3]/;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const isNode = typeof process === 'object' && process.versions != null &&
    process.versions.node != null;

// Reads the bytes at `url`: a file: URL from the disk in Node, anything else by fetch.
async function readBytes(url) {
  if (isNode && url.protocol === 'file:') {
    const {readFile} = await import('node:fs/promises');
    return new Uint8Array(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  return new Uint8Array(await response.arrayBuffer());
}

async function instantiate(url) {
  if (!(isNode && url.protocol === 'file:') && WebAssembly.instantiateStreaming) {
    try {
      return (await WebAssembly.instantiateStreaming(fetch(url))).instance;
    } catch (error) {
      // A server that does not say application/wasm: compile from the bytes instead.
    }
  }
  return (await WebAssembly.instantiate(await readBytes(url))).instance;
}

function checkKeys(options, known, what) {
  if (options === undefined) return {};
  if (options === null || typeof options !== 'object') {
    throw new TypeError(what + ' must be an object');
  }
  for (const key of Object.keys(options)) {
    if (!known.includes(key)) {
      throw new TypeError(what + ': unknown option "' + key + '" (known: ' + known.join(', ') + ')');
    }
  }
  return options;
}

function checkText(text) {
  if (typeof text !== 'string') throw new TypeError('text must be a string, got ' + typeof text);
}

// A whole number of `low`..`high` for the option `name`.
function checkInteger(name, value, low, high) {
  if (typeof value !== 'number' || !Number.isInteger(value)) {
    throw new TypeError(name + ' must be a whole number, got ' + String(value));
  }
  if (value < low || value > high) {
    throw new RangeError(name + ' must be ' + low + '..' + high + ', got ' + value);
  }
  return value;
}

function checkColour(name, value) {
  return checkInteger(name, value, 0, 0xffffff);
}

function checkFont(name, bytes, size) {
  if (!(bytes instanceof Uint8Array)) throw new TypeError(name + ' must be a Uint8Array');
  if (bytes.length !== size) {
    throw new RangeError(name + ' must be ' + size + ' bytes, got ' + bytes.length);
  }
  return bytes;
}

/** A picture kept in the module's own memory, so that drawing on it copies nothing:
 *  a display's frame, drawn again and again. Made by HanBitmap.frame(). */
class Frame {
  constructor(hb, width, height, at) {
    this.hb = hb;
    this.width = width;
    this.height = height;
    this.at = at;
  }

  /** The frame's pixels, width x height x 4 bytes R G B A: a view of the module's
   *  memory, valid until the next call of the module (take it again after one). */
  get rgba() {
    this.check();
    return new Uint8ClampedArray(this.hb.exports.memory.buffer, this.at, this.width * this.height * 4);
  }

  /** Fills the frame with `background` (0xRRGGBB; null: transparent). */
  clear(background = 0xffffff) {
    this.check();
    const colour = background === null ? null : checkColour('background', background);
    const word = colour === null ? 0 :
        (0xff000000 | (colour & 0xff) << 16 | (colour & 0xff00) | colour >> 16) >>> 0;
    new Uint32Array(this.hb.exports.memory.buffer, this.at, this.width * this.height).fill(word);
  }

  /** Draws the text on the frame as HanBitmap.draw draws on a picture. */
  draw(x, y, text, options) {
    this.check();
    return this.hb.drawOn(null, this.width, this.height, x, y, text, options);
  }

  check() {
    if (this.hb.kept !== this) throw new TypeError('this frame was replaced by a later frame()');
  }
}

/** One face loaded into its own instance of han.wasm. Made by load(). */
class HanBitmap {
  constructor(exports, families, family, base) {
    this.exports = exports;  // han.wasm's own calls, for tools such as the playground
    this.kept = null;        // the frame kept in the module's memory
    this.base = base;
    this.pack = null;        // the glyph pack's loading, once asked for
    this.families = families;
    this.family = family;
  }

  /** Whether the text has characters that only the glyph pack draws (symbols,
   *  Hanja, jamo ...): without it they draw as '?'. */
  needsPack(text) {
    checkText(text);
    return NEEDS_PACK.test(text);
  }

  /** Loads the glyph pack (fonts/Plane0.Pack, 1.7 MB: every character GNU Unifont
   *  draws, as hantext draws with its packs) once; load() does it unless told
   *  `pack: false`. A kept frame is given up. Resolves to the pack's glyph count. */
  loadPack() {
    if (!this.pack) {
      this.pack = readBytes(new URL(PACK_FILE, this.base)).then((bytes) => {
        const w = this.exports;
        const at = w.han_web_pack_buffer(bytes.length);
        if (!at) throw new RangeError('no memory for the glyph pack');
        new Uint8Array(w.memory.buffer, at, bytes.length).set(bytes);
        this.kept = null;
        const glyphs = w.han_web_pack_ready(bytes.length);
        if (!glyphs) throw new TypeError(PACK_FILE + ' is not a glyph pack');
        return glyphs;
      });
      this.pack.catch(() => { this.pack = null; });  // a later call tries again
    }
    return this.pack;
  }

  /** Puts a Hangul font (11,008 bytes) and an English font (1,536 bytes) in place. */
  setFonts(han, eng) {
    checkFont('han', han, HAN_FILE_SIZE);
    checkFont('eng', eng, ENG_FILE_SIZE);
    const w = this.exports;
    new Uint8Array(w.memory.buffer, w.han_web_han_font(), HAN_FILE_SIZE).set(han);
    new Uint8Array(w.memory.buffer, w.han_web_eng_font(), ENG_FILE_SIZE).set(eng);
  }

  // Writes the text into the module's memory, UTF-8 and a zero byte after it, straight
  // from the string; returns its address. Throws when memory cannot grow.
  putText(text, centred) {
    const w = this.exports;
    const room = text.length * 3;  // the most UTF-8 a UTF-16 string can take
    const at = w.han_web_text_buffer(room);
    if (!at) throw new RangeError('text of ' + text.length + ' characters does not fit in memory');
    const memory = new Uint8Array(w.memory.buffer, at, room + 1);
    const {written} = encoder.encodeInto(text, memory);
    memory[written] = 0;
    w.han_web_drawable_text(centred ? 1 : 0);  // the core's control rule, as the library draws
    return at;
  }

  /** The text's size as render() draws it at scale 1: 8 pixels a single-byte
   *  character, 16 a syllable or jamo, 16 rows a line. */
  measure(text) {
    checkText(text);
    if (!this.exports.han_module_measure) throw new TypeError('this han.wasm cannot measure');
    this.putText(text, false);
    const width = this.exports.han_module_measure(NEEDS_PACK.test(text) ? 0 : 1);
    return {width, height: this.exports.han_module_measured_height()};
  }

  /** Draws the text into a new picture exactly its size (times `scale`). */
  render(text, options) {
    checkText(text);
    const o = checkKeys(options, RENDER_OPTIONS, 'render options');
    const ink = o.ink === undefined ? 0 : checkColour('ink', o.ink);
    const background = o.background === undefined ? 0xffffff :
                       o.background === null      ? null :
                                                    checkColour('background', o.background);
    const scale = o.scale === undefined ? 1 : checkInteger('scale', o.scale, 1, MAX_SCALE);
    const centre = o.centre === undefined ? 0 : checkInteger('centre', o.centre, MIN_CENTRE,
                                                             MAX_CENTRE);
    if (o.width !== undefined || o.align !== undefined || o.wrap !== undefined) {
      if (centre) throw new TypeError('render options: centre and width (or align, wrap) both lay the text out; give one');
      return this.renderWrapped(text, ink, background, scale, o);
    }
    this.putText(text, false);  // line feeds stay line breaks, wrapped to a width or not
    const w = this.exports;
    const at = w.han_web_render(ink, background === null ? 0 : background,
                                background === null ? 0 : 1, scale, centre);
    if (!at) throw new RangeError('the picture of the text would pass 32,767 pixels a side');
    const width = w.han_web_picture_width();
    const height = w.han_web_picture_height();
    const rgba = new Uint8ClampedArray(w.memory.buffer.slice(at, at + width * height * 4));
    return {width, height, rgba};
  }

  // The text wrapped to `width` pixels by the library's line-break rule (the picture
  // that wide) or in its own lines (the picture as wide as the widest), each line
  // placed in it by `align`, then enlarged `scale` times.
  renderWrapped(text, ink, background, scale, o) {
    const boxWidth = o.width === undefined ? 0 : checkInteger('width', o.width, 1, 32767);
    const align = o.align === undefined ? 'left' : o.align;
    if (o.wrap !== undefined && o.wrap !== 'words' && o.wrap !== 'chars') {
      throw new RangeError('wrap must be "words" or "chars", got ' + String(o.wrap));
    }
    if (!ALIGNS.includes(align)) {
      throw new RangeError('align must be "left", "centre" or "right", got ' + String(align));
    }
    const lines = boxWidth ? this.wrap(text, boxWidth, o.wrap === undefined ? 'words' : o.wrap) :
                             text.replace(/\r\n/g, '\n').split('\n');  // each by the rule
    const widths = lines.map((line) => this.measure(line).width);
    const width = widths.reduce((widest, w) => Math.max(widest, w), boxWidth);
    const height = 16 * lines.length;
    if (width * scale > 32767 || height * scale > 32767) {
      throw new RangeError('the picture of the text would pass 32,767 pixels a side');
    }
    const picture = {width, height, rgba: new Uint8ClampedArray(width * height * 4)};
    if (background !== null) {
      new Uint32Array(picture.rgba.buffer).fill(
          (0xff000000 | (background & 0xff) << 16 | (background & 0xff00) | background >> 16) >>> 0);
    }
    const alignment = align === 'left' ? 0 : align === 'right' ? 2 : 1;
    lines.forEach((line, k) => {
      // The core's placing: an over-wide line starts at 0.
      const x = this.exports.han_module_line_x(widths[k], width, alignment);
      if (width && line) this.draw(picture, x, 16 * k, line, {ink});
    });
    if (scale === 1) return picture;
    const from = new Uint32Array(picture.rgba.buffer);
    const rgba = new Uint8ClampedArray(width * scale * height * scale * 4);
    const to = new Uint32Array(rgba.buffer);
    for (let y = 0; y < height * scale; ++y) {
      const row = Math.floor(y / scale) * width;
      for (let x = 0; x < width * scale; ++x) to[y * width * scale + x] = from[row + Math.floor(x / scale)];
    }
    return {width: width * scale, height: height * scale, rgba};
  }

  /** Draws the text on an existing picture ({width, height, rgba}, or an ImageData),
   *  its first glyph's top-left pixel at (x, y), clipped to the picture: only the ink
   *  unless a `background` is given for the characters' cells. Returns the box drawn,
   *  {x, y, width, height}, clipped (width or height 0 when nothing of it is inside). */
  draw(picture, x, y, text, options) {
    if (picture === null || typeof picture !== 'object') {
      throw new TypeError('picture must be {width, height, rgba} or an ImageData');
    }
    const {width, height} = picture;
    const rgba = picture.rgba || picture.data;
    checkInteger('picture.width', width, 1, 32767);
    checkInteger('picture.height', height, 1, 32767);
    if (!(rgba instanceof Uint8ClampedArray || rgba instanceof Uint8Array) ||
        rgba.length !== width * height * 4) {
      throw new TypeError('picture.rgba must be a Uint8ClampedArray of width x height x 4 bytes');
    }
    return this.drawOn(rgba, width, height, x, y, text, options);
  }

  /** A frame of width x height pixels kept in the module's memory, filled with
   *  `background` (0xRRGGBB, null: transparent), to draw on without copying: one an
   *  instance, a later call replaces it. */
  frame(width, height, background = 0xffffff) {
    checkInteger('width', width, 1, 32767);
    checkInteger('height', height, 1, 32767);
    if (background !== null) checkColour('background', background);
    const at = this.exports.han_module_keep(width, height);
    if (!at) throw new RangeError('a frame of ' + width + ' x ' + height + ' does not fit in memory');
    this.kept = new Frame(this, width, height, at);
    this.kept.clear(background);
    return this.kept;
  }

  // Draws onto `rgba` (copied into the module's memory and back), or with rgba null
  // onto the kept frame.
  drawOn(rgba, width, height, x, y, text, options) {
    checkInteger('x', x, -0x40000000, 0x3fffffff);
    checkInteger('y', y, -0x40000000, 0x3fffffff);
    checkText(text);
    const o = checkKeys(options, DRAW_OPTIONS, 'draw options');
    const ink = o.ink === undefined ? 0 : checkColour('ink', o.ink);
    const background = o.background === undefined || o.background === null ?
                           null :
                           checkColour('background', o.background);
    const opaque = background === null ? 0 : 1;
    const plain = NEEDS_PACK.test(text) ? 0 : 1;  // nothing for the pack: the core alone draws it
    const w = this.exports;
    let size;
    if (rgba === null) {
      // The kept frame: drawn in place, the text measured on the way.
      this.putText(text, false);
      const textWidth = w.han_module_draw(0, 0, 0, ink, opaque ? background : 0, opaque, x, y, plain);
      size = {width: textWidth, height: w.han_module_measured_height()};
    } else {
      // Only the rows the text covers travel into the module's memory and back.
      size = this.measure(text);
      const top = Math.max(y, 0), bottom = Math.min(y + size.height, height);
      if (bottom > top) {
        const at = w.han_module_canvas(width, bottom - top);
        if (!at) throw new RangeError('the picture does not fit in memory');
        const band = new Uint8Array(w.memory.buffer, at, width * (bottom - top) * 4);
        const rows = new Uint8Array(rgba.buffer, rgba.byteOffset + top * width * 4, band.length);
        band.set(rows);
        w.han_module_draw(at, width, bottom - top, ink, opaque ? background : 0, opaque, x,
                          y - top, plain);
        rows.set(band);
      }
    }
    const top = Math.max(y, 0), bottom = Math.min(y + size.height, height);
    const left = Math.max(x, 0), right = Math.min(x + size.width, width);
    if (bottom <= top || right <= left) return {x: left, y: top, width: 0, height: 0};
    return {x: left, y: top, width: right - left, height: bottom - top};
  }

  /** render() as an ImageData, for a canvas (browsers, and runtimes that have ImageData). */
  renderImageData(text, options) {
    if (typeof ImageData !== 'function') throw new TypeError('ImageData is not available here');
    const {width, height, rgba} = this.render(text, options);
    if (!width || !height) throw new RangeError('an empty text makes no ImageData');
    return new ImageData(rgba, width, height);
  }

  /** The text broken into lines of at most `width` pixels by the library's word wrap:
   *  at spaces, inside a word only when it is wider than the line (mode "words"), or
   *  between any two characters ("chars"); closing punctuation never starts a line and
   *  opening punctuation never ends one. */
  wrap(text, width, mode = 'words') {
    checkText(text);
    checkInteger('width', width, 1, 0x7fffffff);
    if (mode !== 'words' && mode !== 'chars') {
      throw new RangeError('mode must be "words" or "chars", got ' + String(mode));
    }
    const w = this.exports;
    if (!w.han_module_wrap) throw new TypeError('this han.wasm has no word wrap');
    this.putText(text, false);
    const lines = [];
    const chars = mode === 'chars' ? 1 : 0;
    for (let line = w.han_module_wrap(1, width, chars); line;
         line = w.han_module_wrap(0, width, chars)) {
      const bytes = new Uint8Array(w.memory.buffer, line, w.han_module_wrap_length());
      lines.push(decoder.decode(bytes));
    }
    return lines;
  }
}

/**
 * Loads han.wasm and a face. Options: `family` (a name of `families`, "unifont" by
 * default), `base` (the URL of the package folder; by default the module's own),
 * `han` and `eng` (font files of your own, as Uint8Arrays, in place of the family's),
 * `pack` (false: do not load the glyph pack now; see loadPack).
 */
export async function load(options) {
  const o = checkKeys(options, LOAD_OPTIONS, 'load options');
  if (o.family !== undefined && typeof o.family !== 'string') {
    throw new TypeError('family must be a string');
  }
  if (o.han !== undefined) checkFont('han', o.han, HAN_FILE_SIZE);
  if (o.eng !== undefined) checkFont('eng', o.eng, ENG_FILE_SIZE);
  const base = o.base === undefined ? new URL('.', import.meta.url) :
                                      new URL(String(o.base), globalThis.location?.href);
  if (!base.pathname.endsWith('/')) base.pathname += '/';
  const listed = readBytes(new URL('fonts/families.json', base))
                     .then((bytes) => JSON.parse(decoder.decode(bytes)));
  const [instance, list] = await Promise.all([instantiate(new URL('han.wasm', base)), listed]);
  const name = o.family === undefined ? 'unifont' : o.family;
  const entry = list.find((f) => f.name === name);
  if (!entry) {
    throw new RangeError('family must be one of ' + list.map((f) => f.name).join(', ') +
                         ', got "' + name + '"');
  }
  const [han, eng] = await Promise.all([
    o.han || readBytes(new URL(entry.han, base)),
    o.eng || readBytes(new URL(entry.eng, base)),
  ]);
  const hb = new HanBitmap(instance.exports, list.map((f) => f.name), name, base);
  hb.setFonts(han, eng);
  if (o.pack === undefined || o.pack) await hb.loadPack();
  return hb;
}
