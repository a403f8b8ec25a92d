// @ts-check
// Browser tests of the book player (HTML edition) in Debian's Chromium: the sample book
// and its variants published by leafline-cli, opened from a local server and straight
// from disk.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve, whenAsked } from './support/server.mjs';
import { appDir, tempDir } from './support/env.mjs';
import { makeMovie, publish } from './support/publish.mjs';
import { ELEMENT_TEXT, publishVariant, sampleProject } from './support/sample.mjs';
import { atRest as atRestIn } from './support/atrest.mjs';

let browser;
let server;
let root;
/** @type {Record<string, string>} */
const books = {};

/**
 * A copy of a published book, changed by damage (files removed or rewritten).
 * @param {string} from
 * @param {string} name
 */
function copyBook(from, name) {
  const dir = path.join(root, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(books[from], dir, { recursive: true });
  books[name] = dir;
  return dir;
}

before(async () => {
  root = tempDir('player');
  const project = await sampleProject(root);
  const variants = {
    sample: {},
    rtl: { settings: { IsRight2Left: 'true', BookLangs: 'en,ar,ko' } },
    markup: { title: '<script>window.__pwned=1</script> & <b>bold</b>' },
    locked: { settings: { UsePSW: 'true', PSW: 'open sesame', StartPage: '4' } },
    // An opened book: it starts on page 2, its inside cover and back cover stay fixed.
    opened: { settings: { IsOpenBook: '2' } },
    // The one-file edition: the book as a ZIP at the tail of a SWF.
    standalone: { format: 'swf' },
  };
  for (const [name, variant] of Object.entries(variants)) {
    books[name] = await publishVariant(project, path.join(root, name), variant);
  }
  // Damaged: page 5's files, the layout, one language file gone, the contents cut short.
  const broken = copyBook('sample', 'broken');
  for (const f of ['low/page0005.swf', 'low/page0005.swf.js', 'high/page0005.swf', 'high/page0005.swf.js']) {
    fs.rmSync(path.join(broken, 'files/pages/en', f));
  }
  for (const f of ['files/data/layout.xml', 'files/langs/fr/navigationbar.xml']) {
    fs.rmSync(path.join(broken, f));
  }
  fs.writeFileSync(path.join(broken, 'files/data/toc.xml'), '<contents><content page="1" title="unclosed"></contents>');
  // Page 4's picture does not decode: its JPEG ends where its first scan should begin.
  const low4 = path.join(broken, 'files/pages/en/low/page0004.swf');
  fs.writeFileSync(low4, endJpegEarly(fs.readFileSync(low4)));
  // Page 7's content does not read (an attribute given twice); the rest of book.xml does.
  const bookXml = path.join(broken, 'book.xml');
  let pageNo = 0;
  fs.writeFileSync(
    bookXml,
    fs
      .readFileSync(bookXml, 'utf8')
      .replace(/<page\b[^>]*>/g, (tag) => (++pageNo === 7 ? `${tag}<b a="1" a="2"/>` : tag)),
  );
  server = await serve(root);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

/**
 * A page SWF whose JPEG has an end-of-image marker in place of its start of scan, written
 * uncompressed.
 * @param {Buffer} swf
 */
function endJpegEarly(swf) {
  const body =
    swf.subarray(0, 3).toString() === 'CWS' ? zlib.inflateSync(swf.subarray(8)) : Buffer.from(swf.subarray(8));
  const scan = body.indexOf(Buffer.from([0xff, 0xda]), body.indexOf(Buffer.from([0xff, 0xd8, 0xff])));
  assert.ok(scan > 0, 'the page SWF holds a JPEG');
  body[scan + 1] = 0xd9;
  const out = Buffer.concat([Buffer.from('FWS'), swf.subarray(3, 8), body]);
  out.writeUInt32LE(out.length, 4);
  return out;
}

async function open(url, { viewport = { width: 1200, height: 800 } } = {}) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 20000 });
  return page;
}

