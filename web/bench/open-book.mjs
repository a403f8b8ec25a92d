// @ts-check
// Benchmark: time to the first visible page and the bytes fetched before it,
// for a 500-page book against a 10-page book (the baseline) measured in the
// same run, both published by leafline-cli from page pictures and opened from a
// local server in Debian's Chromium. Prints the figures and their ratios;
// asserts nothing. Needs a build (LEAFLINE_BINDIR, LEAFLINE_APPDIR).
// A third book, published from a PDF of full text pages, gives the share of the
// published book's bytes that its pages' word boxes take, and which word files
// the browser fetched before the first page showed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, writePictures } from '../tools/make-fixture.mjs';
import { serve } from '../test/support/server.mjs';
import { publish as publishBook } from '../test/support/publish.mjs';
import { writeTextPdf } from '../test/support/textpdf.mjs';

const runs = Number(process.env.BENCH_RUNS || 7);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'leafline-bench-'));
const browser = await launchChromium();

/**
 * @param {string} name
 * @param {number} pages
 */
async function publish(name, pages) {
  const pictures = await writePictures(path.join(work, name + '-src'), pages, { browser, title: `Bench ${pages}` });
  return publishBook(pictures, path.join(work, name));
}

await publish('small', 10);
await publish('large', 500);
// 40 pages of 26 lines of ten words each.
const textPages = Array.from({ length: 40 }, (_, p) =>
  Array.from({ length: 26 }, (_, l) =>
    Array.from({ length: 10 }, (_, w) => ['page', 'line', 'word', 'text', 'Leafline'][(p + l + w) % 5] + w).join(' '),
  ),
);
await publishBook([writeTextPdf(path.join(work, 'text.pdf'), textPages)], path.join(work, 'text'));
const server = await serve(work);

async function measure(name) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const page = await context.newPage();
  await page.goto(`${server.url}${name}/index.html`);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 60000 });
  const r = await page.evaluate(() => {
    const shownAt = window.leaflinePlayer.firstShownAt;
    const resources = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType('resource'));
    const before = resources.filter((e) => e.responseEnd <= shownAt);
    const nav = /** @type {PerformanceNavigationTiming | undefined} */ (performance.getEntriesByType('navigation')[0]);
    const bytes = before.reduce(
      (n, e) => n + (e.transferSize || e.encodedBodySize || 0),
      nav ? nav.transferSize || 0 : 0,
    );
    const pictures = before.filter((e) => /\/files\/pages\//.test(e.name) && !/\.words$/.test(e.name));
    const words = before.filter((e) => /\.words$/.test(e.name)).map((e) => e.name.split('/').pop());
    return {
      words,
      ms: shownAt,
      bytes,
      pictures: pictures.length,
      pictureBytes: pictures.reduce((n, e) => n + (e.encodedBodySize || 0), 0),
    };
  });
  await context.close();
  return r;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const results = { small: [], large: [] };
await measure('small');
await measure('large');
for (let i = 0; i < runs; i++) {
  results.small.push(await measure('small'));
  results.large.push(await measure('large'));
}
const sum = (k) =>
  Object.fromEntries(
    ['ms', 'bytes', 'pictures', 'pictureBytes'].map((f) => [f, median(results[k].map((r) => Number(r[f])))]),
  );
const s = sum('small');
const l = sum('large');
const lowPages = path.join(work, 'large/files/pages/en/low');
const firstPage = fs.readdirSync(lowPages).find((f) => f.startsWith('page0001.')) || '';
const firstSpread = fs.statSync(path.join(lowPages, firstPage)).size;
console.log(
  `baseline  10 pages: first page after ${s.ms.toFixed(0)} ms, ${s.bytes} bytes fetched, ${s.pictures} page files (${s.pictureBytes} bytes)`,
);
console.log(
  `         500 pages: first page after ${l.ms.toFixed(0)} ms, ${l.bytes} bytes fetched, ${l.pictures} page files (${l.pictureBytes} bytes)`,
);
console.log(`ratio time 500/10: ${(l.ms / s.ms).toFixed(2)}   (goal <= 1.2)`);
console.log(
  `ratio bytes 500/10: ${(l.bytes / s.bytes).toFixed(2)}   page files before the first page: ${l.pictures} (the first spread is 1 page, ${firstSpread} bytes)`,
);

/**
 * Bytes of the files below dir whose names pass keep.
 * @param {string} dir
 * @param {(name: string) => boolean} keep
 */
function bytesBelow(dir, keep) {
  let n = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) n += bytesBelow(p, keep);
    else if (keep(e.name)) n += fs.statSync(p).size;
  }
  return n;
}
const textBook = path.join(work, 'text');
const wordBytes = bytesBelow(textBook, (n) => /\.words(\.js)?$/.test(n));
const otherBytes = bytesBelow(textBook, (n) => !/\.words(\.js)?$/.test(n));
const opened = await measure('text');
console.log(
  `text book 40 pages: word boxes ${wordBytes} bytes beside ${otherBytes} bytes of the rest of the book; ` +
    `ratio ${((100 * wordBytes) / otherBytes).toFixed(1)} %   (goal <= 10 %)`,
);
console.log(
  `text book: first page after ${opened.ms.toFixed(0)} ms; word files fetched before it: ${opened.words.length ? opened.words.join(', ') : 'none'} (allowed: the first spread's)`,
);
await browser.close();
await server.close();
fs.rmSync(work, { recursive: true, force: true });
