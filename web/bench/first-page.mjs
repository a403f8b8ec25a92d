// @ts-check
// Benchmark: how soon the first page shows in both editions of books made by leafline-cli
// (--mobile) from a 500-page and a 10-page PDF (the baseline), opened from a local server in
// Debian's Chromium, median of BENCH_RUNS (9: the ratio of one median of 5 varied by ±0.07
// here); how long after book.xml has arrived (and the viewer has started) the first page's
// picture is asked for; and the first page with 200 elements on it against the same book
// without them; the first two also over a slower link (median of at most 5); and how much of
// the 500/10 ratio is the start page's text for readers without script alone (the 10-page book
// with the 500-page book's text in its start page, against itself without). Prints the
// figures and their ratios, and the viewers' own marks on the way
// (description fetched and read, frame and book built); asserts nothing. Needs a build
// (LEAFLINE_BINDIR, LEAFLINE_APPDIR).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from '../test/support/server.mjs';
import { editProject, importProject, publish } from '../test/support/publish.mjs';
import { projectXml } from '../test/support/sample.mjs';
import { writeTextPdf } from '../test/support/textpdf.mjs';

const runs = Number(process.env.BENCH_RUNS || 9);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'leafline-bench-first-'));
const browser = await launchChromium();

/** @param {number} n */
const textPages = (n) =>
  Array.from({ length: n }, (_, p) => Array.from({ length: 20 }, (_, l) => `Page ${p + 1} line ${l + 1} of the bench`));

const small = writeTextPdf(path.join(work, 'small.pdf'), textPages(10));
const large = writeTextPdf(path.join(work, 'large.pdf'), textPages(500));
await publish([small], path.join(work, 'small'), { mobile: true });
await publish([large], path.join(work, 'large'), { mobile: true });
// The small book with 200 shapes and texts on its first page, as the page editor writes them.
const project = await importProject([small], path.join(work, 'small.ll'));
const shapes = Array.from({ length: 200 }, (_, i) => {
  const at = `left="${20 + (i % 20) * 50}" top="${20 + Math.floor(i / 20) * 120}"`;
  return i % 2
    ? `<area ${at} width="40" height="40" color="${(i * 2654435761) & 0xffffff}" src=""><action actionid="0"/><effmenter/><effenter/><effleave/></area>`
    : `<txt ${at} width="46" height="60" size="12" content="T${i}"><action actionid="0"/><effmenter/><effenter/><effleave/></txt>`;
});
const withElements = editProject(project, path.join(work, 'elements.ll'), (folder) => {
  const file = projectXml(folder);
  const text = fs.readFileSync(file, 'utf8');
  const end = text.indexOf('</page>');
  fs.writeFileSync(file, text.slice(0, end) + shapes.join('') + text.slice(end));
});
await publish([withElements], path.join(work, 'elements'), { mobile: true });
await publish([project], path.join(work, 'plain'), { mobile: true });
// The small book whose start pages carry the large book's page text.
const noscript = (/** @type {string} */ html) => {
  const start = html.indexOf('<noscript>');
  return { start, end: html.indexOf('</noscript>', start) + '</noscript>'.length };
};
fs.cpSync(path.join(work, 'small'), path.join(work, 'small-text'), { recursive: true });
for (const file of ['index.html', 'mobile/index.html']) {
  const from = fs.readFileSync(path.join(work, 'large', file), 'utf8');
  const target = path.join(work, 'small-text', file);
  const into = fs.readFileSync(target, 'utf8');
  const a = noscript(from);
  const b = noscript(into);
  fs.writeFileSync(target, into.slice(0, b.start) + from.slice(a.start, a.end) + into.slice(b.end));
}
const server = await serve(work);

const EDITIONS = {
  player: { file: 'index.html' },
  reader: { file: 'mobile/index.html' },
};

// The moment the viewer marks its first spread shown, the same way in both editions, told to
// the bench through a binding: waiting in the page (a selector, a function) would run the
// driver's own script there while the book is still opening.
const WATCH_READY = () => {
  const w = /** @type {any} */ (window);
  new MutationObserver((changes, observer) => {
    for (const c of changes) {
      if (
        /** @type {HTMLElement} */ (c.target).dataset.ready === '1' &&
        /(ll|lr)-stage/.test(String(/** @type {Element} */ (c.target).className))
      ) {
        w.__llShown(performance.now());
        observer.disconnect();
      }
    }
  }).observe(document, { attributes: true, attributeFilter: ['data-ready'], subtree: true });
};

// A slower link than the local server's, as Chromium's developer tools emulate it: 12 Mbit/s
// down, 40 ms round trip.
const SLOW_LINK = { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 0.5e6 };

/**
 * @param {string} book
 * @param {keyof typeof EDITIONS} edition
 * @param {typeof SLOW_LINK | null} link
 */
