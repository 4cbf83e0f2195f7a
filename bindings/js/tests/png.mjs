// Reads hantext's PNG files (8-bit RGB or RGBA, a tRNS colour for transparency) into
// RGBA bytes, every transparent pixel (keyed, or of alpha 0) as four zero bytes, as the
// module gives transparency.
import {inflateSync} from 'node:zlib';

export function decodePng(file) {
  let at = 8, width = 0, height = 0, colour = 0, key = null;
  const chunks = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const kind = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    at += 12 + length;
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, not interlaced');
      colour = body[9];
    } else if (kind === 'tRNS') {
      key = [body.readUInt16BE(0), body.readUInt16BE(2), body.readUInt16BE(4)];
    } else if (kind === 'IDAT') {
      chunks.push(body);
    }
  }
  const channels = {2: 3, 6: 4}[colour];
  if (!channels) throw new Error('PNG colour type ' + colour + ' not read here');
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const p = left + up - corner;
      const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predictor = [0, left, up, (left + up) >> 1,
                         pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      rows[y * stride + i] = raw[y * (stride + 1) + 1 + i] + predictor;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let k = 0; k < width * height; ++k) {
    const [r, g, b] = rows.subarray(k * channels, k * channels + 3);
    const a = channels === 4 ? rows[k * channels + 3] : 255;
    const keyed = key && r === key[0] && g === key[1] && b === key[2];
    rgba.set(keyed || a === 0 ? [0, 0, 0, 0] : [r, g, b, a], k * 4);
  }
  return {width, height, rgba};
}
