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
import { execFileSync } from 'node:child_process';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { appDir, tempDir } from './support/env.mjs';
import { publish } from './support/publish.mjs';
import { writeTextPdf } from './support/textpdf.mjs';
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
  book = await publish([project], path.join(root, 'book'), { mobile: true, zoomQuality: true });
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
      // The effect's transition runs to its end however busy the machine is.
      await page
        .waitForFunction(
          ([s, p, w]) =>
            new RegExp(w).test(String(getComputedStyle(/** @type {Element} */ (document.querySelector(s)))[p])),
          [sel, property, want.source],
          { timeout: 5000 },
        )
        .catch(() => {});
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

/**
 * The colour on screen at (x, y) of the page.
 * @param {import('playwright-core').Page} page
 * @param {number} x
 * @param {number} y
 */
async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 } });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = c.height = 1;
    const g = /** @type {CanvasRenderingContext2D} */ (c.getContext('2d'));
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png.toString('base64'));
}

/**
 * Boxes on screen of the elements matching selector.
 * @param {import('playwright-core').Page} page
 * @param {string} selector
 */
const boxes = (page, selector) =>
  page.$$eval(selector, (els) =>
    els.map((e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
    }),
  );

/**
 * Waits until nothing moves on the page.
 * @param {import('playwright-core').Page} page
 */
const settled = (page) => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));

test('a landscape page spans the open spread: its picture, its elements, its own fold and shadow', async () => {
  const { page } = await open(EDITIONS[0], 6);
  // The closed cover was centred: the book slides back once it opens.
  await settled(page);
  const [left] = await boxes(page, '.ll-leaf.ll-half-left[data-page="6"]');
  const [right] = await boxes(page, '.ll-leaf.ll-half-right[data-page="6"]');
  const [mag] = await boxes(page, '.ll-magazine');
  // Both halves side by side, inside the window, centred in the book's area.
  assert.ok(
    Math.abs(left.right - right.left) < 1.5 && left.left >= 0 && right.right <= 1280,
    JSON.stringify([left, right]),
  );
  assert.ok(Math.abs((left.left + right.right) / 2 - (mag.left + mag.right) / 2) < 2);
  // The picture's left half on the left page, its right half on the right page.
  const y = left.top + left.height * 0.8;
  const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 8);
  const red = await pixelAt(page, left.left + left.width * 0.4, y);
  const blue = await pixelAt(page, right.left + right.width * 0.6, y);
  assert.ok(near(red, [255, 0, 0]) && near(blue, [0, 0, 255]), JSON.stringify([red, blue]));
  // Elements in page units of one page: 1131 units a page wide, the spread twice that.
  /** @type {[string, typeof left, number, number, number][]} */
  const cases = [
    ['left', left, 0, 100, 300],
    ['right', right, 1, 200, 300],
  ];
  for (const [half, at, i, x, w] of cases) {
    const box = (await boxes(page, `.ll-half-${half}[data-page="6"] .lle-el`))[i];
    const k = at.width / 1131;
    assert.ok(Math.abs(box.left - at.left - x * k) < 1.5 && Math.abs(box.width - w * k) < 1.5, half);
  }
  // No fold on this page, the book's fold on the others; its own turning shadow.
  const fold = (n) =>
    page.$$eval(`.ll-page:has(.ll-leaf[data-page="${n}"]) .ll-leaf-shade`, (ss) =>
      ss.map((s) => getComputedStyle(s).backgroundImage),
    );
  assert.deepEqual(await fold(6), ['none', 'none']);
  await page.click('[data-id="btn_previous"]');
  assert.equal(await page.$eval('.ll-book', (b) => /** @type {HTMLElement} */ (b).dataset.shadow), '0.8');
  await page.waitForFunction(() => document.querySelector('.ll-stage')?.getAttribute('data-pages') === '4,5');
  for (const g of await fold(4)) assert.match(g, /linear-gradient/);
  await page.click('[data-id="btn_next"]');
  assert.equal(await page.$eval('.ll-book', (b) => /** @type {HTMLElement} */ (b).dataset.shadow), '0.25');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a book of landscape-shaped pages fits the window, closed and opened, in both editions', async () => {
  const root = tempDir('landscape');
  const photos = ['red', 'green', 'blue', 'yellow'].map((c, i) => {
    const f = path.join(root, `photo${i}.png`);
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', `color=c=${c}:s=1600x1000`, '-frames:v', '1', f]);
    return f;
  });
  const dir = await publish(photos, path.join(path.dirname(book), 'photos'), { mobile: true });
  for (const [url, stage, leaf] of [
    [`${server.url}photos/index.html`, '.ll-stage', '.ll-leaf'],
    [pathToFileURL(path.join(dir, 'mobile/index.html')).href, '.lr-stage', '.lr-leaf'],
  ]) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(url);
    await page.waitForSelector(`${stage}[data-ready="1"]`, { timeout: 20000 });
    /** @type {[number, string][]} */
    const spreads = [
      [1, '1'],
      [2, '2,3'],
    ];
    for (const [n, want] of spreads) {
      await page.evaluate((p) => {
        const w = /** @type {any} */ (window);
        if (w.leaflineReader) w.leaflineReader.goTo(p);
        else w.leaflinePlayer.goToPage(p - 1, false);
      }, n);
      await page.waitForFunction(
        ([s, p]) => document.querySelector(s)?.getAttribute('data-pages') === p,
        [stage, want],
      );
      await settled(page);
      const shown = (await boxes(page, leaf)).filter((b) => b.width > 0 && b.right > 0 && b.left < 1280);
      assert.equal(shown.length, want.split(',').length, `${url} ${want}`);
      for (const b of shown)
        assert.ok(b.left >= 0 && b.right <= 1280 && b.bottom <= 800, `${url} ${want} ${JSON.stringify(b)}`);
      if (shown.length === 2) assert.ok(Math.abs((shown[0].left + shown[1].right) / 2 - 640) < 3, `${url} centred`);
    }
    await page.close();
  }
});