const httpUrl = (name, file = 'index.html') => `${server.url}${name}/${file}`;
const fileUrl = (name) => pathToFileURL(path.join(books[name], 'index.html')).href;
const shown = (page) => page.$eval('.ll-stage', (s) => s.dataset.pages);
async function waitPages(page, want) {
  await page.waitForFunction(
    (w) => /** @type {HTMLElement} */ (document.querySelector('.ll-stage')).dataset.pages === w,
    want,
    { timeout: 20000 },
  );
}
const press = (page, id) => page.click(`[data-id="${id}"]`);

const atRest = (page) => atRestIn(page, '.ll-page', '.ll-leaf');

test('turns pages forwards and backwards, from a server and from disk', async () => {
  for (const url of [httpUrl('sample'), fileUrl('sample')]) {
    const page = await open(url);
    assert.equal(await shown(page), '1', url);
    const loaded = await page.$eval('.ll-leaf[data-page="1"] img.ll-pic', (img) => img.naturalWidth);
    assert.ok(loaded > 0, 'first page picture shown');
    await press(page, 'btn_next');
    await waitPages(page, '2,3');
    await press(page, 'btn_next');
    await waitPages(page, '4,5');
    await press(page, 'btn_previous');
    await waitPages(page, '2,3');
    await page.keyboard.press('ArrowRight');
    await waitPages(page, '4,5');
    await press(page, 'btn_last');
    await waitPages(page, '12');
    await press(page, 'btn_first');
    await waitPages(page, '1');
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('right-to-left books turn the other way', async () => {
  const page = await open(httpUrl('rtl'));
  assert.equal(await shown(page), '1');
  await press(page, 'btn_next');
  await waitPages(page, '2,3');
  const x = (n) => page.$eval(`.ll-leaf[data-page="${n}"]`, (el) => el.getBoundingClientRect().left);
  assert.ok((await x(2)) > (await x(3)), 'page 2 is on the right of page 3');
  await page.keyboard.press('ArrowLeft');
  await waitPages(page, '4,5');
  await page.keyboard.press('ArrowRight');
  await waitPages(page, '2,3');
  await page.close();
});

test('contents, search, go-to-page and zoom, from a server and from disk', async () => {
  for (const url of [httpUrl('sample'), fileUrl('sample')]) {
    const page = await open(url);
    await press(page, 'btn_toc');
    await page.click('.ll-toc .ll-entry:has-text("The Lighthouse")');
    await waitPages(page, '6,7');
    await press(page, 'btn_first');
    await waitPages(page, '1');
    await press(page, 'btn_search');
    // "swipe" is on the second page of each copy of the sample; the search goes to the first.
    await page.fill('.ll-search-input', 'SWIPE');
    await page.press('.ll-search-input', 'Enter');
    await waitPages(page, '2,3');
    const hits = await page.$$eval('.ll-search-results .ll-entry-page', (els) => els.map((e) => e.textContent));
    assert.deepEqual(hits, ['2', '8']);
    await page.fill('.ll-search-input', 'nowhere-to-be-found');
    await page.press('.ll-search-input', 'Enter');
    await page.waitForSelector('.ll-noresult');
    await page.fill('.ll-goto', '10');
    await page.press('.ll-goto', 'Enter');
    await waitPages(page, '10,11');
    await press(page, 'btn_zoomin');
    await page.waitForSelector('.ll-zoom .ll-zoom-page img');
    assert.equal(await page.$eval('.ll-stage', (s) => s.dataset.zoom), '2');
    const w = await page.$eval('.ll-zoom-page', (el) => el.getBoundingClientRect().width);
    const pw = await page.evaluate(() => window.leaflinePlayer.view.flip.getBoundsRect().pageWidth);
    assert.ok(Math.abs(w - pw * 2) < 2, 'pages shown at twice their size');
    await press(page, 'btn_zoomout');
    await page.waitForSelector('.ll-zoom', { state: 'detached' });
    await page.close();
  }
});

test('every toolbar button opens what it names', async () => {
  const page = await open(httpUrl('sample'));
  const cases = [
    ['btn_thumbnails', '.ll-side[data-panel="thumbnails"] .ll-thumb-pic canvas'],
    ['btn_bookmarks', '.ll-side[data-panel="bookmarks"] .ll-entry:has-text("The Lighthouse")'],
    // Selecting mode: the pages' text takes the pointer instead of the turning.
    ['btn_textselect', '.ll-stage.ll-selecting .ll-leaf[data-page="1"] .ll-text-layer span'],
    ['btn_print', '[data-dialog="print"]'],
    ['btn_share', '[data-dialog="share"] .ll-share-url'],
    ['btn_bookcase', '[data-dialog="bookcase"] .ll-bookcase-item:has-text("Another book")'],
    ['btn_about', '[data-dialog="about"]'],
    ['btn_lang', '[data-dialog="lang"]'],
    ['btn_draw', '.ll-draw'],
    ['btn_play', '.ll-stage[data-slideshow="1"]'],
    ['btn_pause', '.ll-stage[data-slideshow="0"]'],
  ];
  for (const [id, selector] of cases) {
    await page.keyboard.press('Escape');
    await press(page, id);
    await page.waitForSelector(selector, { timeout: 15000 });
  }
  await page.keyboard.press('Escape');
  await press(page, 'btn_bookmarks');
  await page.click('.ll-side .ll-entry:has-text("The Lighthouse")');
  await waitPages(page, '6,7');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a page imported from a vector SWF shows its drawing', async () => {
  // One red vector rectangle on white: no bitmap in the movie, the runtime draws it.
  const movie = path.join(root, 'vector.swf');
  await makeMovie(movie, 400, 300, { rects: ['100,75,200,150,ff0000'] });
  await publish([movie], path.join(root, 'vector'));
  for (const url of [httpUrl('vector'), pathToFileURL(path.join(root, 'vector/index.html')).href]) {
    const page = await open(url);
    const centre = await page.$eval('.ll-leaf[data-page="1"] img.ll-pic', async (el) => {
      const img = /** @type {HTMLImageElement} */ (el);
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const g = /** @type {CanvasRenderingContext2D} */ (c.getContext('2d'));
      g.drawImage(img, 0, 0);
      return Array.from(g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data);
    });
    assert.deepEqual(centre, [255, 0, 0, 255], url);
    await page.close();
  }
});

test('the last page and own bookmarks are kept in the browser, per book', async () => {
  const page = await open(httpUrl('sample'));
  await press(page, 'btn_next');
  await press(page, 'btn_next');
  await waitPages(page, '4,5');
  await press(page, 'btn_bookmarks');
  await page.click('.ll-side[data-panel="bookmarks"] .ll-textbtn:has-text("Add bookmark")');
  await page.keyboard.press('Escape');
  await press(page, 'btn_next');
  await waitPages(page, '6,7');
  // The same book opened again: where the reader left it, with the bookmark.
  await page.goto(httpUrl('sample'));
  await page.waitForSelector('.ll-stage[data-ready="1"]');
  assert.equal(await shown(page), '6,7');
  await press(page, 'btn_bookmarks');
  await page.click('.ll-side .ll-entry:has-text("Page 4")');
  await waitPages(page, '4,5');
  // Another book of the same site starts at its own start.
  await page.goto(httpUrl('rtl'));
  await page.waitForSelector('.ll-stage[data-ready="1"]');
  assert.equal(await shown(page), '1');
  await page.close();
});

test('a password keeps the pages from its start page closed', async () => {
  // The publisher keeps only a salted hash of the password.
  const bookXml = fs.readFileSync(path.join(books.locked, 'book.xml'), 'utf8');
  assert.match(bookXml, /password="sha256:[^":]+:[0-9a-f]{64}"/);
  assert.doesNotMatch(bookXml, /open sesame/);
  const page = await open(httpUrl('locked'));
  await press(page, 'btn_next');
  await waitPages(page, '2,3');
  await press(page, 'btn_next');
  await page.waitForSelector('.ll-password');
  assert.equal(await shown(page), '2,3');
  await page.fill('.ll-password-input', 'wrong');
  await page.press('.ll-password-input', 'Enter');
  await page.waitForSelector('.ll-password-msg:has-text("Wrong password.")');
  await page.fill('.ll-password-input', 'open sesame');
  await page.press('.ll-password-input', 'Enter');
  await page.waitForSelector('.ll-password', { state: 'detached' });
  await press(page, 'btn_next');
  await waitPages(page, '4,5');
  await page.close();
});

test('switches the interface language with flags', async () => {
  const page = await open(httpUrl('sample'));
  assert.equal(await page.getAttribute('[data-id="btn_next"]', 'title'), 'Next page');
  await press(page, 'btn_lang');
  await page.waitForSelector('[data-lang="fr"]');
  const flags = await page.$$eval('.ll-langs img', (imgs) => imgs.map((i) => i.src.split('/').pop()));
  assert.deepEqual(flags, ['en.png', 'fr.png']);
  await page.click('[data-lang="fr"]');
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.querySelector('[data-id="btn_next"]')).title === 'Page suivante',
  );
  assert.equal(await page.$eval('.ll-stage', (s) => s.dataset.lang), 'fr');
  await page.close();
});

test('a right-to-left language turns the bars and panels, and back', async () => {
  const page = await open(httpUrl('rtl') + '?lang=ar');
  const bar = () => page.$eval('.ll-bottombar', (b) => /** @type {HTMLElement} */ (b).dir);
  assert.equal(await bar(), 'rtl');
  assert.equal(await page.getAttribute('[data-id="btn_next"]', 'title'), 'الصفحة التالية');
  await press(page, 'btn_lang');
  await page.waitForSelector('[data-lang="ko"]');
  const flags = await page.$$eval('.ll-langs img', (imgs) => imgs.map((i) => i.src.split('/').pop()));
  assert.deepEqual(flags, ['en.png', 'ar.png', 'ko.png']);
  await page.click('[data-lang="ko"]');
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.querySelector('[data-id="btn_next"]')).title === '다음 페이지',
  );
  assert.equal(await bar(), 'ltr');
  await page.close();
});

