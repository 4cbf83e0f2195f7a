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
const RENDER_OPTIONS = ['ink', 'background', 'scale', 'centre'];
const DRAW_OPTIONS = ['ink', 'background'];
const LOAD_OPTIONS = ['family', 'base', 'han', 'eng'];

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

/** One face loaded into its own instance of han.wasm. Made by load(). */
class HanBitmap {
  constructor(exports, families, family) {
    this.exports = exports;  // han.wasm's own calls, for tools such as the playground
    this.families = families;
    this.family = family;
  }

  /** Puts a Hangul font (11,008 bytes) and an English font (1,536 bytes) in place. */
  setFonts(han, eng) {
    checkFont('han', han, HAN_FILE_SIZE);
    checkFont('eng', eng, ENG_FILE_SIZE);
    const w = this.exports;
    new Uint8Array(w.memory.buffer, w.han_web_han_font(), HAN_FILE_SIZE).set(han);
    new Uint8Array(w.memory.buffer, w.han_web_eng_font(), ENG_FILE_SIZE).set(eng);
  }

  // Writes the text into the module's memory; throws when it cannot grow.
  putText(text, centred) {
    const bytes = encoder.encode(text);
    const w = this.exports;
    const at = w.han_web_text_buffer(bytes.length);
    if (!at) throw new RangeError('text of ' + bytes.length + ' bytes does not fit in memory');
    const memory = new Uint8Array(w.memory.buffer);
    memory.set(bytes, at);
    memory[at + bytes.length] = 0;
    w.han_web_drawable_text(centred ? 1 : 0);  // the core's control rule, as the library draws
  }

  /** The text's size as render() draws it at scale 1: 8 pixels a single-byte
   *  character, 16 a syllable or jamo, 16 rows a line. */
  measure(text) {
    checkText(text);
    this.putText(text, false);
    const width = this.exports.han_web_measure();
    return {width, height: this.exports.han_web_measured_height()};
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
    this.putText(text, centre > 0);
    const w = this.exports;
    const at = w.han_web_render(ink, background === null ? 0 : background,
                                background === null ? 0 : 1, scale, centre);
    if (!at) throw new RangeError('the picture of the text would pass 32,767 pixels a side');
    const width = w.han_web_picture_width();
    const height = w.han_web_picture_height();
    const rgba = new Uint8ClampedArray(w.memory.buffer.slice(at, at + width * height * 4));
    return {width, height, rgba};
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
    checkInteger('x', x, -0x40000000, 0x3fffffff);
    checkInteger('y', y, -0x40000000, 0x3fffffff);
    checkText(text);
    const o = checkKeys(options, DRAW_OPTIONS, 'draw options');
    const ink = o.ink === undefined ? 0 : checkColour('ink', o.ink);
    const background = o.background === undefined || o.background === null ?
                           null :
                           checkColour('background', o.background);
    const size = this.measure(text);
    // Only the rows the text covers travel into the module's memory and back.
    const top = Math.max(y, 0), bottom = Math.min(y + size.height, height);
    const left = Math.max(x, 0), right = Math.min(x + size.width, width);
    if (bottom <= top || right <= left) return {x: left, y: top, width: 0, height: 0};
    const w = this.exports;
    const at = w.han_web_canvas(width, bottom - top);
    if (!at) throw new RangeError('the picture does not fit in memory');
    const band = new Uint8Array(w.memory.buffer, at, width * (bottom - top) * 4);
    const rows = new Uint8Array(rgba.buffer, rgba.byteOffset + top * width * 4, band.length);
    band.set(rows);
    w.han_web_draw(ink, background === null ? 0 : background, background === null ? 0 : 1, x,
                   y - top);
    rows.set(band);
    return {x: left, y: top, width: right - left, height: bottom - top};
  }

  /** render() as an ImageData, for a canvas (browsers, and runtimes that have ImageData). */
  renderImageData(text, options) {
    if (typeof ImageData !== 'function') throw new TypeError('ImageData is not available here');
    const {width, height, rgba} = this.render(text, options);
    if (!width || !height) throw new RangeError('an empty text makes no ImageData');
    return new ImageData(rgba, width, height);
  }

  /** The text broken into lines of at most `width` pixels by the library's word wrap. */
  wrap(text, width) {
    checkText(text);
    checkInteger('width', width, 1, 0x7fffffff);
    const w = this.exports;
    if (!w.han_web_wrap) throw new TypeError('this han.wasm has no word wrap');
    this.putText(text, false);
    const lines = [];
    const memory = () => new Uint8Array(w.memory.buffer);
    for (let at = w.han_web_wrap(width); at; at = w.han_web_wrap(width)) {
      const length = w.han_web_wrap_length();
      lines.push(decoder.decode(memory().subarray(at, at + length)));
    }
    return lines;
  }
}

/**
 * Loads han.wasm and a face. Options: `family` (a name of `families`, "unifont" by
 * default), `base` (the URL of the package folder; by default the module's own),
 * `han` and `eng` (font files of your own, as Uint8Arrays, in place of the family's).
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
  const hb = new HanBitmap(instance.exports, list.map((f) => f.name), name);
  hb.setFonts(han, eng);
  return hb;
}
