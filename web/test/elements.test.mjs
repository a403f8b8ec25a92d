// @ts-check
// Browser tests of page elements in both editions of one book published by leafline-cli
// (--mobile): every element kind drawn, every action kind carried out, every hover effect
// shown, entrance effects run, media playing, clips of video sites contacted only after a
// click, broken elements leaving the page readable, a page of a thousand elements.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { appDir, tempDir } from './support/env.mjs';
import { publish } from './support/publish.mjs';
import {
  HTML_TEXT,
  KINDS,
  POPUP_TEXT,
  VIMEO_ID,
  YOUTUBE_ID,
  damageBook,
  elementsProject,
} from './support/elements.mjs';

let browser;
let server;
let book = '';

before(async () => {
  const root = tempDir('elements');
  server = await serve(root);
  // The Flickr photo lies on a web server; the publisher fetches it into the book.
  fs.mkdirSync(path.join(root, 'web'), { recursive: true });
  fs.copyFileSync(path.join(appDir(), 'leafline.png'), path.join(root, 'web/photo'));
  const project = await elementsProject(root, { flickr: `${server.url}web/photo?size=large` });
  book = await publish([project], path.join(root, 'book'), { mobile: true });
  damageBook(book);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

/**
 * @typedef {object} Edition
 * @property {string} name
 * @property {() => string} url
 * @property {string} stage the viewer's stage
 * @property {string} leaf a page's box by number (%d)
 */

/** @type {Edition[]} */
const EDITIONS = [
  {
    name: 'player',
    url: () => `${server.url}book/index.html`,
    stage: '.ll-stage',
    leaf: '.ll-leaf[data-page="%d"]',
  },
  {
    name: 'player from disk',
    url: () => pathToFileURL(path.join(book, 'index.html')).href,
    stage: '.ll-stage',
    leaf: '.ll-leaf[data-page="%d"]',
  },
  {
    name: 'reader',
    url: () => `${server.url}book/mobile/index.html`,
    stage: '.lr-stage',
    leaf: '.lr-leaf[data-page="%d"]',
  },
  {
    name: 'reader from disk',
    url: () => pathToFileURL(path.join(book, 'mobile/index.html')).href,
    stage: '.lr-stage',
    leaf: '.lr-leaf[data-page="%d"]',
  },
];

/**
 * Opens an edition on a page; requests to other hosts are refused and recorded.
 * @param {Edition} ed
 * @param {number} pageNumber
 */
async function open(ed, pageNumber) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.errors = [];
  page.outside = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => {
    page.outside.push(route.request().url());
    route.abort();
  });
  await page.addInitScript(() => {
    const w = /** @type {any} */ (window);
    w.__opened = [];
    w.open = (...args) => {
      w.__opened.push(args);
      return null;
    };
    w.leaflineFunctions = {
      greet: (/** @type {unknown[]} */ ...args) => {
        w.__greeted = args;
      },
    };
  });
  await page.goto(ed.url());
  await page.waitForSelector(`${ed.stage}[data-ready="1"]`, { timeout: 20000 });
  if (pageNumber > 1) {
    await page.evaluate((n) => {
      const w = /** @type {any} */ (window);
      if (w.leaflineReader) w.leaflineReader.goTo(n);
      else w.leaflinePlayer.goToPage(n - 1, false);
    }, pageNumber);
  }
  const leaf = ed.leaf.replace('%d', String(pageNumber));
  await page.waitForSelector(`${leaf} .lle-layer`, { timeout: 20000 });
  return { page, leaf };
}

