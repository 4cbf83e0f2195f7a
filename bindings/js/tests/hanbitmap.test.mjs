// The JavaScript module against hantext: the same text and options give the same
// pixels; then its word wrap and the errors of bad options.
//   HAN_JS_DIR=build/js HAN_HANTEXT=build/cli/hantext HAN_RUN_DIR=build/run node --test bindings/js/tests/
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {decodePng} from './png.mjs';

const packageDir = resolve(process.env.HAN_JS_DIR || 'build/js');
const hantext = process.env.HAN_HANTEXT || 'build/cli/hantext';
const runDir = process.env.HAN_RUN_DIR || 'build/run';  // hantext's data files
const {load} = await import(pathToFileURL(join(packageDir, 'hanbitmap.js')).href);
const scratch = mkdtempSync(join(tmpdir(), 'hanbitmap-js-'));
after(() => rmSync(scratch, {recursive: true, force: true}));

let hb;
before(async () => { hb = await load({family: 'unifont'}); });

const hex = (colour) => '#' + colour.toString(16).padStart(6, '0');

// hantext's picture of `text` with the same options, as RGBA.
function hantextPicture(text, {ink = 0, background = 0xffffff, scale = 1, centre = 0} = {},
                        family = 'unifont') {
  const output = join(scratch, 'out.png');
  const args = ['--data', runDir, '--family', family,
                '--fg', hex(ink), '--bg', background === null ? 'transparent' : hex(background),
                '--scale', String(scale), '-o', output];
  if (centre) args.push('--width', String(centre), '--centre');
  execFileSync(hantext, [...args, '--', text], {stdio: ['ignore', 'ignore', 'inherit']});
  return decodePng(readFileSync(output));
}

const CASES = [
  ['plain', '한글 비트맵 Hello, world', {}],
  ['colours', '가나다 ABC 123', {ink: 0x000080, background: 0xffeecc}],
  ['transparent', '투명한 배경 ok', {ink: 0x123456, background: null}],
  ['scaled', '확대 x3', {scale: 3, ink: 0xff0000}],
  ['lines, CR LF and controls', '첫 줄\n둘째 줄 ab\r\nthird\tline', {}],
  ['jamo, symbols and Hanja from the glyph pack', 'ㄱㅏㅎ ㅠㅠ ※ “따옴표” 「한글」 ① 漢字 é€', {}],
  ['characters no font or pack has, and a byte-order mark', '\ufeff가\u{10ffff}나\ue000', {}],
  ['centred on a width, a line feed kept', '가운데 맞춘 문단은\n한 줄에 다 들어가지 않습니다 long text here', {centre: 120}],
];

test('pixels equal hantext\'s for the same text and options', () => {
  for (const [name, text, options] of CASES) {
    const ours = hb.render(text, options);
    const theirs = hantextPicture(text, options);
    assert.deepEqual([ours.width, ours.height], [theirs.width, theirs.height], name);
    assert.ok(ours.rgba instanceof Uint8ClampedArray, name);
    assert.ok(Buffer.from(ours.rgba).equals(Buffer.from(theirs.rgba)), name + ': pixels differ');
    if (!options.centre && !options.scale) {
      assert.deepEqual(hb.measure(text), {width: ours.width, height: ours.height}, name);
    }
  }
});

test('draw puts the ink on an existing picture where render would, clipped', () => {
  const text = '한글 draw\n둘째 줄';
  const stamp = hb.render(text, {ink: 0x000080, background: null});
  const [width, height] = [90, 40];
  for (const [x, y] of [[3, 2], [-11, -5], [70, 30], [200, 0]]) {
    const picture = {width, height, rgba: new Uint8ClampedArray(width * height * 4).fill(200)};
    const expected = Uint8ClampedArray.from(picture.rgba);
    for (let row = 0; row < stamp.height; ++row) {
      for (let column = 0; column < stamp.width; ++column) {
        const from = (row * stamp.width + column) * 4;
        const [px, py] = [x + column, y + row];
        if (stamp.rgba[from + 3] && px >= 0 && px < width && py >= 0 && py < height) {
          expected.set(stamp.rgba.subarray(from, from + 4), (py * width + px) * 4);
        }
      }
    }
    const box = hb.draw(picture, x, y, text, {ink: 0x000080});
    assert.ok(Buffer.from(picture.rgba).equals(Buffer.from(expected)), `at ${x}, ${y}`);
    const [left, top] = [Math.max(x, 0), Math.max(y, 0)];
    const w = Math.max(0, Math.min(x + stamp.width, width) - left);
    const h = Math.max(0, Math.min(y + stamp.height, height) - top);
    assert.deepEqual(box, {x: left, y: top, width: w && h ? w : 0, height: w && h ? h : 0});
  }
});

