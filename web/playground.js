// The playground: draws the text box through the JavaScript module (hanbitmap.js, over
// han.wasm) onto the canvas as it is typed,
// keeps the settings in the address (?text=&family=&fg=&bg=&scale=&width=),
// inspects the syllable under the pointer and shows every jamo glyph of the face.
'use strict';

const HAN_FILE_SIZE = 11008;
const ENG_FILE_SIZE = 1536;
const INITIALS = 'ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ';
const VOWELS = 'ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ';
const FINALS = 'ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ';
const GROUPS = [
  {name: 'initial', sets: 8, letters: INITIALS},
  {name: 'vowel', sets: 4, letters: VOWELS},
  {name: 'final', sets: 4, letters: FINALS},
];

const $ = (id) => document.getElementById(id);
const ui = {
  text: $('text'), family: $('family'), fg: $('fg'), bg: $('bg'), transparent: $('transparent'),
  scale: $('scale'), scaleShown: $('scaleShown'), width: $('width'),
  save: $('save'), hanFile: $('hanFile'), engFile: $('engFile'), status: $('status'),
  picture: $('picture'), inspected: $('inspected'), jamoView: $('jamoView'), jamo: $('jamo'),
};

let hb = null;            // the JavaScript module's instance (hanbitmap.js)
let wasm = null;          // its han.wasm's exports, for the inspector and the jamo view
let families = [];        // [{name, label, han, eng}] of the carried faces
let fontName = '';        // the face now in the module, or 'own files'
let lastDrawMs = 0;
let inspectedCodepoint = 0;  // the syllable the inspector shows
// The link's text as it came, until the text box is edited: a text box turns every
// CR into a line break, where the library draws a lone CR as a blank.
let linkText = null;
const OWN_FILE = 'own';   // the face menu's entry for a font file of one's own
const CANVAS_SIDE = 32767;  // the largest canvas side han_web_render draws

// ---------------------------------------------------------------------------
// Settings from the address, back into the address
// ---------------------------------------------------------------------------

// Reads the link's settings into the controls; returns what was wrong in it.
function readLink() {
  const params = new URLSearchParams(location.search);
  const problems = [];
  if (params.has('text')) ui.text.value = linkText = params.get('text');
  const colour = (key, control) => {
    if (!params.has(key)) return;
    const value = params.get(key).replace(/^#/, '');
    if (key === 'bg' && value === 'transparent') ui.transparent.checked = true;
    else if (/^[0-9a-fA-F]{6}$/.test(value)) control.value = '#' + value.toLowerCase();
    else problems.push(key + '=' + value + ' is not rrggbb');
  };
  colour('fg', ui.fg);
  colour('bg', ui.bg);
  // An empty value means the default, as a missing one does.
  const number = (key, control, allowed, ok) => {
    const value = params.get(key);
    if (!value) return;
    if (/^\d+$/.test(value) && ok(+value)) control.value = +value;
    else problems.push(key + '=' + value + ' is not ' + allowed);
  };
  number('scale', ui.scale, '1..8', (v) => v >= 1 && v <= 8);
  number('width', ui.width, '0 or 32..8192', (v) => v === 0 || (v >= 32 && v <= 8192));
  return {family: params.get('family') || '', problems};
}

function writeLink() {
  const params = new URLSearchParams(location.search);
  params.set('text', currentText());
  if (ui.family.value !== OWN_FILE) params.set('family', ui.family.value);
  params.set('fg', ui.fg.value.slice(1));
  params.set('bg', ui.transparent.checked ? 'transparent' : ui.bg.value.slice(1));
  params.set('scale', ui.scale.value);
  if (centreWidth()) params.set('width', ui.width.value);
  else params.delete('width');
  history.replaceState(null, '', '?' + params.toString().replace(/\+/g, '%20'));
}

// ---------------------------------------------------------------------------
// Fonts into the module
// ---------------------------------------------------------------------------

function putFont(han, eng, name) {
  hb.setFonts(han, eng);
  fontName = name;
}

async function fetchBytes(url, size) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (bytes.length !== size) throw new Error(url + ' is ' + bytes.length + ' bytes, not ' + size);
  return bytes;
}

function fetchFamily(family) {
  return Promise.all([fetchBytes(family.han, HAN_FILE_SIZE), fetchBytes(family.eng, ENG_FILE_SIZE)]);
}