test('every element kind is drawn, in both editions, from a server and from disk', async () => {
  for (const ed of EDITIONS) {
    const { page, leaf } = await open(ed, 2);
    const at = (sel) => `${leaf} ${sel}`;
    for (const kind of KINDS) await page.waitForSelector(at(`.lle-el[data-kind="${kind}"]`), { state: 'attached' });
    // Pictures of every picture kind, the SWF picture drawn by the runtime, the mask applied.
    for (const kind of ['image', 'flickr', 'gif']) {
      await page.waitForFunction(
        (s) => /** @type {HTMLImageElement} */ (document.querySelector(s))?.naturalWidth > 0,
        at(`.lle-${kind} img`),
      );
    }
    await page.waitForSelector(at('.lle-swf canvas, .lle-swf img'));
    // The Flickr photo was copied into the book at publish.
    assert.match(
      await page.$eval(at('.lle-flickr img'), (i) => /** @type {HTMLImageElement} */ (i).src),
      /\/files\/elements\/Flickr_1_7\.png$/,
    );
    assert.match(await page.$eval(at('.lle-image'), (b) => getComputedStyle(b).maskImage), /url\(/, ed.name);
    // Text styles, HTML text with its formatting and without its script, the bubble.
    const txt = await page.$eval(at('.lle-txt .lle-text'), (t) => {
      const cs = getComputedStyle(t);
      return { spacing: cs.letterSpacing, select: cs.userSelect, bold: cs.fontWeight, text: t.textContent };
    });
    assert.deepEqual(txt, { spacing: '2px', select: 'text', bold: '700', text: 'Plain textline two' }, ed.name);
    const html = await page.$$eval(at('.lle-txt .lle-text'), (ts) => {
      const t = ts[1];
      return {
        b: t.querySelectorAll('b').length,
        script: t.querySelectorAll('script').length,
        href: t.querySelector('a')?.getAttribute('href') ?? null,
        text: t.textContent,
      };
    });
    assert.deepEqual(html, { b: 1, script: 0, href: null, text: 'Plain bold slanted x' }, ed.name);
    assert.ok(HTML_TEXT.includes('<script>'));
    assert.equal(await page.$eval(at('.lle-butxt'), (b) => getComputedStyle(b).backgroundColor), 'rgb(255, 255, 0)');
    assert.equal(await page.$eval(at('.lle-dytxt'), (b) => b.textContent), 'Dynamicsecond field');
    assert.equal(await page.$eval(at('.lle-area'), (b) => getComputedStyle(b).backgroundColor), 'rgb(79, 129, 189)');
    // The entrance effect runs over the letters of the text.
    assert.ok(await page.$eval(at('.lle-txt .lle-ch'), (c) => c.getAnimations().length > 0), ed.name);
    // Gallery: three photos, stepping.
    await page.waitForSelector(at('.lle-gal[data-photos="3"]'));
    await page.click(at('.lle-gal [data-step="1"]'));
    assert.equal(await page.$eval(at('.lle-gal .lle-gal-count'), (c) => c.textContent), '2 / 3');
    // Music list: both tracks, the browser's controls; choosing one plays it.
    await page.waitForSelector(at('.lle-snds .lle-track'));
    assert.equal(await page.$$eval(at('.lle-snds .lle-track'), (t) => t.length), 2);
    await page.click(at('.lle-snds .lle-track >> nth=1'));
    await page.waitForFunction((s) => {
      const a = /** @type {HTMLAudioElement} */ (document.querySelector(s));
      return a && !a.paused && a.currentTime > 0 && a.src.endsWith('_1.wav');
    }, at('.lle-snds audio'));
    // Video with the browser's controls, playing.
    await page.$eval(at('.lle-vid video'), (v) => /** @type {HTMLVideoElement} */ (v).play());
    await page.waitForFunction((s) => {
      const v = /** @type {HTMLVideoElement} */ (document.querySelector(s));
      return v.controls && !v.paused && v.currentTime > 0;
    }, at('.lle-vid video'));
    // Clips of video sites: nothing contacted before the click, a privacy embed after it.
    assert.equal(await page.$$eval(at('iframe'), (f) => f.length), 0);
    assert.deepEqual(page.outside, [], ed.name);
    await page.click(at('.lle-youtube .lle-embed-play'));
    await page.click(at('.lle-vim .lle-embed-play'));
    assert.equal(
      await page.$eval(at('.lle-youtube iframe'), (f) => f.getAttribute('src')),
      `https://www.youtube-nocookie.com/embed/${YOUTUBE_ID}?autoplay=1`,
    );
    assert.equal(
      await page.$eval(at('.lle-vim iframe'), (f) => f.getAttribute('src')),
      `https://player.vimeo.com/video/${VIMEO_ID}?autoplay=1&dnt=1`,
    );
    assert.deepEqual(page.errors, [], ed.name);
    await page.close();
  }
});

/**
 * Clicks the shape captioned name on the open page.
 * @param {import('playwright-core').Page} page
 * @param {string} leaf
 * @param {string} name
 */
const clickShape = (page, leaf, name) => page.click(`${leaf} .lle-el[aria-label="${name}"]`);

test('every action kind does its work; script and data addresses are never followed', async () => {
  for (const ed of [EDITIONS[0], EDITIONS[2]]) {
    const { page, leaf } = await open(ed, 3);
    const opened = () => page.evaluate(() => /** @type {any} */ (window).__opened);
    await clickShape(page, leaf, 'link');
    await clickShape(page, leaf, 'email');
    await clickShape(page, leaf, 'badlink');
    await clickShape(page, leaf, 'datalink');
    await clickShape(page, leaf, 'badscript');
    assert.deepEqual(
      await opened(),
      [
        ['https://example.org/leaflet', '_blank', 'noopener'],
        ['mailto:reader@example.org', '_self', 'noopener'],
      ],
      ed.name,
    );
    await clickShape(page, leaf, 'script');
    assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).__greeted), ['reader', 2]);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__pwned), undefined);
    // The pop-up shows its text literally.
    await clickShape(page, leaf, 'popup');
    assert.equal(await page.$eval('.lle-window-text', (t) => t.textContent), POPUP_TEXT);
    assert.equal(await page.$eval('.lle-window-title', (t) => t.textContent), 'Opening hours');
    assert.equal(await page.$$eval('.lle-window-text *', (t) => t.length), 0);
    await page.keyboard.press('Escape');
    assert.equal(await page.$$eval('.lle-window', (w) => w.length), 0);
    // Video, music, SWF and gallery windows.
    await clickShape(page, leaf, 'video');
    await page.waitForFunction(() => {
      const v = /** @type {HTMLVideoElement} */ (document.querySelector('.lle-window video'));
      return v && !v.paused && v.currentTime > 0;
    });
    await page.click('.lle-window-close');
    await clickShape(page, leaf, 'music');
    await page.waitForFunction(() => {
      const a = /** @type {HTMLAudioElement} */ (document.querySelector('.lle-window audio'));
      return a && !a.paused && a.currentTime > 0;
    });
    await page.click('.lle-window-close');
    await clickShape(page, leaf, 'swf');
    await page.waitForSelector('.lle-window canvas, .lle-window img');
    await page.click('.lle-window-close');
    await clickShape(page, leaf, 'gallery');
    await page.waitForSelector('.lle-window .lle-gal[data-photos="3"]');
    await page.click('.lle-window-close');
    // Built-in functions: a panel of the viewer, a page; the page action turns.
    await clickShape(page, leaf, 'builtin');
    await page.waitForSelector(ed.stage === '.ll-stage' ? '.ll-side[data-panel="thumbnails"]' : '.lr-thumbs');
    if (ed.stage === '.lr-stage') await page.click('.lr-panel-head button');
    else await page.keyboard.press('Escape');
    await page.waitForSelector('.ll-side[data-panel="thumbnails"], .lr-panel', { state: 'hidden' });
    const shows = (n) =>
      page.waitForFunction(
        ([s, p]) =>
          new RegExp(`(^|,)${p}(,|$)`).test(/** @type {HTMLElement} */ (document.querySelector(s)).dataset.pages || ''),
        [ed.stage, n],
      );
    await clickShape(page, leaf, 'gotopage');
    await shows(4);
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      if (w.leaflineReader) w.leaflineReader.goTo(3);
      else w.leaflinePlayer.goToPage(2, false);
    });
    await shows(3);
    await page.waitForSelector(`${leaf} .lle-el[aria-label="page"]`);
    await clickShape(page, leaf, 'page');
    await shows(6);
    assert.deepEqual(page.errors, [], ed.name);
    await page.close();
  }
});