test('a frame kept in the module draws as draw does on a picture, and is replaced by the next', () => {
  const text = '프레임 frame\n둘째';
  const frame = hb.frame(90, 40, 0x336699);
  const picture = {width: 90, height: 40, rgba: Uint8ClampedArray.from(frame.rgba)};
  for (const [x, y] of [[3, 2], [-7, 30]]) {
    assert.deepEqual(frame.draw(x, y, text, {ink: 0xffff00}), hb.draw(picture, x, y, text, {ink: 0xffff00}));
  }
  hb.render('가'.repeat(500), {scale: 4});  // grows the module's memory past the frame
  assert.ok(Buffer.from(frame.rgba).equals(Buffer.from(picture.rgba)));
  frame.clear(null);
  assert.ok(frame.rgba.every((byte) => byte === 0));
  hb.frame(10, 10);
  assert.throws(() => frame.draw(0, 0, 'a'), TypeError);
});

test('a picture belongs to its caller: the next render leaves it alone', () => {
  const first = hb.render('가');
  const copy = Uint8ClampedArray.from(first.rgba);
  hb.render('나다라', {ink: 0xffffff, background: 0});
  assert.deepEqual(first.rgba, copy);
});

test('empty text and the families', () => {
  assert.deepEqual(hb.measure(''), {width: 0, height: 16});
  assert.equal(hb.render('').rgba.length, 0);
  assert.ok(hb.families.includes('unifont'));
  assert.equal(hb.family, 'unifont');
});

test('every face the package carries draws as hantext --family draws it', async () => {
  const text = '다람쥐 헌 쳇바퀴에 타고파 The quick brown fox';
  for (const family of hb.families) {
    const face = await load({family, pack: false});
    const ours = face.render(text);
    const theirs = hantextPicture(text, {}, family);
    assert.deepEqual([ours.width, ours.height], [theirs.width, theirs.height], family);
    assert.ok(Buffer.from(ours.rgba).equals(Buffer.from(theirs.rgba)), family + ': pixels differ');
  }
});

test('wrap breaks between words and never passes the width', (t) => {
  if (!hb.exports.han_module_wrap) return t.skip('this han.wasm has no word wrap');
  const lines = hb.wrap('한글 비트맵 글꼴 라이브러리는 조합형 코드로 글자를 그립니다.', 96);
  assert.ok(lines.length > 1);
  for (const line of lines) assert.ok(hb.measure(line).width <= 96, line);
  assert.equal(lines.join(' '), '한글 비트맵 글꼴 라이브러리는 조합형 코드로 글자를 그립니다.');
  assert.deepEqual(hb.wrap('가나다라마', 32, 'chars'), ['가나', '다라', '마']);
  assert.deepEqual(hb.wrap('ab\ncd', 100), ['ab', 'cd']);
  // Wrapped and aligned: each line of wrap() where the alignment puts it.
  for (const [align, offset] of [['left', () => 0], ['centre', (w) => Math.floor((96 - w) / 2)],
                                 ['right', (w) => 96 - w]]) {
    const ours = hb.render(lines.join(' '), {width: 96, align, ink: 0x000080});
    const expected = {width: 96, height: 16 * lines.length,
                      rgba: new Uint8ClampedArray(96 * 16 * lines.length * 4).fill(255)};
    lines.forEach((line, k) => hb.draw(expected, offset(hb.measure(line).width), 16 * k, line, {ink: 0x000080}));
    assert.deepEqual([ours.width, ours.height], [expected.width, expected.height], align);
    assert.ok(Buffer.from(ours.rgba).equals(Buffer.from(expected.rgba)), align);
  }
  // Without a width the text's own lines, aligned in the widest.
  const right = hb.render('가나다\r\nab', {align: 'right'});
  const expected = {width: 48, height: 32, rgba: new Uint8ClampedArray(48 * 32 * 4).fill(255)};
  hb.draw(expected, 0, 0, '가나다');
  hb.draw(expected, 32, 16, 'ab');
  assert.ok(Buffer.from(right.rgba).equals(Buffer.from(expected.rgba)));
  // A line wider than the width (a syllable in 10 pixels) starts at 0, as the core
  // places it; the box grows to hold it and the other lines are placed in that box.
  for (const [align, letterX] of [['centre', 4], ['right', 8]]) {
    const over = hb.render('가\nA', {width: 10, align});
    const want = {width: 16, height: 32, rgba: new Uint8ClampedArray(16 * 32 * 4).fill(255)};
    hb.draw(want, 0, 0, '가');
    hb.draw(want, letterX, 16, 'A');
    assert.deepEqual([over.width, over.height], [16, 32], align);
    assert.ok(Buffer.from(over.rgba).equals(Buffer.from(want.rgba)), align);
  }
  // A text of very many lines is refused by its size, not by a stack overflow.
  assert.throws(() => hb.render('a\n'.repeat(200000), {align: 'right'}), /32,767 pixels/);
});