async function chooseFamily() {
  const family = families.find((f) => f.name === ui.family.value);
  if (!family) return;  // one's own file: already in the module
  try {
    const [han, eng] = await fetchFamily(family);
    putFont(han, eng, family.name);
    fontChanged();
  } catch (error) {
    say(error.message);
  }
}

// Reads a chosen file, checks its size and puts it in place of the face's part.
async function loadOwnFile(input, size, isHan) {
  const file = input.files[0];
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.length !== size) {
    say(file.name + ' is ' + bytes.length + ' bytes; a ' + (isHan ? 'Han' : 'Eng') +
        '.Fnt is ' + size + ' bytes');
    input.value = '';
    return;
  }
  const offset = isHan ? wasm.han_web_han_font() : wasm.han_web_eng_font();
  new Uint8Array(wasm.memory.buffer, offset, size).set(bytes);
  fontName = 'own files';
  if (![...ui.family.options].some((o) => o.value === OWN_FILE)) {
    ui.family.add(new Option('own file', OWN_FILE));
  }
  ui.family.value = OWN_FILE;
  fontChanged();
}

// Everything that shows the font again: the picture, the inspector, the jamo view.
function fontChanged() {
  draw();
  if (inspectedCodepoint) showInspected(inspectedCodepoint);
  if (ui.jamoView.open) drawJamoView();
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

function say(text) { ui.status.textContent = text; }

function currentText() { return linkText !== null ? linkText : ui.text.value; }

function colourValue(control) { return parseInt(control.value.slice(1), 16); }

// The centring width, or 0 for none (and for a width the renderer does not take).
function centreWidth() {
  const width = Math.floor(+ui.width.value);
  return width >= 32 && width <= 8192 ? width : 0;
}

// The glyph pack (fonts/Plane0.Pack, every character the library draws beyond ASCII
// and the syllables, as hantext draws with its packs) is fetched only when a text
// needs it, so a text without such characters draws as fast as ever: null, then
// 'loading', 'ready' or 'failed'.
let packState = null;
let packLoading = null;  // the fetch under way, which resolves to the drawing after it

// Starts fetching the pack when `text` needs it and nobody has; draws again once it
// is in (or could not be had: the characters then draw as '?'). Returns whether the
// drawing waits for it.
function waitForPack(text) {
  if (packState === 'loading') return true;
  if (packState !== null || !hb.needsPack(text)) return false;
  packState = 'loading';
  document.title = 'fetching the glyph pack';
  say('fetching the glyph pack for the text\'s symbols, Hanja and jamo ...');
  packLoading = hb.loadPack()
    .then(() => { packState = 'ready'; })
    .catch((error) => {
      packState = 'failed';
      console.warn(error.message);
    })
    .then(() => draw());
  return true;
}

// Draws the text box onto the canvas; returns the canvas size, or null on failure
// (and while the glyph pack the text needs is on its way).
function draw() {
  if (waitForPack(currentText())) return null;
  const started = performance.now();
  const centre = centreWidth();
  const scale = +ui.scale.value;
  let picture;
  try {
    picture = hb.render(currentText(), {
      ink: colourValue(ui.fg), background: ui.transparent.checked ? null : colourValue(ui.bg),
      scale, centre: centre || undefined,
    });
  } catch (error) {
    return fail(/32,767/.test(error.message) ? refusal(scale, centre) : error.message);
  }
  const {width, height} = picture;
  const canvas = ui.picture;
  // Setting a canvas's size clears and reallocates it even when the size stays.
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  if (width > 0 && height > 0) {
    canvas.getContext('2d').putImageData(new ImageData(picture.rgba, width, height), 0, 0);
  }
  lastDrawMs = performance.now() - started;
  document.title = 'rendered ' + width + 'x' + height;
  say(width + ' x ' + height + ' pixels, ' + fontName + ', drawn in ' + lastDrawMs.toFixed(2) +
      ' ms');
  return {width, height};
}

// Why han_web_render refused a picture: its size and the limit when it is too
// large (learnt from the picture unscaled), else memory.
function refusal(scale, centre) {
  const limit = 'a canvas side can be at most ' + CANVAS_SIDE + ' pixels';
  const plain = wasm.han_web_render(0, 0, 0, 1, centre);
  const width = wasm.han_web_picture_width() * scale;
  const height = wasm.han_web_picture_height() * scale;
  wasm.han_web_render(0, 0, 0, scale, centre);  // forgets the unscaled picture again
  if (!plain) return 'the picture would be too large: ' + limit;
  if (width <= CANVAS_SIDE && height <= CANVAS_SIDE) return 'the picture does not fit in memory';
  return 'the picture would be too large, ' + width + ' x ' + height + ' pixels: ' + limit;
}

function fail(text) {
  say(text);
  document.title = 'not rendered: ' + text;
  return null;
}

function redraw() {
  ui.scaleShown.textContent = ui.scale.value;
  ui.bg.disabled = ui.transparent.checked;
  draw();
  writeLink();
}

function savePicture() {
  ui.picture.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'hangul.png';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }, 'image/png');
}