test('hover effects show while the pointer is over the element', async () => {
  for (const ed of [EDITIONS[0], EDITIONS[2]]) {
    const { page, leaf } = await open(ed, 3);
    /** @type {[number, string, RegExp][]} */
    const cases = [
      [1, 'boxShadow', /rgb\(255, 0, 0\) 0px 0px 0px 4px/],
      [2, 'scale', /^1\.5$/],
      [3, 'animationName', /lle-shake/],
      [4, 'filter', /drop-shadow\(rgb\(255, 0, 0\)/],
      [5, 'filter', /brightness/],
      [6, 'filter', /drop-shadow/],
    ];
    for (const [id, property, want] of cases) {
      const sel = `${leaf} .lle-el[data-hover="${id}"]`;
      const style = () => page.$eval(sel, (b, p) => String(getComputedStyle(b)[p]), property);
      assert.doesNotMatch(await style(), want, `${ed.name} effect ${id} at rest`);
      await page.hover(sel);
      await page.waitForTimeout(250);
      assert.match(await style(), want, `${ed.name} effect ${id}`);
      await page.mouse.move(5, 5);
    }
    await page.close();
  }
});

test('broken elements leave the page readable; a page of a thousand elements turns', async () => {
  for (const ed of [EDITIONS[0], EDITIONS[2]]) {
    const { page, leaf } = await open(ed, 4);
    await page.waitForFunction((s) => document.querySelectorAll(s).length === 3, `${leaf} .lle-missing`);
    assert.equal(await page.$eval(`${leaf} .lle-unknown`, (b) => /** @type {HTMLElement} */ (b).hidden), true);
    assert.equal(await page.$eval(`${leaf} .lle-txt`, (b) => b.textContent), 'Still shown');
    assert.ok(
      await page.$eval(
        `${leaf} img.ll-pic, ${leaf} img.lr-pic`,
        (i) => /** @type {HTMLImageElement} */ (i).naturalWidth > 0,
      ),
    );
    const many = ed.leaf.replace('%d', '5');
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      if (w.leaflineReader) w.leaflineReader.goTo(5);
      else w.leaflinePlayer.goToPage(4, false);
    });
    await page.waitForFunction((s) => document.querySelectorAll(s).length === 1000, `${many} .lle-el`);
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      if (w.leaflineReader) w.leaflineReader.goTo(1);
      else w.leaflinePlayer.goToPage(0, false);
    });
    await page.waitForFunction(
      (s) => /** @type {HTMLElement} */ (document.querySelector(s)).dataset.pages === '1',
      ed.stage,
    );
    assert.deepEqual(page.errors, [], ed.name);
    await page.close();
  }
});

test('the zoomed page shows its elements, live', async () => {
  const { page } = await open(EDITIONS[0], 3);
  await page.click('[data-id="btn_zoomin"]');
  const zoomed = '.ll-zoom-page[data-page="3"]';
  await page.waitForSelector(`${zoomed} .lle-layer .lle-el[aria-label="popup"]`);
  const sizes = await page.$eval(`${zoomed} .lle-el[aria-label="popup"]`, (b) => {
    const cell = /** @type {HTMLElement} */ (b.closest('.ll-zoom-page')).getBoundingClientRect();
    return { box: b.getBoundingClientRect().width, cell: cell.width };
  });
  // 220 of the page's 1131 units.
  assert.ok(Math.abs(sizes.box / sizes.cell - 220 / 1131) < 0.01, JSON.stringify(sizes));
  await page.click(`${zoomed} .lle-el[aria-label="popup"]`);
  assert.equal(await page.$eval('.lle-window-text', (t) => t.textContent), POPUP_TEXT);
  assert.deepEqual(page.errors, []);
  await page.close();
});