async function measure(book, edition, link = null) {
  const ed = EDITIONS[edition];
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const page = await context.newPage();
  if (link) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', link);
  }
  /** @type {(at: number) => void} */
  let told = () => {};
  /** @type {Promise<number>} */
  const shownAt = new Promise((resolve, reject) => {
    told = resolve;
    setTimeout(() => reject(new Error(`${book}/${ed.file}: no first page after 120 s`)), 120000).unref();
  });
  await page.exposeFunction('__llShown', (/** @type {number} */ at) => told(at));
  await page.addInitScript(WATCH_READY);
  await page.goto(`${server.url}${book}/${ed.file}`, { waitUntil: 'commit' });
  const shown = await shownAt;
  // From the moment the description has arrived and the viewer has started (whichever is
  // later) to the first page's picture asked for.
  const gap = await page.evaluate(() => {
    const entries = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType('resource'));
    const bookXml = entries.find((e) => /\/book\.xml$|\/pages\.xml$/.test(e.name));
    const picture = entries.find((e) => /\/files\/pages\/|\/content\/(pages|medium)\//.test(e.name));
    const started = performance.getEntriesByType('mark').find((m) => /^(ll|lr)-start$/.test(m.name));
    if (!bookXml || !picture || !started) return NaN;
    return picture.startTime - Math.max(bookXml.responseEnd, started.startTime);
  });
  // The viewer's own marks on the way (the first of each name), for the breakdown.
  const marks = await page.evaluate(() => {
    /** @type {Record<string, number>} */
    const m = {};
    for (const e of performance.getEntriesByType('mark')) if (!(e.name in m)) m[e.name] = e.startTime;
    return m;
  });
  await context.close();
  return { shown, gap, marks };
}

const median = (/** @type {number[]} */ xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/**
 * Median first-page times of books, measured in turns so that they share the machine's state.
 * @param {string[]} books
 * @param {keyof typeof EDITIONS} edition
 * @param {typeof SLOW_LINK | null} link
 */
async function compare(books, edition, link = null, times = runs) {
  /** @type {Record<string, { shown: number, gap: number, marks: Record<string, number> }[]>} */
  const all = Object.fromEntries(books.map((b) => [b, []]));
  for (const b of books) await measure(b, edition, link); // warm-up
  for (let i = 0; i < times; i++) for (const b of books) all[b].push(await measure(b, edition, link));
  return Object.fromEntries(
    books.map((b) => {
      const names = Object.keys(all[b][0].marks);
      const marks = names.map((n) => `${n} ${median(all[b].map((r) => r.marks[n] ?? NaN)).toFixed(0)}`);
      // Each run's time against the first book's in the same turn: a machine slowing down for a
      // while moves both.
      const paired = median(all[b].map((r, i) => r.shown / all[books[0]][i].shown));
      return [
        b,
        {
          shown: median(all[b].map((r) => r.shown)),
          paired,
          gap: median(all[b].map((r) => r.gap)),
          marks: marks.join(', '),
        },
      ];
    }),
  );
}

for (const edition of /** @type {(keyof typeof EDITIONS)[]} */ (['player', 'reader'])) {
  const r = await compare(['small', 'large'], edition);
  console.log(
    `${edition}: first page after ${r.small.shown.toFixed(0)} ms (10 pages) and ${r.large.shown.toFixed(0)} ms (500 pages); ` +
      `ratio 500/10 ${(r.large.shown / r.small.shown).toFixed(2)}   (goal <= 1.1; ` +
      `median of the ratios within a turn ${r.large.paired.toFixed(2)})`,
  );
  for (const b of /** @type {const} */ (['small', 'large']))
    console.log(`${edition}: ${b === 'small' ? '10' : '500'} pages, marks (ms, median): ${r[b].marks}`);
  console.log(
    `${edition}: first page picture asked for ${r.small.gap.toFixed(0)} ms / ${r.large.gap.toFixed(0)} ms after the book's description and the viewer were there`,
  );
  const text = await compare(['small', 'small-text'], edition);
  console.log(
    `${edition}: 10 pages with the 500-page book's page text in the start page, against without: ` +
      `ratio ${(text['small-text'].shown / text.small.shown).toFixed(2)}, within a turn ${text['small-text'].paired.toFixed(2)}`,
  );
  const slow = await compare(['small', 'large'], edition, SLOW_LINK, Math.min(runs, 5));
  console.log(
    `${edition}: over a 12 Mbit/s link, first page after ${slow.small.shown.toFixed(0)} ms (10 pages) and ` +
      `${slow.large.shown.toFixed(0)} ms (500 pages); ratio ${(slow.large.shown / slow.small.shown).toFixed(2)}, ` +
      `within a turn ${slow.large.paired.toFixed(2)}   (no goal)`,
  );
  const e = await compare(['plain', 'elements'], edition);
  console.log(
    `${edition}: first page with 200 elements after ${e.elements.shown.toFixed(0)} ms, without ${e.plain.shown.toFixed(0)} ms; ` +
      `ratio ${(e.elements.shown / e.plain.shown).toFixed(2)}, within a turn ${e.elements.paired.toFixed(2)}   (goal <= 1.5)`,
  );
}
await browser.close();
await server.close();
fs.rmSync(work, { recursive: true, force: true });
