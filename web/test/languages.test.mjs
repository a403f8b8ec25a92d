// @ts-check
// A book in an English and a German edition (two PDFs the test writes, one edition's pages
// each) with Arabic as a third interface language, published by leafline-cli with its HTML5
// edition: both the player and the reader open in the language the address asks for, and
// the reader's language button switches the texts, the flags' list, the direction of the
// script and the edition's own pages, from a server and from disk.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { tempDir } from './support/env.mjs';
import { editProject, importProject, publish, replaceIn } from './support/publish.mjs';
import { projectXml } from './support/sample.mjs';
import { writeTextPdf } from './support/textpdf.mjs';

let browser;
let server;
let book;

before(async () => {
  const root = tempDir('languages');
  const en = writeTextPdf(path.join(root, 'en.pdf'), [['English page one'], ['English page two']]);
  const de = writeTextPdf(path.join(root, 'de.pdf'), [['Deutsche Seite eins'], ['Deutsche Seite zwei']]);
  const imported = await importProject([en, de], path.join(root, 'imported.ll'));
  // The German PDF's pages become the German edition of the English ones.
  const project = editProject(imported, path.join(root, 'two.ll'), (folder) => {
    const file = projectXml(folder);
    const text = fs.readFileSync(file, 'utf8');
    const pages = [...text.matchAll(/<page\b[\s\S]*?<\/page>/g)].map((m) => m[0]);
    assert.equal(pages.length, 4);
    const sources = (page) =>
      (page.match(/<src [^>]*>[^<]*<\/src>/g) || []).join('').replace(/lang="en"/g, 'lang="de"');
    let changed = text.replace(pages[2], '').replace(pages[3], '');
    for (const k of [0, 1])
      changed = changed.replace(pages[k], pages[k].replace('</img>', sources(pages[k + 2]) + '</img>'));
    fs.writeFileSync(file, changed);
    replaceIn(file, /BookLangs="[^"]*"/, 'BookLangs="en,de,ar"');
    replaceIn(file, /\sLangs="[^"]*"/, ' Langs="en,de"');
  });
  book = await publish([project], path.join(root, 'book'), { mobile: true });
  server = await serve(root);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// language, the next-page button's name, the first page's text, the direction of the bars
const LANGUAGES = [
  ['en', 'Next page', 'English page one', 'ltr'],
  ['de', 'Nächste Seite', 'Deutsche Seite eins', 'ltr'],
  ['ar', 'الصفحة التالية', 'English page one', 'rtl'],
];

/**
 * @param {string} url
 * @param {string} stage
 */
async function open(url, stage) {
  const page = await browser.newPage({ viewport: { width: 1100, height: 760 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector(`${stage}[data-ready="1"]`, { timeout: 30000 });
  return page;
}

/**
 * What the view shows: its language, direction, next button's name and first page's text.
 * @param {import('playwright-core').Page} page
 * @param {string} stage
 * @param {string} next the next-page button's data-id
 * @param {string} firstPage the first page's element
 * @param {string} want the first page's text awaited
 */
async function shown(page, stage, next, firstPage, want) {
  await page.waitForFunction(
    ([sel, text]) => (document.querySelector(sel)?.textContent || '').replace(/\s+/g, ' ').includes(text),
    [`${firstPage} .ll-text-layer`, want],
    { timeout: 20000 },
  );
  return page.evaluate(
    ([s, n, f]) => {
      const el = /** @type {HTMLElement} */ (document.querySelector(s));
      return [
        el.dataset.lang,
        document.querySelector(`[data-id="${n}"]`)?.getAttribute('aria-label'),
        (document.querySelector(`${f} .ll-text-layer`)?.textContent || '').replace(/\s+/g, ' ').trim(),
        getComputedStyle(/** @type {Element} */ (el.querySelector('.ll-bar, .lr-bar'))).direction,
      ];
    },
    [stage, next, firstPage],
  );
}

test('player and reader open in the language the address asks for, with its edition', async () => {
  const views = [
    ['index.html', '.ll-stage', 'btn_next', '.ll-leaf[data-page="1"]'],
    ['mobile/index.html', '.lr-stage', 'next', '.lr-leaf[data-page="1"]'],
  ];
  for (const [file, stage, next, first] of views) {
    for (const [code, label, text, dir] of LANGUAGES) {
      const page = await open(`${server.url}book/${file}?lang=${code}`, stage);
      assert.deepEqual(await shown(page, stage, next, first, text), [code, label, text, dir], `${file} ${code}`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  }
});

test('the reader switches language with its flags, from a server and from disk', async () => {
  const urls = [`${server.url}book/mobile/index.html`, pathToFileURL(path.join(book, 'mobile/index.html')).href];
  for (const url of urls) {
    const page = await open(url, '.lr-stage');
    for (const [code, label, text, dir] of [...LANGUAGES.slice(1), LANGUAGES[0]]) {
      await page.click('[data-id="lang"]');
      await page.waitForSelector('.lr-langs [data-lang]');
      const flags = await page.$$eval('.lr-langs img', (imgs) =>
        imgs.map((i) => /** @type {HTMLImageElement} */ (i).src.split('/').slice(-2).join('/')),
      );
      assert.deepEqual(flags, ['flags/en.png', 'flags/de.png', 'flags/ar.png'], url);
      // The flags are pictures that load.
      await page.waitForFunction(() =>
        [...document.querySelectorAll('.lr-langs img')].every(
          (i) => /** @type {HTMLImageElement} */ (i).naturalWidth > 0,
        ),
      );
      await page.click(`.lr-langs [data-lang="${code}"]`);
      await page.waitForFunction((c) => document.querySelector('.lr-stage')?.getAttribute('data-lang') === c, code);
      const what = await shown(page, '.lr-stage', 'next', '.lr-leaf[data-page="1"]', text);
      assert.deepEqual(what, [code, label, text, dir], `${url} ${code}`);
    }
    assert.deepEqual(page.errors, [], url);
    await page.close();
  }
});