// ---------------------------------------------------------------------------
// Inspector and jamo view
// ---------------------------------------------------------------------------

// Paints a 16x16 glyph of 32 bytes at (x, y), each pixel a size x size square.
function paintGlyph(context, glyph, x, y, size, ink) {
  context.fillStyle = ink;
  for (let row = 0; row < 16; ++row) {
    const bits = (glyph[2 * row] << 8) | glyph[2 * row + 1];
    for (let column = 0; column < 16; ++column) {
      if (bits & (0x8000 >> column)) context.fillRect(x + column * size, y + row * size, size, size);
    }
  }
}

// How the syllable `codepoint` is composed, or null when it is no syllable.
function inspect(codepoint) {
  const at = wasm.han_web_inspect(codepoint);
  if (!at) return null;
  const bytes = new Uint8Array(wasm.memory.buffer, at, 136);
  const glyph = (k) => Array.from(bytes.subarray(8 + 32 * k, 40 + 32 * k));
  const [c, v, f, initialSet, vowelSet, finalSet] = bytes;
  return {
    syllable: String.fromCodePoint(codepoint),
    initial: {number: c, set: initialSet, letter: INITIALS[c - 1], glyph: glyph(0)},
    vowel: {number: v, set: vowelSet, letter: VOWELS[v - 1], glyph: glyph(1)},
    final: f ? {number: f, set: finalSet, letter: FINALS[f - 1], glyph: glyph(2)} : null,
    composed: glyph(3),
  };
}

function showInspected(codepoint) {
  const parts = inspect(codepoint);
  if (!parts) return;
  inspectedCodepoint = codepoint;
  ui.inspected.textContent = parts.syllable + ' U+' + codepoint.toString(16).toUpperCase();
  const paint = (id, glyph) => {
    const canvas = $(id);
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, canvas.width, canvas.height);
    if (glyph) paintGlyph(context, glyph, 0, 0, 8, '#1b2a4a');
  };
  const label = (id, name, part) => {
    $(id).textContent = part ? part.letter + ' ' + name + ' ' + part.number + ', set ' + part.set :
                               'no ' + name;
  };
  paint('partInitial', parts.initial.glyph);
  label('capInitial', 'initial', parts.initial);
  paint('partVowel', parts.vowel.glyph);
  label('capVowel', 'vowel', parts.vowel);
  paint('partFinal', parts.final && parts.final.glyph);
  label('capFinal', 'final', parts.final);
  paint('partAll', parts.composed);
}

// The syllable just before the text box's caret, for those who type rather than point.
function inspectAtCaret() {
  const before = [...ui.text.value.slice(0, ui.text.selectionStart)].pop();
  if (before) showInspected(before.codePointAt(0));
}

function pointAt(event) {
  const canvas = ui.picture;
  if (!canvas.width || !canvas.clientWidth) return;
  const x = Math.floor(event.offsetX * canvas.width / canvas.clientWidth);
  const y = Math.floor(event.offsetY * canvas.height / canvas.clientHeight);
  showInspected(wasm.han_web_char_at(x, y));
}

