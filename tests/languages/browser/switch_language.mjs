// Opens a published book in Debian's Chromium (from a local server), switches its interface
// language with the language button and reports what changed: the next-page button's name
// and the edition whose page files were fetched for the shown pages. Does so for the book
// player (index.html) and, when present, the HTML5 reader (mobile/index.html).
//   node switch_language.mjs <publication folder> <language code>
// Prints one line per book view: "<view>: <code> next=<name> pages=<edition>"; exit code 0
// when every view switched.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, '../../../web');
const { launchChromium } = await import(pathToFileURL(path.join(web, 'tools/make-fixture.mjs')).href);
const { serve } = await import(pathToFileURL(path.join(web, 'test/support/server.mjs')).href);

const folder = path.resolve(process.argv[2] || '.');
const code = process.argv[3] || 'en';
const failures = [];
const server = await serve(folder);
const browser = await launchChromium();

// The editions of the page files fetched since mark, last one first: the player's
// files/pages/<code>/, the reader's editions/<code>/content/ ("first" for its first
// language's content/).
const editionsSince = (page, mark) =>
  page.evaluate((m) => {
    const found = [];
    for (const e of performance.getEntriesByType('resource').slice(m)) {
      const hit =
        /\/files\/pages\/([^/]+)\//.exec(e.name) ||
        /\/mobile\/editions\/([^/]+)\/content\//.exec(e.name) ||
        /\/mobile\/content\/(?:pages|medium)\/()/.exec(e.name);
      if (hit) found.unshift(hit[1] || 'first');
    }
    return found;
  }, mark);

async function check(view, url, stage, languageButton, nextButton) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(url);
    await page.waitForSelector(`${stage}[data-ready="1"]`, { timeout: 30000 });
    const mark = await page.evaluate(() => performance.getEntriesByType('resource').length);
    await page.click(`[data-id="${languageButton}"]`);
    await page.click(`[data-lang="${code}"]`);
    await page.waitForFunction(([s, c]) => document.querySelector(s)?.getAttribute('data-lang') === c, [stage, code], {
      timeout: 20000,
    });
    await page.waitForFunction(([s]) => document.querySelector(s)?.getAttribute('data-ready') === '1', [stage]);
    await page.waitForTimeout(300);
    const next = await page.$eval(`[data-id="${nextButton}"]`, (b) => b.getAttribute('aria-label'));
    const editions = await editionsSince(page, mark);
    if (errors.length) failures.push(`${view}: script errors: ${errors.join('; ')}`);
    console.log(`${view}: ${code} next=${next} pages=${editions[0] || 'none'}`);
  } catch (e) {
    failures.push(`${view}: ${e.message.split('\n')[0]}`);
  } finally {
    await page.close();
  }
}

try {
  await check('player', `${server.url}index.html`, '.ll-stage', 'btn_lang', 'btn_next');
  if (fs.existsSync(path.join(folder, 'mobile/index.html')))
    await check('reader', `${server.url}mobile/index.html`, '.lr-stage', 'lang', 'next');
} finally {
  await browser.close();
  await server.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
