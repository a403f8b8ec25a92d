// @ts-check
// Browser tests of the HTML5 reader (mobile/ of a book published by leafline-cli with
// --mobile) on phone and tablet screens, from a local server and straight from disk.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve, whenAsked } from './support/server.mjs';
import { tempDir } from './support/env.mjs';
import { replaceIn } from './support/publish.mjs';
import { publishVariant, sampleProject } from './support/sample.mjs';
import { atRest } from './support/atrest.mjs';

let browser;
let server;
let root;
/** @type {Record<string, string>} */
const books = {};

before(async () => {
  root = tempDir('reader');
  books.sample = await publishVariant(await sampleProject(root), path.join(root, 'sample'), { mobile: true });
  // A copy whose description was changed by hand (check value and title) and that lost a picture.
  const tampered = path.join(root, 'tampered');
  fs.rmSync(tampered, { recursive: true, force: true });
  fs.cpSync(books.sample, tampered, { recursive: true });
  const info = path.join(tampered, 'mobile/data/bookinfo.xml');
  replaceIn(info, /ab="[^"]*"/, 'ab="WRONG"');
  replaceIn(info, /title="[^"]*"/, 'title="&lt;img src=x onerror=window.__pwned=1&gt;"');
  fs.rmSync(path.join(tampered, 'mobile/content/medium/page2.jpg'));
  books.tampered = tampered;
  server = await serve(root);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const PHONE = { width: 390, height: 800 };
const TABLET = { width: 1100, height: 760 };

async function open(url, viewport) {
  const page = await browser.newPage({ viewport, hasTouch: true });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('.lr-stage[data-ready="1"]', { timeout: 20000 });
  return page;
}

const url = (name) => `${server.url}${name}/mobile/index.html`;
const waitPages = (page, want) =>
  page.waitForFunction(
    (w) => /** @type {HTMLElement} */ (document.querySelector('.lr-stage')).dataset.pages === w,
    want,
    { timeout: 20000 },
  );

test('one page on a phone, two on a tablet; from a server and from disk', async () => {
  const fileUrl = pathToFileURL(path.join(books.sample, 'mobile/index.html')).href;
  /** @type {[string, { width: number, height: number }, string[]][]} */
  const cases = [
    [url('sample'), PHONE, ['1', '2', '3']],
    [fileUrl, PHONE, ['1', '2', '3']],
    [url('sample'), TABLET, ['1', '2,3', '4,5']],
  ];
  for (const [u, viewport, steps] of cases) {
    const page = await open(u, viewport);
    assert.equal(await page.$eval('.lr-stage', (s) => s.dataset.pages), steps[0], `${u} ${viewport.width}`);
    await page.click('[data-id="next"]');
    await waitPages(page, steps[1]);
    await page.click('[data-id="next"]');
    await waitPages(page, steps[2]);
    await page.click('[data-id="back"]');
    await waitPages(page, steps[1]);
    assert.equal(await page.$('.lr-notice:not([hidden])'), null, 'check tokens accepted');
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('the last page read is kept in the browser', async () => {
  const page = await open(url('sample'), TABLET);
  await page.click('[data-id="next"]');
  await page.click('[data-id="next"]');
  await waitPages(page, '4,5');
  await page.reload();
  await page.waitForSelector('.lr-stage[data-ready="1"]');
  await waitPages(page, '4,5');
  await page.close();
});

test('the opening pages are asked for without waiting for the interface texts', async () => {
  // The language files come late: the pictures of the page the reader opens at do not.
  const page = await browser.newPage({ viewport: TABLET });
  await page.route('**/data/langs/**', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 800));
    await route.continue();
  });
  await page.goto(url('sample'));
  await page.waitForSelector('.lr-stage[data-ready="1"]', { timeout: 20000 });
  const times = await page.evaluate(() => {
    const entries = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType('resource'));
    const first = (/** @type {RegExp} */ re) => entries.find((e) => re.test(e.name));
    return {
      picture: first(/\/content\/medium\/page1\./)?.startTime,
      texts: Math.min(...entries.filter((e) => /\/data\/langs\//.test(e.name)).map((e) => e.responseEnd)),
    };
  });
  assert.ok(Number.isFinite(times.picture) && times.picture < times.texts, JSON.stringify(times));
  await page.close();
});

test('a 500-page book: opens where it was left, turns on a phone without leftovers', async () => {
  // The sample's list of pages made 500 long, each page with pictures of its own.
  const dir = path.join(root, 'long');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(books.sample, dir, { recursive: true });
  const list = path.join(dir, 'mobile/data/pages.xml');
  const medium = path.join(dir, 'mobile/content/medium');
  const entries = [];
  for (let i = 1; i <= 500; i++) {
    fs.copyFileSync(path.join(medium, 'page3.jpg'), path.join(medium, `m${i}.jpg`));
    entries.push(`<page id="${i}" source="content/pages/page3.jpg" medium="content/medium/m${i}.jpg"/>`);
  }
  replaceIn(list, /<page [\s\S]*<\/pages>/, `${entries.join('\n')}</pages>`);
  const page = await open(url('long'), PHONE);
  await page.evaluate(() => /** @type {any} */ (window).leaflineReader.goTo(300));
  await waitPages(page, '300');
  // Opened again, the list arrives as far as page 302; its rest only once the picture of the
  // page left at has been asked for.
  let heldUntilAsked = null;
  server.holdBack = (rel) =>
    rel === '/long/mobile/data/pages.xml'
      ? {
          bytes: fs.readFileSync(list, 'utf8').indexOf('<page id="303"'),
          until: whenAsked(server, ['/m300.jpg']).then((ok) => {
            heldUntilAsked = ok;
          }),
        }
      : null;
  try {
    await page.reload();
    await page.waitForSelector('.lr-stage[data-ready="1"]');
  } finally {
    server.holdBack = null;
  }
  await waitPages(page, '300');
  assert.equal(heldUntilAsked, true);
  for (const want of ['301', '302']) {
    await page.click('[data-id="next"]');
    await waitPages(page, want);
  }
  // No copy of a turned page is left, and a frame touches only the page it draws.
  await page.waitForFunction(() => document.querySelectorAll('.lr-page').length === 500, null, { timeout: 20000 });
  const rest = await atRest(page, '.lr-page', '.lr-leaf');
  assert.ok(rest.touched <= 2 && rest.shown === 1 && rest.pages === 500, JSON.stringify(rest));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('contents, search and zoom', async () => {
  const page = await open(url('sample'), TABLET);
  await page.click('[data-id="toc"]');
  await page.click('.lr-entry:has-text("The Lighthouse")');
  await waitPages(page, '6,7');
  await page.click('[data-id="back"]');
  await waitPages(page, '4,5');
  await page.click('[data-id="search"]');
  // "swipe" is on the second page of each copy of the sample; the search goes to the first.
  await page.fill('.lr-search-input', 'swipe');
  await page.press('.lr-search-input', 'Enter');
  await waitPages(page, '2,3');
  assert.deepEqual(await page.$$eval('.lr-search-results .lr-entry', (e) => e.map((x) => x.textContent)), ['2', '8']);
  await page.click('.lr-panel .lr-btn');
  // Pinch: two pointers moving apart.
  await page.evaluate(() => {
    const el = document.querySelector('.lr-stage');
    const ev = (type, id, x) =>
      el.dispatchEvent(
        new PointerEvent(type, { pointerId: id, clientX: x, clientY: 300, bubbles: true, pointerType: 'touch' }),
      );
    ev('pointerdown', 1, 500);
    ev('pointerdown', 2, 600);
    ev('pointermove', 2, 700);
    ev('pointerup', 1, 500);
    ev('pointerup', 2, 700);
  });
  assert.equal(await page.$eval('.lr-stage', (s) => s.dataset.zoom), '2');
  const src = await page.$eval('.lr-zoom img', (i) => i.src);
  assert.match(src, /content\/pages\/page2\.jpg$/);
  await page.click('[data-id="zoom"]');
  await page.waitForSelector('.lr-zoom', { state: 'detached' });
  await page.close();
});

test('a tampered edition still opens, marked, with its title as text and a placeholder page', async () => {
  const page = await open(url('tampered'), PHONE);
  assert.equal(await page.$eval('.lr-notice', (n) => n.textContent), 'Unverified edition');
  assert.equal(await page.$eval('.lr-title', (t) => t.textContent), '<img src=x onerror=window.__pwned=1>');
  await page.click('[data-id="next"]');
  await waitPages(page, '2');
  await page.waitForSelector('.lr-leaf[data-page="2"] .lr-missing');
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  await page.close();
});

test('every menu button opens its panel', async () => {
  const info = fs.readFileSync(path.join(books.sample, 'mobile/data/bookinfo.xml'), 'utf8');
  const company = /companyName="([^"]+)"/.exec(info)?.[1];
  assert.ok(company, 'the publisher names the company');
  const page = await open(url('sample'), TABLET);
  const cases = [
    ['toc', 'The Lighthouse'],
    ['thumbs', '12'],
    ['bookmark', 'Chapter One'],
    ['sns', 'mobile/index.html'],
    ['about', company],
    ['help', 'Swipe'],
    ['notes', ''],
    // The reader's texts come from the book's language files.
    ['setting', 'Play slideshow'],
  ];
  for (const [id, text] of cases) {
    await page.click(`[data-id="${id}"]`);
    await page.waitForSelector('.lr-panel:not([hidden])');
    if (text) assert.ok((await page.$eval('.lr-panel', (p) => p.textContent)).includes(text), id);
    await page.click('.lr-panel-head .lr-btn');
  }
  // The text button switches to selecting the text laid over the pages.
  await page.click('[data-id="hightlight"]');
  await page.waitForSelector('.lr-stage.ll-selecting .ll-text-layer span', { state: 'attached' });
  const text = await page.$$eval('.lr-stage .ll-text-layer', (ls) => ls.map((l) => l.textContent).join(' '));
  assert.ok(text.replace(/\s+/g, ' ').includes('Welcome to Leafline'), text);
  assert.deepEqual(page.errors, []);
  await page.close();
});
