// @ts-check
// Screenshots of the element book of the browser tests (test/support/elements.mjs),
// published by leafline-cli with its HTML5 edition: docs/elements_kinds.png (every element
// kind, the page of actions and hover effects beside it), docs/elements_broken.png (broken
// elements, a thousand elements), docs/elements_reader.png (the HTML5 reader),
// docs/elements_popup.png (a pop-up window), docs/elements_landscape.png (a landscape page
// across the open spread with a shape on each half). Needs a build (LEAFLINE_BINDIR).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './make-fixture.mjs';
import { serve } from '../test/support/server.mjs';
import { tempDir } from '../test/support/env.mjs';
import { publish } from '../test/support/publish.mjs';
import { elementsProject } from '../test/support/elements.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const docs = path.join(here, '../docs');
const root = tempDir('element-screenshots');
await publish([await elementsProject(root)], path.join(root, 'book'), { mobile: true });
const server = await serve(root);
const browser = await launchChromium();
fs.mkdirSync(docs, { recursive: true });

/**
 * @param {string} file
 * @param {string} url
 * @param {string} stage
 * @param {(page: import('playwright-core').Page) => Promise<void>} [before]
 */
async function shot(file, url, stage, before) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(url);
  await page.waitForSelector(`${stage}[data-ready="1"]`);
  if (before) await before(page);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(docs, file) });
  await page.close();
  console.log('screenshot', file);
}

const player = `${server.url}book/index.html`;
await shot('elements_kinds.png', player + '#page=2', '.ll-stage');
await shot('elements_broken.png', player + '#page=4', '.ll-stage');
await shot('elements_landscape.png', player + '#page=6', '.ll-stage');
await shot('elements_popup.png', player + '#page=3', '.ll-stage', async (page) => {
  await page.waitForSelector('.lle-el[aria-label="popup"]');
  await page.click('.lle-el[aria-label="popup"]');
});
await shot('elements_reader.png', `${server.url}book/mobile/index.html`, '.lr-stage', async (page) => {
  await page.evaluate(() => /** @type {any} */ (window).leaflineReader.goTo(2));
  await page.waitForSelector('.lr-leaf[data-page="2"] .lle-layer');
});
await browser.close();
await server.close();
