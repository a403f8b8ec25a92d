// Opens a published book in Debian's Chromium from a local server, turns to one page and
// prints, as JSON, where the reader sees that page and each of its elements: the page's box
// and, for every element drawn, its index in the page, its kind and its box, in pixels of the
// window.
//   node published_elements.mjs <publication folder> <page number>
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, '../../../web');
const { launchChromium } = await import(pathToFileURL(path.join(web, 'tools/make-fixture.mjs')).href);
const { serve } = await import(pathToFileURL(path.join(web, 'test/support/server.mjs')).href);

const folder = path.resolve(process.argv[2] || '.');
const pageNumber = Number(process.argv[3] || 1);
const server = await serve(folder);
const browser = await launchChromium();
const seen = { errors: [], elements: [] };
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.goto(`${server.url}index.html`);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 60000 });
  await page.evaluate((n) => /** @type {any} */ (window).leaflinePlayer.goToPage(n - 1, false), pageNumber);
  const leaf = `.ll-leaf[data-page="${pageNumber}"]`;
  await page.waitForSelector(`${leaf} .lle-layer`, { timeout: 30000 });
  // Nothing moves any more: the turn and the elements' entrances are over.
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'), null, {
    timeout: 30000,
  });
  seen.page = await page.$eval(leaf, (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  seen.elements = await page.$$eval(`${leaf} .lle-layer .lle-el`, (els) =>
    els.map((el) => {
      const r = el.getBoundingClientRect();
      const e = /** @type {HTMLElement} */ (el);
      return {
        index: Number(e.dataset.index),
        kind: e.dataset.kind,
        box: { left: r.left, top: r.top, width: r.width, height: r.height },
      };
    }),
  );
} catch (e) {
  seen.errors.push(String(e.message).split('\n')[0]);
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify(seen));