test('pages and zoomed pages are as sharp as the screen, at device scale factors 1 and 2', async () => {
  for (const scale of [1, 2]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: scale });
    const page = await context.newPage();
    await page.goto(`${server.url}book/index.html`);
    await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 20000 });
    await page.evaluate(() => /** @type {any} */ (window).leaflinePlayer.goToPage(2, false));
    // The picture in view, and the larger one it is swapped for, have at least as many pixels
    // across as the screen shows.
    const sharp = (sel) =>
      page
        .waitForFunction(
          (s) => {
            const img = /** @type {HTMLImageElement | null} */ (document.querySelector(s));
            const box = img && /** @type {HTMLElement} */ (img.parentElement).getBoundingClientRect();
            return !!box && img.naturalWidth >= box.width * devicePixelRatio;
          },
          sel,
          { timeout: 15000 },
        )
        .then(
          () => true,
          () => false,
        );
    assert.ok(await sharp('.ll-leaf[data-page="3"] > img.ll-pic'), `page at scale ${scale}`);
    for (const zoom of [1.5, 2]) {
      await page.evaluate((z) => /** @type {any} */ (window).leaflinePlayer.setZoom(z), zoom);
      const cell = '.ll-zoom-page[data-page="3"]';
      await page.waitForFunction(
        ([s, z]) => {
          const c = document.querySelector(s);
          return (
            !!c &&
            !!c.querySelector('img.ll-pic') &&
            document.querySelector('.ll-stage')?.getAttribute('data-zoom') === String(z)
          );
        },
        [cell, zoom],
      );
      assert.ok(await sharp(`${cell} > img.ll-pic`), `zoom ${zoom} at scale ${scale}`);
    }
    await context.close();
  }
});

