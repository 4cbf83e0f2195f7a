// Writes hello.png (or the file named first) with Node alone: the module gives RGBA,
// Node's zlib compresses it, and a PNG is four chunks around it.
import {writeFileSync} from 'node:fs';
import {deflateSync} from 'node:zlib';

import {load} from 'hanbitmap';

const hb = await load({family: 'unifont'});
const {width, height, rgba} = hb.render('안녕하세요, world!', {ink: 0x000080, background: null, scale: 2});

const table = Array.from({length: 256}, (_, n) => {
  for (let k = 0; k < 8; ++k) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});
const crc = (bytes) => ~bytes.reduce((c, b) => table[(c ^ b) & 255] ^ (c >>> 8), ~0) >>> 0;
const chunk = (type, data) => {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length);
  out.write(type, 4, 'latin1');
  out.set(data, 8);
  out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
};
const header = Buffer.alloc(13);
header.writeUInt32BE(width);
header.writeUInt32BE(height, 4);
header.set([8, 6], 8);  // 8 bits a sample, RGBA
const rows = Buffer.alloc((width * 4 + 1) * height);  // each row after its filter byte, 0
for (let y = 0; y < height; ++y) rows.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
writeFileSync(process.argv[2] || 'hello.png', Buffer.concat([
  Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), chunk('IHDR', header), chunk('IDAT', deflateSync(rows)),
  chunk('IEND', Buffer.alloc(0)),
]));
console.log(`${width} x ${height} pixels`);
