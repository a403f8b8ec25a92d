// @ts-check
// What the tests, the benchmark and the tools share to make their material: Debian's
// Chromium, started the same way everywhere, and numbered page pictures drawn in it (the
// benchmark publishes books of them with leafline-cli).
//   node tools/make-fixture.mjs FOLDER [COUNT]   writes COUNT pictures (10 by default)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS, headless: true });
}

/**
 * @typedef {object} PictureOptions
 * @property {number} [width] pixels
 * @property {number} [height] pixels
 * @property {string} [title] written in the header of every picture
 * @property {import('playwright-core').Browser | null} [browser] one to draw in (else one is started)
 */

/**
 * Writes count JPEG page pictures page0001.jpg … into dir, each with its number, a coloured
 * header and a word; gives their paths in page order.
 * @param {string} dir
 * @param {number} count
 * @param {PictureOptions} [options]
 */
export async function writePictures(
  dir,
  count,
  { width = 700, height = 990, title = 'Leafline', browser = null } = {},
) {
  fs.mkdirSync(dir, { recursive: true });
  const own = browser || (await launchChromium());
  const page = await own.newPage();
  const files = [];
  const batch = 40;
  for (let first = 0; first < count; first += batch) {
    const numbers = Array.from({ length: Math.min(batch, count - first) }, (_, i) => first + i);
    const pictures = await page.evaluate(
      ([list, w, h, header]) =>
        list.map((n) => {
          const c = document.createElement('canvas');
          c.width = w;
          c.height = h;
          const g = c.getContext('2d');
          const k = w / 300;
          g.fillStyle = `hsl(${(n * 37) % 360}, 45%, 92%)`;
          g.fillRect(0, 0, w, h);
          g.fillStyle = `hsl(${(n * 37) % 360}, 50%, 45%)`;
          g.fillRect(0, 0, w, 46 * k);
          g.fillStyle = '#fff';
          g.font = `bold ${18 * k}px sans-serif`;
          g.fillText(header, 12 * k, 30 * k);
          g.fillStyle = '#222';
          g.font = `bold ${120 * k}px sans-serif`;
          g.textAlign = 'center';
          g.fillText(String(n + 1), w / 2, h * 0.55);
          return c.toDataURL('image/jpeg', 0.7).split(',')[1];
        }),
      /** @type {[number[], number, number, string]} */ ([numbers, width, height, title]),
    );
    numbers.forEach((n, i) => {
      const file = path.join(dir, `page${String(n + 1).padStart(4, '0')}.jpg`);
      fs.writeFileSync(file, Buffer.from(pictures[i], 'base64'));
      files.push(file);
    });
  }
  await page.close();
  if (!browser) await own.close();
  return files;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const dir = path.resolve(process.argv[2] || 'pictures');
  const files = await writePictures(dir, Number(process.argv[3] || 10));
  console.log(`${files.length} pictures written to`, dir);
}
