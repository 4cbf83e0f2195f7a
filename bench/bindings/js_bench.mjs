// Runs the JavaScript module's benchmarks (js_bench_addon.cpp) in this Node process:
//   node js_bench.mjs ADDON PACKAGE_DIR [--benchmark_... options]
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

const [addonPath, packageDir, ...options] = process.argv.slice(2);
const addon = createRequire(import.meta.url)(resolve(addonPath));
const {load} = await import(pathToFileURL(join(resolve(packageDir), 'hanbitmap.js')).href);
const hb = await load({family: 'unifont'});
const text = addon.lines().join('\n');
const frame = hb.frame(608, 416);
const screen = {width: 608, height: 416, rgba: new Uint8ClampedArray(608 * 416 * 4).fill(255)};
addon.run(options, () => frame.draw(0, 0, text), () => hb.draw(screen, 0, 0, text),
          () => hb.render(text));
