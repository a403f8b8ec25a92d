// Opens a published book in Debian's Chromium, from a local server and straight from disk:
// the HTML edition (index.html) and, when present, the HTML5 edition (mobile/index.html).
// Each must show its first page, accept its check values and turn a page.
//   node open_publication.mjs <publication folder>
// Exit code 0 when everything opened and turned; the reasons otherwise.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, '../../../web');
const { launchChromium } = await import(pathToFileURL(path.join(web, 'tools/make-fixture.mjs')).href);
const { serve } = await import(pathToFileURL(path.join(web, 'test/support/server.mjs')).href);

const folder = path.resolve(process.argv[2] || '.');
const failures = [];
const server = await serve(folder);
const browser = await launchChromium();

async function check(label, url, stage, nextButton, notice) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(url);
    await page.waitForSelector(`${stage}[data-ready="1"]`, { timeout: 30000 });
    const before = await page.$eval(stage, (s) => s.dataset.pages);
    await page.click(`[data-id="${nextButton}"]`);
    await page.waitForFunction(([sel, b]) => document.querySelector(sel).dataset.pages !== b, [stage, before], { timeout: 20000 });
    const after = await page.$eval(stage, (s) => s.dataset.pages);
    const warned = await page.$(`${notice}:not([hidden])`);
    if (warned) failures.push(`${label}: ${await warned.textContent()}`);
    if (errors.length) failures.push(`${label}: script errors: ${errors.join('; ')}`);
    console.log(`${label}: pages ${before} -> ${after}`);
  } catch (e) {
    failures.push(`${label}: ${e.message.split('\n')[0]}`);
  } finally {
    await page.close();
  }
}

try {
  await check('html from server', `${server.url}index.html`, '.ll-stage', 'btn_next', '.ll-notice');
  await check('html from disk', pathToFileURL(path.join(folder, 'index.html')).href, '.ll-stage', 'btn_next', '.ll-notice');
  if (fs.existsSync(path.join(folder, 'mobile/index.html'))) {
    await check('html5 from server', `${server.url}mobile/index.html`, '.lr-stage', 'next', '.lr-notice');
    await check('html5 from disk', pathToFileURL(path.join(folder, 'mobile/index.html')).href, '.lr-stage', 'next', '.lr-notice');
  }
} finally {
  await browser.close();
  await server.close();
}
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
