// @ts-check
// The text over the pages of a book published from a PDF the test writes: selecting and
// copying, search marks where Poppler's own pdftotext finds the words (player and reader,
// at zoom 1 and 2), turning while the text is there, and the start page's text for readers
// without script.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { createRequire } from 'node:module';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { tempDir } from './support/env.mjs';
import { pathToFileURL } from 'node:url';
import { importProject, publish } from './support/publish.mjs';
import { publishVariant } from './support/sample.mjs';
import { referenceWords, writeTextPdf, writeHardPdf } from './support/textpdf.mjs';

const require = createRequire(import.meta.url);
const AXE = require.resolve('axe-core/axe.min.js');

const PAGES = [
  ['Leafline text layer', 'The quick brown fox', 'jumps over the lazy dog'],
  ['Second page words'],
  ['Nothing special here'],
  ['Leafline again on four'],
  [],
  ['Leafline closes the book', '<b>not bold</b> & (co)'],
];

let browser;
let server;
let root;
/** @type {ReturnType<typeof referenceWords>} */
let reference;

// The built-in templates, each with its own colours.
const TEMPLATES = ['float/normal', 'float/night', 'classic/linen', 'classic/sky'];
/** @type {ReturnType<typeof referenceWords>} */
let hardReference;

before(async () => {
  root = tempDir('textlayer');
  const pdf = writeTextPdf(path.join(root, 'text.pdf'), PAGES);
  reference = referenceWords(pdf);
  await publish([pdf], path.join(root, 'book'), { mobile: true });
  browser = await launchChromium();
  // Right-to-left words, words running down the page and a page of 10 000 words.
  const hard = await writeHardPdf(path.join(root, 'hard.pdf'), browser);
  hardReference = referenceWords(hard);
  await publish([hard], path.join(root, 'hard'));
  // The text book in each built-in template, in English and German.
  const project = await importProject([pdf], path.join(root, 'text.ll'));
  for (const template of TEMPLATES) {
    await publishVariant(project, path.join(root, template.replace('/', '-')), {
      template,
      settings: { BookLangs: 'en,de' },
    });
  }
  server = await serve(root);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

/**
 * @param {string} url
 * @param {string} ready
 * @param {{ width: number, height: number }} viewport
 */
async function open(url, ready, viewport = { width: 1200, height: 800 }, reducedMotion = null) {
  const page = await browser.newPage({ viewport, reducedMotion });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector(ready, { timeout: 20000 });
  // What the book puts on the clipboard, seen after its own copy handler.
  await page.evaluate(() => {
    document.addEventListener('copy', (e) => {
      /** @type {any} */ (window).__copied = e.clipboardData ? e.clipboardData.getData('text/plain') : null;
    });
  });
  return page;
}

const PLAYER = () => `${server.url}book/index.html`;
const READER = () => `${server.url}book/mobile/index.html`;

/**
 * Drags across the words first..last of a text layer and copies; the copied text.
 * @param {import('playwright-core').Page} page
 * @param {string} layer selector of the layer
 * @param {number} first index of the first word's span
 * @param {number} last
 */
async function dragAndCopy(page, layer, first, last) {
  const box = async (i) => {
    const r = await page.$eval(`${layer} > span:nth-of-type(${i + 1})`, (s) => {
      const b = s.getBoundingClientRect();
      return { left: b.left, right: b.right, top: b.top, bottom: b.bottom };
    });
    return r;
  };
  const a = await box(first);
  const b = await box(last);
  await page.evaluate(() => {
    /** @type {any} */ (window).__copied = undefined;
  });
  await page.mouse.move(a.left + 1, (a.top + a.bottom) / 2);
  await page.mouse.down();
  await page.mouse.move((a.left + b.right) / 2, (b.top + b.bottom) / 2, { steps: 4 });
  await page.mouse.move(b.right - 1, (b.top + b.bottom) / 2, { steps: 4 });
  await page.mouse.up();
  await page.keyboard.press('Control+c');
  return page.evaluate(() => /** @type {any} */ (window).__copied);
}

/**
 * The rectangle in the window where pdftotext finds a word of a page, through the page
 * picture's place.
 * @param {import('playwright-core').Page} page
 * @param {string} picture selector of the page's picture
 * @param {number} pageNo 1-based
 * @param {string} word
 * @param {ReturnType<typeof referenceWords>} [pages] the words of the book's PDF
 */
async function expectedBox(page, picture, pageNo, word, pages = reference) {
  const pic = await page.$eval(picture, (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return wordBox(pic, pages[pageNo - 1], word);
}

/**
 * Where pdftotext's box of word lies over a page picture shown at pic.
 * @param {{ left: number, top: number, width: number, height: number }} pic
 * @param {ReturnType<typeof referenceWords>[number]} ref the words of the page
 * @param {string} word
 */
function wordBox(pic, ref, word) {
  const w = ref.words.find((x) => x.text === word);
  assert.ok(w, `pdftotext finds ${word}`);
  const kx = pic.width / ref.width;
  const ky = pic.height / ref.height;
  return {
    left: pic.left + w.xMin * kx,
    top: pic.top + w.yMin * ky,
    right: pic.left + w.xMax * kx,
    bottom: pic.top + w.yMax * ky,
  };
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} selector
 */
async function rects(page, selector) {
  return page.$$eval(selector, (els) =>
    els.map((el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }),
  );
}

function assertNear(actual, expected, px, what) {
  for (const side of ['left', 'top', 'right', 'bottom']) {
    assert.ok(
      Math.abs(actual[side] - expected[side]) <= px,
      `${what}: ${side} ${actual[side].toFixed(1)} vs ${expected[side].toFixed(1)}`,
    );
  }
}

test('player: selecting a line and copying gives its text, at zoom 1 and 2, and turning goes on', async () => {
  const page = await open(PLAYER(), '.ll-stage[data-ready="1"]');
  const layer = '.ll-leaf[data-page="1"] .ll-text-layer';
  await page.waitForSelector(layer, { state: 'attached' });
  // Turning mode: the text lets the pointer through to the book.
  assert.equal(await page.$eval(layer, (l) => getComputedStyle(l).pointerEvents), 'none');
  await page.click('[data-id="btn_textselect"]');
  assert.equal(await page.$eval('[data-id="btn_textselect"]', (b) => b.getAttribute('aria-pressed')), 'true');
  assert.equal(await page.$eval(layer, (l) => getComputedStyle(l).pointerEvents), 'auto');
  const cases = [
    [7, 11, 'jumps over the lazy dog'],
    [4, 8, 'quick brown fox\njumps over'],
    [0, 11, 'Leafline text layer\nThe quick brown fox\njumps over the lazy dog'],
  ];
  for (const [first, last, want] of cases) {
    assert.equal(await dragAndCopy(page, layer, Number(first), Number(last)), want);
  }
  // The whole page's text in reading order is what assistive technology reads.
  assert.equal(
    (await page.$eval(layer, (l) => l.textContent)).replace(/\s+/g, ' ').trim(),
    'Leafline text layer The quick brown fox jumps over the lazy dog',
  );

  await page.click('[data-id="btn_zoomin"]');
  const zoomed = '.ll-zoom-page[data-page="1"] .ll-text-layer';
  await page.waitForSelector(zoomed, { state: 'attached' });
  assert.equal(await dragAndCopy(page, zoomed, 7, 11), 'jumps over the lazy dog');
  await page.keyboard.press('Escape');
  await page.click('[data-id="btn_zoomout"]').catch(() => {});

  // Selecting never keeps the book from turning.
  await page.click('[data-id="btn_next"]');
  await page.waitForFunction(() => document.querySelector('.ll-stage')?.getAttribute('data-pages') === '2,3');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('player: search marks the word where pdftotext finds it and moves from match to match', async () => {
  const page = await open(PLAYER(), '.ll-stage[data-ready="1"]');
  await page.click('[data-id="btn_search"]');
  await page.fill('.ll-search-input', 'lazy');
  await page.press('.ll-search-input', 'Enter');
  const hit = '.ll-leaf[data-page="1"] .ll-text-hit';
  await page.waitForSelector(hit, { state: 'attached' });
  const marks = await rects(page, hit);
  assert.equal(marks.length, 1);
  assertNear(marks[0], await expectedBox(page, '.ll-leaf[data-page="1"] img.ll-pic', 1, 'lazy'), 3, 'zoom 1');

  await page.click('[data-id="btn_zoomin"]');
  const zoomHit = '.ll-zoom-page[data-page="1"] .ll-text-hit';
  await page.waitForSelector(zoomHit, { state: 'attached' });
  assert.equal(await page.$eval('.ll-stage', (s) => s.getAttribute('data-zoom')), '2');
  const zoomMarks = await rects(page, zoomHit);
  assertNear(zoomMarks[0], await expectedBox(page, '.ll-zoom-page[data-page="1"] img.ll-pic', 1, 'lazy'), 3, 'zoom 2');
  await page.click('.ll-zoom-close');

  // A word on pages 1, 4 and 6: next and previous go from page to page, round the book.
  await page.fill('.ll-search-input', 'leafline');
  await page.press('.ll-search-input', 'Enter');
  const pagesShown = () => page.$eval('.ll-stage', (s) => s.getAttribute('data-pages'));
  const waitFor = (want) =>
    page.waitForFunction((w) => document.querySelector('.ll-stage')?.getAttribute('data-pages') === w, want);
  await waitFor('1');
  await page.waitForSelector('.ll-leaf[data-page="1"] .ll-text-hit', { state: 'attached' });
  for (const want of ['4,5', '6', '1']) {
    await page.click('.ll-search-step[aria-label="Next match"]');
    await waitFor(want);
  }
  await page.click('.ll-search-step[aria-label="Previous match"]');
  await waitFor('6');
  await page.waitForSelector('.ll-leaf[data-page="6"] .ll-text-hit', { state: 'attached' });
  assert.equal(await pagesShown(), '6');
  // Page text is text: the markup in it stays letters.
  const six = '.ll-leaf[data-page="6"] .ll-text-layer';
  assert.equal(await page.$$eval(`${six} b`, (b) => b.length), 0);
  assert.match(await page.$eval(six, (l) => l.textContent), /<b>not bold<\/b> & \(co\)/);
  // Closing the search takes the marks away.
  await page.click('.ll-side-head .ll-btn');
  await page.waitForSelector('.ll-text-hit', { state: 'detached' });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('opened from disk, the player and the reader lay the text over their pages', async () => {
  const book = path.join(root, 'book');
  const cases = [
    [pathToFileURL(path.join(book, 'index.html')).href, '.ll-stage[data-ready="1"]', '.ll-leaf[data-page="1"]'],
    [pathToFileURL(path.join(book, 'mobile/index.html')).href, '.lr-stage[data-ready="1"]', '.lr-leaf[data-page="1"]'],
  ];
  for (const [url, ready, leaf] of cases) {
    const page = await open(url, ready);
    await page.waitForSelector(`${leaf} .ll-text-layer:has(span)`, { state: 'attached' });
    assert.equal(
      (await page.$eval(`${leaf} .ll-text-layer`, (l) => l.textContent)).replace(/\s+/g, ' ').trim(),
      'Leafline text layer The quick brown fox jumps over the lazy dog',
      url,
    );
    assert.deepEqual(page.errors, [], url);
    await page.close();
  }
});

test('reader: the text over its pages selects, copies and shows the search marks', async () => {
  const page = await open(READER(), '.lr-stage[data-ready="1"]', { width: 1100, height: 760 });
  const layer = '.lr-stage .ll-text-layer:has(span)';
  await page.waitForSelector(layer, { state: 'attached' });
  await page.click('[data-id="hightlight"]');
  const first = await page.$eval(layer, (l) => l.textContent || '');
  assert.match(first, /^Leafline text layer/);
  assert.equal(await dragAndCopy(page, layer, 7, 11), 'jumps over the lazy dog');

  await page.click('[data-id="search"]');
  await page.fill('.lr-search-input', 'lazy');
  await page.press('.lr-search-input', 'Enter');
  await page.waitForSelector('.ll-text-hit', { state: 'attached' });
  const host = await page.$eval('.ll-text-hit', (m) => {
    const leaf = m.closest('.ll-text-layer')?.parentElement;
    const pic = leaf?.querySelector('img');
    if (pic) pic.setAttribute('data-test-pic', '1');
    return !!pic;
  });
  assert.ok(host, 'the mark lies over a page picture');
  const marks = await rects(page, '.ll-text-hit');
  assertNear(marks[0], await expectedBox(page, '[data-test-pic="1"]', 1, 'lazy'), 3, 'reader');

  // The zoom view carries the text too: the mark on the enlarged page, and selecting there.
  await page.click('.lr-panel-head .lr-btn');
  await page.click('[data-id="zoom"]');
  const zoomed = '.lr-zoom-page[data-page="1"]';
  await page.waitForSelector(`${zoomed} .ll-text-hit`, { state: 'attached' });
  const zoomMarks = await rects(page, `${zoomed} .ll-text-hit`);
  assertNear(zoomMarks[0], await expectedBox(page, `${zoomed} img`, 1, 'lazy'), 3, 'reader zoom 2');
  assert.equal(await dragAndCopy(page, `${zoomed} .ll-text-layer`, 7, 11), 'jumps over the lazy dog');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('right-to-left, top-to-bottom and 10 000 words: the text lies on its words at zoom 1 and 2', async () => {
  const page = await open(`${server.url}hard/index.html`, '.ll-stage[data-ready="1"]');
  /**
   * Every word pdftotext finds once on the page, against its span in the layer at host.
   * @param {string} host selector of the element holding the page picture and its layer
   * @param {number} pageNo
   */
  const compare = async (host, pageNo) => {
    const ref = hardReference[pageNo - 1];
    const layer = `${host} .ll-text-layer`;
    await page.waitForSelector(`${layer}:has(span)`, { state: 'attached', timeout: 20000 });
    // The closed cover slides to the middle after the book opens: measure once the page is still.
    await page.waitForFunction(async (picture) => {
      const box = () => JSON.stringify(document.querySelector(picture)?.getBoundingClientRect());
      const before = box();
      await new Promise((resolve) => setTimeout(resolve, 200));
      return before === box();
    }, `${host} img.ll-pic`);
    // The words and the picture are read in one go, so that both are where one frame shows them.
    const { spans, pic } = await page.$eval(host, (h) => {
      const r = /** @type {Element} */ (h.querySelector('img.ll-pic')).getBoundingClientRect();
      return {
        pic: { left: r.left, top: r.top, width: r.width, height: r.height },
        spans: [...h.querySelectorAll('.ll-text-layer > span')].map((s) => {
          const b = s.getBoundingClientRect();
          return { text: (s.textContent || '').trim(), left: b.left, top: b.top, right: b.right, bottom: b.bottom };
        }),
      };
    });
    assert.equal(spans.length, ref.words.length, `page ${pageNo}: one span a word`);
    const counts = new Map();
    for (const w of ref.words) counts.set(w.text, (counts.get(w.text) || 0) + 1);
    const unique = ref.words.filter((w) => counts.get(w.text) === 1);
    assert.ok(unique.length > 0);
    for (const w of unique.slice(0, 40)) {
      const span = spans.find((x) => x.text === w.text);
      assert.ok(span, `page ${pageNo}: ${w.text}`);
      assertNear(span, wordBox(pic, ref, w.text), 3, w.text);
    }
  };
  await compare('.ll-leaf[data-page="1"]', 1);
  await page.click('[data-id="btn_next"]');
  await page.waitForFunction(() => document.querySelector('.ll-stage')?.getAttribute('data-pages') === '2,3');
  for (const n of [2, 3]) await compare(`.ll-leaf[data-page="${n}"]`, n);
  await page.click('[data-id="btn_zoomin"]');
  for (const n of [2, 3]) await compare(`.ll-zoom-page[data-page="${n}"]`, n);
  await page.keyboard.press('Escape');
  await page.waitForSelector('.ll-zoom', { state: 'detached' });
  // The text never keeps the book from turning.
  await page.click('[data-id="btn_previous"]');
  await page.waitForFunction(() => document.querySelector('.ll-stage')?.getAttribute('data-pages') === '1');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('without script both start pages show every page text in order', async () => {
  const context = await browser.newContext({ javaScriptEnabled: false });
  for (const url of [PLAYER(), READER()]) {
    const page = await context.newPage();
    await page.goto(url);
    const text = await page.evaluate(() => document.body.innerText);
    let at = -1;
    for (const line of PAGES.flat()) {
      const found = text.indexOf(line, at + 1);
      assert.ok(found > at, `${url}: "${line}" in order`);
      at = found;
    }
    assert.equal(await page.$$eval('noscript b, body > b', (b) => b.length), 0, 'page text is not markup');
    await page.close();
  }
  await context.close();
});

test('keyboard alone: turn, search, zoom, Escape closes, and the focus can be seen', async () => {
  const page = await open(PLAYER(), '.ll-stage[data-ready="1"]');
  const focused = () => page.evaluate(() => document.activeElement?.getAttribute('data-id') || '');
  const waitFor = (want) =>
    page.waitForFunction((w) => document.querySelector('.ll-stage')?.getAttribute('data-pages') === w, want);
  /** Tabs on to the control named id. */
  const tabTo = async (id) => {
    for (let i = 0; i < 60 && (await focused()) !== id; i++) await page.keyboard.press('Tab');
    assert.equal(await focused(), id);
  };
  await tabTo('btn_next');
  const ring = await page.evaluate(() => {
    const st = getComputedStyle(/** @type {Element} */ (document.activeElement));
    return { style: st.outlineStyle, width: parseFloat(st.outlineWidth) };
  });
  assert.ok(ring.style !== 'none' && ring.width >= 2, `a visible focus mark: ${JSON.stringify(ring)}`);
  await page.keyboard.press('Enter');
  await waitFor('2,3');
  await page.keyboard.press('ArrowRight');
  await waitFor('4,5');
  await page.keyboard.press('Home');
  await waitFor('1');

  await tabTo('btn_search');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement?.classList.contains('ll-search-input'));
  await page.keyboard.type('leafline');
  await page.keyboard.press('Enter');
  await page.waitForSelector('.ll-leaf[data-page="1"] .ll-text-hit', { state: 'attached' });
  // Enter again goes on to the next match.
  await page.keyboard.press('Enter');
  await waitFor('4,5');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.ll-side[data-panel="search"]', { state: 'detached' }).catch(() => {});
  assert.equal(await page.$eval('.ll-side', (s) => /** @type {HTMLElement} */ (s).hidden), true);

  await page.keyboard.press('+');
  await page.waitForSelector('.ll-zoom');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.ll-zoom', { state: 'detached' });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('less motion asked for: the pages turn without the animation', async () => {
  for (const reduce of [null, 'reduce']) {
    const player = await open(PLAYER(), '.ll-stage[data-ready="1"]', undefined, reduce);
    const state = await player.evaluate(() => {
      const p = /** @type {any} */ (window).leaflinePlayer;
      p.next();
      return p.view.flip.getState();
    });
    assert.equal(state === 'read', reduce === 'reduce', `player, ${reduce}: ${state}`);
    await player.waitForFunction(() => document.querySelector('.ll-stage')?.getAttribute('data-pages') === '2,3');
    await player.close();

    const reader = await open(READER(), '.lr-stage[data-ready="1"]', { width: 1100, height: 760 }, reduce);
    const readerState = await reader.evaluate(() => {
      const r = /** @type {any} */ (window).leaflineReader;
      r.turn(1);
      return r.flip.getState();
    });
    assert.equal(readerState === 'read', reduce === 'reduce', `reader, ${reduce}: ${readerState}`);
    await reader.close();
  }
});

test('axe finds nothing serious in the player and the reader, with and without a panel open', async () => {
  const cases = [
    [PLAYER(), '.ll-stage[data-ready="1"]', '[data-id="btn_search"]'],
    [READER(), '.lr-stage[data-ready="1"]', '[data-id="search"]'],
  ];
  for (const [url, ready, panel] of cases) {
    const page = await open(url, ready, { width: 1100, height: 760 });
    await page.addScriptTag({ path: AXE });
    const check = async (what) => {
      const found = await page.evaluate(async () => {
        const axe = /** @type {any} */ (window).axe;
        const r = await axe.run(document, { resultTypes: ['violations'] });
        return r.violations
          .filter((v) => v.impact === 'serious' || v.impact === 'critical')
          .map(
            (v) =>
              `${v.id} (${v.impact}): ${v.nodes
                .map((n) => n.target.join(' '))
                .slice(0, 4)
                .join(' | ')}`,
          );
      });
      assert.deepEqual(found, [], `${url} ${what}`);
    };
    await check('book');
    await page.click(panel);
    await page.waitForSelector('.ll-search-input, .lr-search-input');
    await check('search open');
    await page.close();
  }
});

test('every built-in template passes axe, and the search steps speak the book language', async () => {
  const cases = [
    ['', 'Previous match', 'Next match'],
    ['?lang=de', 'Vorheriger Treffer', 'Nächster Treffer'],
  ];
  for (const template of TEMPLATES) {
    for (const [query, previous, next] of cases) {
      const url = `${server.url}${template.replace('/', '-')}/index.html${query}`;
      const page = await open(url, '.ll-stage[data-ready="1"]', { width: 1100, height: 760 });
      await page.addScriptTag({ path: AXE });
      await page.click('[data-id="btn_search"]');
      await page.waitForSelector('.ll-search-input');
      const steps = await page.$$eval('.ll-search-step', (list) => list.map((b) => b.getAttribute('aria-label')));
      assert.deepEqual(steps, [previous, next], url);
      const found = await page.evaluate(async () => {
        const axe = /** @type {any} */ (window).axe;
        const r = await axe.run(document, { resultTypes: ['violations'] });
        return r.violations
          .filter((v) => v.impact === 'serious' || v.impact === 'critical')
          .map(
            (v) =>
              `${v.id}: ${v.nodes
                .map((n) => n.target.join(' '))
                .slice(0, 4)
                .join(' | ')}`,
          );
      });
      assert.deepEqual(found, [], url);
      await page.close();
    }
  }
});
