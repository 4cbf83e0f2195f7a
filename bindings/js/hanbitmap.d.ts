// Types of the hanbitmap module (hanbitmap.js).

/** Where load() finds its files and which face it loads. */
export interface LoadOptions {
  /** A name of `families`; "unifont" by default. */
  family?: string;
  /** The URL (or, in Node, file: URL) of the package folder; by default the module's own. */
  base?: string | URL;
  /** A Hangul font file of your own (11,008 bytes, 8x4x4 jamo layout) in place of the family's. */
  han?: Uint8Array;
  /** An English font file of your own (1,536 bytes) in place of the family's. */
  eng?: Uint8Array;
  /** false: leave the glyph pack (1.7 MB) for loadPack(); loaded by default. */
  pack?: boolean;
}

/** How render() draws. Colours are 0xRRGGBB. */
export interface RenderOptions {
  /** The ink; 0x000000 by default. */
  ink?: number;
  /** The background; 0xffffff by default, null for transparent (all four bytes 0). */
  background?: number | null;
  /** Each pixel enlarged to scale x scale, 1..8; 1 by default. */
  scale?: number;
  /** Wrap the text to this many pixels, 32..8192, by the library's line-break rule,
   *  each line centred, as `hantext --width N --centre` does; the picture is that wide. */
  centre?: number;
  /** Wrap the text to this many pixels, 1..32767, by the library's line-break rule; the
   *  picture is that wide (or as wide as a single glyph wider than it). */
  width?: number;
  /** Where each line stands in the picture: "left" (the default), "centre" or "right". */
  align?: 'left' | 'centre' | 'center' | 'right';
  /** With `width`: break at spaces ("words", the default) or anywhere ("chars"). */
  wrap?: 'words' | 'chars';
}

export interface Size {
  width: number;
  height: number;
}

export interface Picture extends Size {
  /** width x height x 4 bytes, R G B A, top row first. */
  rgba: Uint8ClampedArray;
}

export interface Box extends Size {
  x: number;
  y: number;
}

/** A picture kept in the module's own memory, drawn on without copying. */
export interface Frame extends Size {
  /** A view of the module's memory, valid until the next call of the module. */
  readonly rgba: Uint8ClampedArray;
  /** Fills the frame; null: transparent. */
  clear(background?: number | null): void;
  /** Draws the text as HanBitmap.draw does. */
  draw(x: number, y: number, text: string, options?: {ink?: number, background?: number | null}): Box;
}

/** One face in its own instance of han.wasm. */
export interface HanBitmap {
  /** The names of the faces the package carries. */
  readonly families: string[];
  /** The face loaded. */
  readonly family: string;
  /** han.wasm's own exports, for tools that need more than the calls below. */
  readonly exports: WebAssembly.Exports;
  /** The text drawn into a new picture exactly its size. Throws TypeError or RangeError
   *  naming a bad option. */
  render(text: string, options?: RenderOptions): Picture;
  /** Draws the text on an existing picture (or ImageData) with its first glyph's
   *  top-left pixel at (x, y), clipped; only the ink unless `background` is given.
   *  Returns the box drawn, clipped. */
  draw(picture: Picture | ImageData, x: number, y: number, text: string,
       options?: {ink?: number, background?: number | null}): Box;
  /** A frame kept in the module's memory (one an instance; a later call replaces it),
   *  filled with `background` (white by default, null: transparent). */
  frame(width: number, height: number, background?: number | null): Frame;
  /** render() as an ImageData, where ImageData exists (browsers). */
  renderImageData(text: string, options?: RenderOptions): ImageData;
  /** The size render() gives at scale 1: 8 pixels a single-byte character, 16 a
   *  syllable or jamo, 16 rows a line. */
  measure(text: string): Size;
  /** The text broken into lines no wider than `width` pixels by the library's word wrap. */
  wrap(text: string, width: number): string[];
  /** Whether the text has characters that only the glyph pack draws. */
  needsPack(text: string): boolean;
  /** Loads the glyph pack once (symbols, Hanja, jamo ...: every character GNU Unifont
   *  draws); a kept frame is given up. Resolves to its glyph count. */
  loadPack(): Promise<number>;
  /** Puts font files of your own in place of the face's. */
  setFonts(han: Uint8Array, eng: Uint8Array): void;
}

/** Loads han.wasm and a face: in Node from the package folder, in a browser by fetch. */
export function load(options?: LoadOptions): Promise<HanBitmap>;
