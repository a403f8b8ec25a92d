// @ts-check
// Benchmark: time to the first visible page and the bytes fetched before it,
// for a 500-page book against a 10-page book (the baseline) measured in the
// same run, both published by leafline-cli from page pictures and opened from a
// local server in Debian's Chromium. Prints the figures and their ratios;
// asserts nothing. Needs a build (LEAFLINE_BINDIR, LEAFLINE_APPDIR).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, writePictures } from '../tools/make-fixture.mjs';
import { serve } from '../test/support/server.mjs';
import { publish as publishBook } from '../test/support/publish.mjs';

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
    const pictures = before.filter((e) => /\/files\/pages\//.test(e.name));
    return {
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
  Object.fromEntries(['ms', 'bytes', 'pictures', 'pictureBytes'].map((f) => [f, median(results[k].map((r) => r[f]))]));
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
await browser.close();
await server.close();
fs.rmSync(work, { recursive: true, force: true });
