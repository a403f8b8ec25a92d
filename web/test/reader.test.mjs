// @ts-check
// Browser tests of the HTML5 reader (mobile/ of a published book) on phone and
// tablet screens, from a local server and straight from disk.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { assemble } from '../tools/assemble.mjs';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { appDir, tempDir, SAMPLE } from './support/env.mjs';

let browser;
let server;
let root;
const books = {};

function edition(name, change) {
  const dir = assemble(SAMPLE, appDir(), path.join(root, name), { offline: false });
  if (change) change(path.join(dir, 'mobile'));
  // The one-script copy of mobile/data, as the publisher writes it.
  const data = path.join(dir, 'mobile/data');
  const map = {};
  for (const f of fs.readdirSync(data).filter((x) => x.endsWith('.xml')))
    map['data/' + f] = fs.readFileSync(path.join(data, f), 'utf8');
  fs.writeFileSync(path.join(data, 'bookdata.js'), `var LeaflineBookFiles = ${JSON.stringify(map)};\n`);
  books[name] = dir;
}

function patch(file, from, to) {
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace(from, to));
}

before(async () => {
  root = tempDir('reader');
  edition('sample');
  edition('tampered', (m) => {
    patch(path.join(m, 'data/bookinfo.xml'), /ab="[^"]*"/, 'ab="WRONG"');
    patch(
      path.join(m, 'data/bookinfo.xml'),
      'title="Leafline Sample Book"',
      'title="&lt;img src=x onerror=window.__pwned=1&gt;"',
    );
    fs.rmSync(path.join(m, 'content/medium/page2.jpg'));
  });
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
  page.waitForFunction((w) => document.querySelector('.lr-stage').dataset.pages === w, want, { timeout: 20000 });

test('one page on a phone, two on a tablet; from a server and from disk', async () => {
  const fileUrl = pathToFileURL(path.join(books.sample, 'mobile/index.html')).href;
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

test('contents, search and zoom', async () => {
  const page = await open(url('sample'), TABLET);
  await page.click('[data-id="toc"]');
  await page.click('.lr-entry:has-text("The Lighthouse")');
  await waitPages(page, '6,7');
  await page.click('[data-id="back"]');
  await waitPages(page, '4,5');
  await page.click('[data-id="search"]');
  await page.fill('.lr-search-input', 'lighthouse');
  await page.press('.lr-search-input', 'Enter');
  await waitPages(page, '6,7');
  assert.deepEqual(await page.$$eval('.lr-search-results .lr-entry', (e) => e.map((x) => x.textContent)), ['7']);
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
  assert.match(src, /content\/pages\/page6\.jpg$/);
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
  const page = await open(url('sample'), TABLET);
  const cases = [
    ['toc', 'The Lighthouse'],
    ['thumbs', '12'],
    ['bookmark', 'Chapter One'],
    ['sns', 'mobile/index.html'],
    ['about', 'Leafline'],
    ['help', 'Swipe'],
    ['hightlight', 'harbour'],
    ['notes', ''],
    ['setting', 'Auto flip'],
  ];
  for (const [id, text] of cases) {
    await page.click(`[data-id="${id}"]`);
    await page.waitForSelector('.lr-panel:not([hidden])');
    if (text) assert.ok((await page.$eval('.lr-panel', (p) => p.textContent)).includes(text), id);
    await page.click('.lr-panel-head .lr-btn');
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
