// Opens a published book in Debian's Chromium from a local server and prints, as JSON, what
// a reader sees: the title, the magazine background, the toolbar buttons, and whether turning
// towards the password's start page asks for the password and whether the given one opens it.
//   node published_look.mjs <publication folder> <password>
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, '../../../web');
const { launchChromium } = await import(pathToFileURL(path.join(web, 'tools/make-fixture.mjs')).href);
const { serve } = await import(pathToFileURL(path.join(web, 'test/support/server.mjs')).href);

const folder = path.resolve(process.argv[2] || '.');
const password = process.argv[3] || '';
const server = await serve(folder);
const browser = await launchChromium();
const seen = { errors: [] };
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.goto(`${server.url}index.html`);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 60000 });
  const prop = (name) => page.evaluate((n) => window.leaflineMovie.getBookProp(n), name);
  seen.title = await page.$eval('.ll-title', (el) => el.textContent);
  seen.background = await prop('background');
  seen.buttons = await page.$$eval('[data-id]', (els) =>
    els.filter((el) => el.getClientRects().length > 0).map((el) => el.getAttribute('data-id')),
  );
  // Turning on until the book asks (or its end).
  seen.asked = false;
  for (let turn = 0; turn < 8 && !seen.asked; ++turn) {
    const before = await page.$eval('.ll-stage', (s) => s.dataset.pages);
    await page.click('[data-id="btn_next"]');
    await page
      .waitForFunction(
        (b) => document.querySelector('.ll-password') || document.querySelector('.ll-stage').dataset.pages !== b,
        before,
        { timeout: 10000 },
      )
      .catch(() => {});
    seen.asked = (await page.$('.ll-password')) !== null;
  }
  seen.opened = false;
  if (seen.asked) {
    await page.fill('.ll-password-input', password);
    await page.press('.ll-password-input', 'Enter');
    seen.opened = await page
      .waitForSelector('.ll-password', { state: 'detached', timeout: 10000 })
      .then(() => true)
      .catch(() => false);
  }
  seen.pages = await page.$eval('.ll-stage', (s) => s.dataset.pages);
} catch (e) {
  seen.errors.push(String(e.message).split('\n')[0]);
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify(seen));