test('text from the book is shown as text', async () => {
  const page = await open(httpUrl('markup'));
  assert.equal(
    await page.$eval('.ll-title', (el) => el.textContent),
    '<script>window.__pwned=1</script> & <b>bold</b>',
  );
  assert.equal(await page.$$eval('.ll-title *', (els) => els.length), 0);
  await press(page, 'btn_next');
  await waitPages(page, '2,3');
  assert.equal(await page.$eval('.lle-txt', (el) => el.textContent), ELEMENT_TEXT);
  await press(page, 'btn_about');
  await page.waitForSelector('.ll-about-text');
  assert.match(await page.$eval('.ll-about-text', (el) => el.textContent), /Text <b>with<\/b> markup stays text\./);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  await page.close();
});

test('missing and damaged files: the book still opens with placeholders', async () => {
  const page = await open(httpUrl('broken') + '?lang=fr');
  // No layout.xml: the default frame; a language file without texts: English.
  assert.equal(await page.getAttribute('[data-id="btn_next"]', 'title'), 'Next page');
  assert.equal(await page.getAttribute('[data-id="btn_toc"]', 'title'), 'Table des matières');
  await page.fill('.ll-goto', '5');
  await page.press('.ll-goto', 'Enter');
  await waitPages(page, '4,5');
  await page.waitForSelector('.ll-leaf[data-page="5"] .ll-missing');
  await page.waitForSelector('.ll-leaf[data-page="4"] .ll-missing');
  // A page whose description is damaged shows as missing; the book around it as it is.
  await page.fill('.ll-goto', '7');
  await page.press('.ll-goto', 'Enter');
  await waitPages(page, '6,7');
  await page.waitForSelector('.ll-leaf[data-page="7"] .ll-missing');
  await page.waitForSelector('.ll-leaf[data-page="6"] img.ll-pic');
  await press(page, 'btn_toc');
  await page.waitForSelector('.ll-toc');
  assert.equal(await page.$$eval('.ll-toc .ll-entry', (e) => e.length), 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('desktop bridge: de_complete and live design settings', async () => {
  const page = await open(`${server.url}sample/js/movie.html?movie=../book.swf`);
  await page.waitForFunction(() => window.leaflineMovie.events.some((e) => e.includes('name="de_complete"')));
  assert.equal(
    await page.evaluate(() => window.leaflineMovie.events[0]),
    '<invoke name="de_complete" returntype="xml"><arguments/></invoke>',
  );
  const call = (name, value) =>
    page.evaluate(
      ([n, v]) => {
        const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
        const arg =
          v === true
            ? '<true/>'
            : v === false
              ? '<false/>'
              : typeof v === 'number'
                ? `<number>${v}</number>`
                : `<string>${esc(v)}</string>`;
        return window.leaflineMovie.callFunction(
          `<invoke name="as_bookprop" returntype="xml"><arguments><string>${n}</string>${arg}</arguments></invoke>`,
        );
      },
      [name, value],
    );
  const read = (name) => page.evaluate((n) => window.leaflineMovie.getBookProp(n), name);
  const cfg = fs
    .readFileSync(path.join(books.sample, 'files/data/buttoncfg.xml'), 'utf8')
    .replace('name="btn_print" visible="true"', 'name="btn_print" visible="false"');
  /** @type {[string, string | number | boolean, string, string | null][]} */
  const cases = [
    ['hardcover', true, 'hardcover', 'true'],
    ['booktitle', 'Live <title>', 'booktitle', 'Live <title>'],
    [
      'background',
      'gradient(radial,16711680,255)',
      'background',
      'radial-gradient(circle, rgb(255, 0, 0), rgb(0, 0, 255))',
    ],
    ['minimode', 'true###400###300', 'minimode', 'true'],
    ['minimode', 'false###400###300', 'minimode', 'false'],
    ['gotopage', 4, 'pages', '3,4'],
    ['pagethickness', 0.5, 'pagethickness', '0.5'],
    ['dragarea', 'auto', 'dragarea', 'auto'],
    ['refreshpagebg', 4294967295, 'bgcolor', '4294967295'],
    ['addBookmark', '8###Added###255', 'bookmarks', null],
  ];
  for (const [name, value, prop, want] of cases) {
    assert.equal(await call(name, value), '');
    if (want !== null) assert.equal(await read(prop), want, name);
  }
  assert.match(await read('bookmarks'), /"title":"Added"/);
  assert.equal(await page.$eval('.ll-page', (el) => el.classList.contains('--hard')), true);
  await call('refreshbuttonxml', cfg);
  assert.equal(await page.$$eval('[data-id="btn_print"]', (e) => e.length), 0);
  assert.ok(await page.$('[data-id="btn_toc"]'));
  await call(
    'title',
    '<title font="Georgia" size="22" bold="true" italic="false" underline="false" color="16711680" url=""/>',
  );
  assert.equal(await page.$eval('.ll-title', (el) => getComputedStyle(el).color), 'rgb(255, 0, 0)');
  // Requests that are not invoke requests, or name nothing known, answer empty.
  assert.equal(await page.evaluate(() => window.leaflineMovie.callFunction('<nonsense')), '');
  assert.equal(
    await page.evaluate(() =>
      window.leaflineMovie.callFunction('<invoke name="unknown" returntype="xml"><arguments/></invoke>'),
    ),
    '',
  );
  await page.close();
});

test('a preloader on its own only animates and reports complete', async () => {
  const dir = path.join(root, 'preloader');
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(path.join(appDir(), 'preloader/ring.swf'), path.join(dir, 'ring.swf'));
  const page = await browser.newPage();
  await page.goto(`${server.url}sample/js/movie.html?movie=../../preloader/ring.swf`);
  await page.waitForFunction(() => window.leaflineMovie && window.leaflineMovie.events.length === 1);
  assert.ok(await page.$('.ll-preloader .ll-ring'));
  await page.close();
  // A new project's book without pages still loads and reports complete.
  fs.writeFileSync(
    path.join(dir, 'book.xml'),
    '<?xml version="1.0" encoding="UTF-8"?><book version="4.0.0" title="Empty"/>',
  );
  const empty = await browser.newPage();
  await empty.goto(`${server.url}sample/js/movie.html?movie=../../preloader/ring.swf`);
  await empty.waitForFunction(() => window.leaflineMovie && window.leaflineMovie.events.length === 1);
  assert.equal(await empty.$eval('.ll-title', (t) => t.textContent), 'Empty');
  await empty.close();
});

test('paging through 500 pages keeps a bounded number of pictures', async () => {
  // The published sample with its page 3 repeated 500 times.
  const dir = copyBook('sample', 'long');
  const swf = fs.readFileSync(path.join(dir, 'files/pages/en/low/page0003.swf'));
  const pages = [];
  for (let i = 1; i <= 500; i++) {
    fs.writeFileSync(path.join(dir, `files/pages/en/low/p${i}.swf`), swf);
    pages.push(
      `<page><img width="1131" height="1600"><action/><effmenter/><effenter/><effleave/><src lang="en">files/pages/en/low/p${i}.swf</src></img></page>`,
    );
  }
  const xml = fs
    .readFileSync(path.join(dir, 'book.xml'), 'utf8')
    .replace(/<chapter[\s\S]*<\/chapter>/, `<chapter>${pages.join('')}</chapter>`)
    .replace('lang="en,fr"', 'lang="en"');
  fs.writeFileSync(path.join(dir, 'book.xml'), xml);
  const page = await open(httpUrl('long'));
  // Only the leaves near the open spread are made, and a frame touches only the pages it draws.
  const opened = await atRest(page);
  assert.ok(opened.leaves <= 12, `leaves made: ${opened.leaves}`);
  assert.ok(opened.touched <= 2 && opened.shown === 1, JSON.stringify(opened));
  const stats = await page.evaluate(async () => {
    const p = window.leaflinePlayer;
    let maxPics = 0;
    let maxCache = 0;
    for (let i = 1; i < 500; i += 2) {
      p.goToPage(i, false);
      await new Promise((r) => setTimeout(r, 5));
      maxPics = Math.max(maxPics, document.querySelectorAll('img.ll-pic').length);
      maxCache = Math.max(maxCache, p.pictures.size);
    }
    await new Promise((r) => setTimeout(r, 500));
    return {
      maxPics,
      maxCache,
      settled: p.pictures.size,
      leaves: document.querySelectorAll('.ll-page').length,
      now: /** @type {HTMLElement} */ (document.querySelector('.ll-stage')).dataset.pages,
    };
  });
  assert.equal(stats.leaves, 500);
  assert.equal(stats.now, '500');
  assert.ok(stats.maxPics <= 14, `pictures in the page: ${stats.maxPics}`);
  assert.ok(stats.maxCache <= 40, `pictures kept while paging: ${stats.maxCache}`);
  assert.ok(stats.settled <= 18, `pictures kept at the end: ${stats.settled}`);
  // Every page turned past is hidden again.
  const after = await atRest(page);
  assert.ok(after.touched <= 2 && after.shown === 1, JSON.stringify(after));
  await page.close();
});

test('a long book asks for its frame and first pages while its description is still arriving', async () => {
  // The sample with 500 pages, each its own file, opened at page 5.
  const dir = copyBook('sample', 'longstart');
  const swf = fs.readFileSync(path.join(dir, 'files/pages/en/low/page0003.swf'));
  const pages = [];
  for (let i = 1; i <= 500; i++) {
    fs.writeFileSync(path.join(dir, `files/pages/en/low/q${i}.swf`), swf);
    pages.push(
      `<page><img width="1131" height="1600"><action/><effmenter/><effenter/><effleave/><src lang="en">files/pages/en/low/q${i}.swf</src></img></page>`,
    );
  }
  const xml = fs
    .readFileSync(path.join(dir, 'book.xml'), 'utf8')
    .replace(/<chapter[\s\S]*<\/chapter>/, `<chapter>${pages.join('')}</chapter>`)
    .replace('lang="en,fr"', 'lang="en"')
    // No page size of its own: the start page's hints give it.
    .replace(/<book\b[^>]*>/, (tag) => tag.replace(/ page(width|height)="[^"]*"/g, ''));
  fs.writeFileSync(path.join(dir, 'book.xml'), xml);
  // The description's first 16 KB (about 80 pages) arrive; the rest only once the open
  // spread's pictures and the frame's layout and interface texts have been asked for.
  let heldUntilAsked = null;
  server.holdBack = (rel) =>
    rel === '/longstart/book.xml'
      ? {
          bytes: 16384,
          until: whenAsked(server, ['/q4.swf', '/q5.swf', '/layout.xml', '/navigationbar.xml']).then((ok) => {
            heldUntilAsked = ok;
          }),
        }
      : null;
  const from = server.stats.requests.length;
  let page;
  try {
    page = await open(httpUrl('longstart', 'index.html#page=5'));
  } finally {
    server.holdBack = null;
  }
  const asked = server.stats.requests.slice(from);
  assert.equal(heldUntilAsked, true, JSON.stringify(asked));
  assert.equal(await shown(page), '4,5');
  const size = await page.$$eval(
    '.ll-page',
    (all) =>
      all
        .map((p) => p.getBoundingClientRect())
        .filter((r) => r.width > 0)
        .map((r) => [r.width, r.height])[0],
  );
  assert.ok(size[1] > 100 && Math.abs(size[0] / size[1] - 1131 / 1600) < 0.02, `page size ${size}`);
  // The pictures once each.
  for (const file of ['/q4.swf', '/q5.swf']) assert.equal(asked.filter((r) => r.endsWith(file)).length, 1, file);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a standalone SWF plays the book carried in its tail', async () => {
  // The runtime beside the published SWF, as the projector unpacks it.
  const dir = books.standalone;
  fs.cpSync(path.join(books.sample, 'js'), path.join(dir, 'js'), { recursive: true });
  const page = await open(`${server.url}standalone/js/movie.html?movie=../standalone.swf`);
  assert.equal(await shown(page), '1');
  await press(page, 'btn_next');
  await waitPages(page, '2,3');
  await press(page, 'btn_toc');
  await page.waitForSelector('.ll-toc .ll-entry:has-text("The Lighthouse")');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an opened book keeps its covers from turning', async () => {
  const page = await open(httpUrl('opened'));
  assert.equal(await shown(page), '2,3');
  await press(page, 'btn_first');
  await page.waitForTimeout(400);
  await waitPages(page, '2,3');
  await press(page, 'btn_last');
  await waitPages(page, '10,11');
  await page.close();
});

test('SWF files are drawn: shapes on a canvas, a page bitmap as it is', async () => {
  const page = await open(httpUrl('sample'));
  const art = await makeMovie(path.join(root, 'art.swf'), 100, 50, { rects: ['0,0,50,50,336699'], compress: true });
  const pageFile = fs.readFileSync(path.join(books.sample, 'files/pages/en/low/page0002.swf'));
  const result = await page.evaluate(
    async ([a, b]) => {
      const bytes = (s) => Uint8Array.from(atob(s), (c) => c.charCodeAt(0));
      const shape = await window.Leafline.renderSwf(bytes(a));
      const px = (x, y) => [...shape.canvas.getContext('2d').getImageData(x, y, 1, 1).data];
      const pic = await window.Leafline.renderSwf(bytes(b));
      return {
        size: [shape.width, shape.height],
        inside: px(20, 20),
        outside: px(80, 40),
        pic: [pic.blob && pic.blob.type, pic.width],
      };
    },
    [art.toString('base64'), pageFile.toString('base64')],
  );
  assert.deepEqual(result.size, [100, 50]);
  assert.deepEqual(result.inside, [0x33, 0x66, 0x99, 255]);
  assert.deepEqual(result.outside, [0, 0, 0, 0]);
  assert.deepEqual(result.pic, ['image/jpeg', jpegWidth(pageFile)]);
  await page.close();
});

/**
 * The width of the first JPEG picture in a file (its frame header), found without a decoder.
 * @param {Buffer} bytes
 */
function jpegWidth(bytes) {
  for (let i = bytes.indexOf(Buffer.from([0xff, 0xd8])); i >= 0 && i + 9 < bytes.length; i++) {
    if (bytes[i] === 0xff && bytes[i + 1] >= 0xc0 && bytes[i + 1] <= 0xc2) return bytes.readUInt16BE(i + 7);
  }
  return -1;
}