test('bad options throw a TypeError or RangeError naming the option', () => {
  const bad = [
    [() => hb.render(42), TypeError, /text/],
    [() => hb.render('a', {scale: 0}), RangeError, /scale/],
    [() => hb.render('a', {scale: 1.5}), TypeError, /scale/],
    [() => hb.render('a', {ink: -1}), RangeError, /ink/],
    [() => hb.render('a', {ink: '#000000'}), TypeError, /ink/],
    [() => hb.render('a', {background: 0x1000000}), RangeError, /background/],
    [() => hb.render('a', {centre: 16}), RangeError, /centre/],
    [() => hb.render('a', {colour: 1}), TypeError, /colour/],
    [() => hb.render('a', 'red'), TypeError, /options/],
    [() => hb.wrap('a', 0), RangeError, /width/],
    [() => hb.wrap('a', 10, 'lines'), RangeError, /mode/],
    [() => hb.render('a', {width: 64, align: 'middle'}), RangeError, /align/],
    [() => hb.render('a', {width: 64, centre: 64}), TypeError, /centre/],
    [() => hb.draw({width: 2, height: 2, rgba: new Uint8ClampedArray(3)}, 0, 0, 'a'), TypeError, /rgba/],
    [() => hb.draw({width: 1, height: 1, rgba: new Uint8ClampedArray(4)}, 0.5, 0, 'a'), TypeError, /x/],
    [() => hb.render('가'.repeat(3000), {scale: 8}), RangeError, /32,767/],
  ];
  for (const [call, kind, message] of bad) assert.throws(call, (e) => e instanceof kind && message.test(e.message));
});

test('load refuses an unknown family and font files of the wrong size', async () => {
  await assert.rejects(load({family: 'nosuch'}), (e) => e instanceof RangeError && /family/.test(e.message));
  await assert.rejects(load({han: new Uint8Array(10)}), (e) => e instanceof RangeError && /han/.test(e.message));
  await assert.rejects(load({fmaily: 'unifont'}), (e) => e instanceof TypeError && /fmaily/.test(e.message));
});

test('the package as a user installs it: the README\'s PNG example runs and draws render\'s pixels', (t) => {
  const project = join(scratch, 'project');
  mkdirSync(join(project, 'node_modules'), {recursive: true});
  symlinkSync(packageDir, join(project, 'node_modules', 'hanbitmap'));
  const example = join(project, 'hello_png.mjs');
  copyFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'examples', 'hello_png.mjs'), example);
  execFileSync(process.execPath, [example, join(project, 'hello.png')], {cwd: project});
  const written = decodePng(readFileSync(join(project, 'hello.png')));
  const expected = hb.render('안녕하세요, world!', {ink: 0x000080, background: null, scale: 2});
  assert.deepEqual([written.width, written.height], [expected.width, expected.height]);
  assert.ok(Buffer.from(written.rgba).equals(Buffer.from(expected.rgba)));
  let npm = null;
  try {
    npm = execFileSync('npm', ['pack', '--dry-run', '--json'], {cwd: packageDir, stdio: ['ignore', 'pipe', 'ignore']});
  } catch {
    return t.skip('no npm here to pack the package');
  }
  const files = JSON.parse(npm)[0].files.map((f) => f.path);
  for (const file of ['hanbitmap.js', 'hanbitmap.d.ts', 'han.wasm', 'package.json', 'fonts/families.json',
                      'fonts/unifont/Han.Fnt', 'fonts/unifont/COPYING']) {
    assert.ok(files.includes(file), file + ' is not in the package');
  }
});