// Every jamo glyph of the face: one row a set, labelled, groups one under another.
function drawJamoView() {
  const size = 2, cell = 16 * size + 3, left = 84;
  let rows = 0;
  for (const group of GROUPS) rows += group.sets + 1;
  const canvas = ui.jamo;
  canvas.width = left + 27 * cell;
  canvas.height = rows * cell;
  const context = canvas.getContext('2d');
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.font = '14px sans-serif';
  let y = 0;
  GROUPS.forEach((group, index) => {
    context.fillStyle = '#555';
    for (let k = 0; k < group.letters.length; ++k) {
      context.fillText(group.letters[k], left + k * cell + 10, y + cell - 10);
    }
    y += cell;
    for (let set = 0; set < group.sets; ++set, y += cell) {
      context.fillStyle = '#555';
      context.fillText(group.name + ' set ' + set, 0, y + cell / 2 + 4);
      for (let number = 1; number <= group.letters.length; ++number) {
        const at = wasm.han_web_jamo(index, set, number);
        const glyph = new Uint8Array(wasm.memory.buffer, at, 32);
        context.fillStyle = '#eef1f6';
        context.fillRect(left + (number - 1) * cell, y, cell - 3, cell - 3);
        paintGlyph(context, glyph, left + (number - 1) * cell, y, size, '#1b2a4a');
      }
    }
  });
}

// ---------------------------------------------------------------------------
// Start-up: the module, the face list and the first face are fetched side by side
// ---------------------------------------------------------------------------

function loadModule() { return import('./hanbitmap.js'); }

async function start() {
  const link = readLink();
  // The face list first, so that only a face the page has is fetched; the module
  // loads meanwhile.
  const module = loadModule();
  families = await (await fetch('fonts/families.json')).json();
  for (const family of families) ui.family.add(new Option(family.label, family.name));
  let family = families.find((f) => f.name === (link.family || 'unifont'));
  if (!family) {
    if (link.family) link.problems.push('no face named ' + link.family);
    family = families[0];
  }
  // The module fetches han.wasm and the face side by side; the pack only when a text
  // needs it.
  hb = await (await module).load({family: family.name, pack: false});
  wasm = hb.exports;
  ui.family.value = family.name;
  fontName = family.name;
  ui.scaleShown.textContent = ui.scale.value;
  ui.bg.disabled = ui.transparent.checked;
  let size = draw();
  if (packState === 'loading') size = await packLoading;
  playground.firstPictureMs = performance.now();
  if (link.problems.length) say('link: ' + link.problems.join('; '));
  ui.text.addEventListener('input', () => { linkText = null; });  // before the redraw
  for (const control of [ui.text, ui.fg, ui.bg, ui.transparent, ui.scale, ui.width]) {
    control.addEventListener('input', redraw);
  }
  ui.family.addEventListener('change', () => chooseFamily().then(writeLink));
  ui.save.addEventListener('click', savePicture);
  ui.hanFile.addEventListener('change', () => loadOwnFile(ui.hanFile, HAN_FILE_SIZE, true));
  ui.engFile.addEventListener('change', () => loadOwnFile(ui.engFile, ENG_FILE_SIZE, false));
  ui.text.addEventListener('keyup', inspectAtCaret);
  ui.text.addEventListener('click', inspectAtCaret);
  ui.picture.addEventListener('pointermove', pointAt);
  ui.picture.addEventListener('pointerdown', pointAt);
  ui.jamoView.addEventListener('toggle', () => ui.jamoView.open && drawJamoView());
  const first = [...ui.text.value].find((ch) => inspect(ch.codePointAt(0)));
  if (first) showInspected(first.codePointAt(0));
  return {size, problems: link.problems};
}

// What tests and the console can reach: the start-up's outcome and the pieces above.
const playground = {
  firstPictureMs: 0,
  ready: null,
  draw,
  inspect: (text) => inspect(text.codePointAt(0)),
  charAt: (x, y) => String.fromCodePoint(wasm.han_web_char_at(x, y)),
  lastDrawMs: () => lastDrawMs,
  picture: () => ui.picture.toDataURL('image/png'),
  exports: () => wasm,  // for typing.js
};
window.playground = playground;
playground.ready = start().catch((error) => {
  // Browsers let a page opened as a file read no file beside it.
  fail(location.protocol === 'file:' ?
           'open the page through a server (bash scripts/web.sh, or any static server of ' +
               'this folder): opened as a file it may not read han.wasm and the fonts' :
           error.message);
  throw error;
});