test('printing a page prints its elements over its picture', async () => {
  const { page } = await open(EDITIONS[0], 3);
  // What the printer gets, taken while printing.
  await page.evaluate(() => {
    window.print = () => {
      const cell = /** @type {HTMLElement} */ (document.querySelector('.ll-print-area .ll-print-page[data-page="3"]'));
      const r = cell.getBoundingClientRect();
      const box = /** @type {Element} */ (cell.querySelector('.lle-el[aria-label="popup"]')).getBoundingClientRect();
      const img = /** @type {HTMLImageElement} */ (cell.querySelector('img.ll-pic'));
      /** @type {any} */ (window).__printed = {
        ratio: box.width / r.width,
        shapes: cell.querySelectorAll('.lle-el').length,
        picture: img.naturalWidth,
      };
    };
  });
  await page.emulateMedia({ media: 'print' });
  await page.click('[data-id="btn_print"]');
  await page.click('.ll-dialog .ll-textbtn >> nth=0');
  await page.waitForFunction(() => /** @type {any} */ (window).__printed);
  const printed = await page.evaluate(() => /** @type {any} */ (window).__printed);
  // 220 of the page's 1131 units; every shape of the page; a picture sharper than the screen's.
  assert.ok(Math.abs(printed.ratio - 220 / 1131) < 0.01, JSON.stringify(printed));
  const onPage = await page.$$eval('.ll-leaf[data-page="3"] .lle-el', (els) => els.length);
  assert.ok(printed.shapes === onPage && printed.picture >= 1131, JSON.stringify({ onPage, ...printed }));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("links of a PDF page to other pages turn there, in both editions and in the reader's zoom", async () => {
  const root = tempDir('pdflinks');
  const pages = ['Contents', 'Chapter one', 'Chapter two', 'Chapter three'].map((t) => [t]);
  /** @type {import('./support/textpdf.mjs').PdfLink[]} */
  const links = [
    { from: 0, to: 3, rect: [60, 200, 200, 40] },
    { from: 0, to: 2, rect: [60, 300, 200, 40] },
  ];
  const pdf = writeTextPdf(path.join(root, 'linked.pdf'), pages, { links });
  await publish([pdf], path.join(path.dirname(book), 'linked'), { mobile: true });
  const editions = [
    {
      file: 'linked/index.html',
      stage: '.ll-stage',
      leaf: '.ll-leaf',
      link: '.ll-link',
      first: () => /** @type {any} */ (window).leaflinePlayer.goToPage(0, false),
    },
    {
      file: 'linked/mobile/index.html',
      stage: '.lr-stage',
      leaf: '.lr-leaf',
      link: '.lr-pagelink',
      first: () => /** @type {any} */ (window).leaflineReader.goTo(1),
    },
  ];
  for (const ed of editions) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${server.url}${ed.file}`);
    await page.waitForSelector(`${ed.stage}[data-ready="1"]`, { timeout: 20000 });
    const shows = (/** @type {number} */ n) =>
      page.waitForFunction(
        ([stage, n]) =>
          new RegExp(`(^|,)${n}(,|$)`).test(document.querySelector(String(stage))?.getAttribute('data-pages') || ''),
        [ed.stage, n],
      );
    for (const { to, rect } of links) {
      await page.evaluate(ed.first);
      await shows(1);
      const area = `${ed.leaf}[data-page="1"] ${ed.link}[data-target="${to + 1}"]`;
      await page.waitForSelector(area);
      // Where the link lies on the page: its rectangle in the page's 420 x 595 points.
      const at = await page.$eval(
        area,
        (a, leaf) => {
          const r = a.getBoundingClientRect();
          const p = /** @type {Element} */ (a.closest(leaf)).getBoundingClientRect();
          return [(r.left - p.left) / p.width, (r.top - p.top) / p.height, r.width / p.width, r.height / p.height];
        },
        ed.leaf,
      );
      const want = [rect[0] / 420, rect[1] / 595, rect[2] / 420, rect[3] / 595];
      assert.ok(
        at.every((v, i) => Math.abs(v - want[i]) < 0.01),
        JSON.stringify({ edition: ed.file, at, want }),
      );
      await page.click(area);
      await shows(to + 1);
    }
    if (ed.stage === '.lr-stage') {
      // The reader's zoomed page carries the links too; following one leaves the zoom.
      await page.evaluate(ed.first);
      await shows(1);
      await page.evaluate(() => /** @type {any} */ (window).leaflineReader.setZoom(2));
      await page.click('.lr-zoom-page[data-page="1"] .lr-pagelink[data-target="4"]');
      await shows(4);
      assert.equal(await page.$('.lr-zoom'), null);
    }
    await page.close();
  }
});
