// Opens a published book in Debian's Chromium from a local server, clicks the elements of one
// page by their names and prints, as JSON, what each click did: the page turned to, the
// address opened in a new tab, the mail address handed over, the pop-up's title and text,
// whether the video and the music play, and the photos of the gallery window.
//   node published_actions.mjs <publication folder> <page number>
// Addresses outside the local server are answered by the script itself.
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
const seen = { errors: [] };
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.context().route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>outside</title>' }),
  );
  // Mail addresses go to the mail program, which the test machine has not: recorded instead.
  await page.addInitScript(() => {
    const w = /** @type {any} */ (window);
    const open = w.open.bind(w);
    w.__mail = [];
    w.open = (/** @type {string} */ url, /** @type {string[]} */ ...rest) => {
      if (String(url).startsWith('mailto:')) {
        w.__mail.push([url, ...rest]);
        return null;
      }
      return open(url, ...rest);
    };
  });
  await page.goto(`${server.url}index.html`);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 60000 });
  await page.evaluate((n) => /** @type {any} */ (window).leaflinePlayer.goToPage(n - 1, false), pageNumber);
  const leaf = `.ll-leaf[data-page="${pageNumber}"]`;
  await page.waitForSelector(`${leaf} .lle-layer .lle-el[aria-label="goto"]`, { timeout: 20000 });
  const click = (name) => page.click(`${leaf} .lle-el[aria-label="${name}"]`);
  const closeWindow = () => page.click('.lle-window-close');

  const [tab] = await Promise.all([page.context().waitForEvent('page', { timeout: 10000 }), click('link')]);
  await tab.waitForLoadState();
  seen.tab = tab.url();
  await tab.close();

  await click('email');
  seen.mail = await page.evaluate(() => /** @type {any} */ (window).__mail);

  await click('popup');
  seen.popupTitle = await page.$eval('.lle-window-title', (t) => t.textContent);
  seen.popupText = await page.$eval('.lle-window-text', (t) => t.textContent);
  await closeWindow();

  const playing = (selector) =>
    page
      .waitForFunction(
        (s) => {
          const m = /** @type {HTMLMediaElement | null} */ (document.querySelector(s));
          return !!m && !m.paused && m.currentTime > 0;
        },
        selector,
        { timeout: 15000 },
      )
      .then(() => true)
      .catch(() => false);
  await click('video');
  seen.video = await playing('.lle-window video');
  await closeWindow();
  await click('music');
  seen.music = await playing('.lle-window audio');
  seen.tracks = await page.$$eval('.lle-window .lle-track', (t) => t.length);
  await closeWindow();

  await click('gallery');
  await page.waitForSelector('.lle-window .lle-gal', { timeout: 15000 });
  seen.photos = await page.$eval('.lle-window .lle-gal', (g) => Number(/** @type {HTMLElement} */ (g).dataset.photos));
  seen.photoShown = await page
    .waitForFunction(() => {
      const img = /** @type {HTMLImageElement | null} */ (document.querySelector('.lle-window .lle-gal-photo'));
      return !!img && img.complete && img.naturalWidth > 0;
    })
    .then(() => true)
    .catch(() => false);
  await closeWindow();

  const before = await page.$eval('.ll-stage', (s) => /** @type {HTMLElement} */ (s).dataset.pages);
  await click('goto');
  await page
    .waitForFunction((b) => /** @type {HTMLElement} */ (document.querySelector('.ll-stage')).dataset.pages !== b, before, {
      timeout: 10000,
    })
    .catch(() => {});
  seen.pages = await page.$eval('.ll-stage', (s) => /** @type {HTMLElement} */ (s).dataset.pages);
} catch (e) {
  seen.errors.push(String(e.message).split('\n')[0]);
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify(seen));
