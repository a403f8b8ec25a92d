// @ts-check
// Pictures of the background gallery (templates/data/backgrounds/<category>/):
// N.jpg, N_thumb.jpg and N.ini with the fill style, drawn in Chromium.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './make-fixture.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../appdata/data/templates/data/backgrounds');
const SETS = {
  plain: [
    ['dawn', 'Stretch', ['#fbd3a5', '#f58e6b']],
    ['sea', 'Stretch', ['#7fd4f2', '#1b5f8c']],
  ],
  pattern: [
    ['dots', 'Tile', ['#f4f1ea', '#d8cfbd']],
    ['stripes', 'Tile', ['#e9eef4', '#c9d6e4']],
  ],
};
const browser = await launchChromium();
const page = await browser.newPage();
for (const [cat, list] of Object.entries(SETS)) {
  fs.mkdirSync(path.join(root, cat), { recursive: true });
  for (const [name, fill, colors] of list) {
    const [big, thumb] = await page.evaluate(
      ([kind, c]) => {
        const draw = (w, h) => {
          const cv = document.createElement('canvas');
          cv.width = w;
          cv.height = h;
          const g = cv.getContext('2d');
          if (kind === 'Stretch') {
            const gr = g.createLinearGradient(0, 0, 0, h);
            gr.addColorStop(0, c[0]);
            gr.addColorStop(1, c[1]);
            g.fillStyle = gr;
            g.fillRect(0, 0, w, h);
          } else {
            g.fillStyle = c[0];
            g.fillRect(0, 0, w, h);
            g.fillStyle = c[1];
            const step = Math.max(8, Math.round(w / 12));
            for (let y = 0; y < h; y += step) for (let x = 0; x < w; x += step) g.fillRect(x, y, step / 2, step / 2);
          }
          return cv.toDataURL('image/jpeg', 0.85).split(',')[1];
        };
        return [draw(kind === 'Tile' ? 128 : 800, kind === 'Tile' ? 128 : 600), draw(96, 72)];
      },
      [fill, colors],
    );
    fs.writeFileSync(path.join(root, cat, name + '.jpg'), Buffer.from(big, 'base64'));
    fs.writeFileSync(path.join(root, cat, name + '_thumb.jpg'), Buffer.from(thumb, 'base64'));
    fs.writeFileSync(path.join(root, cat, name + '.ini'), `[info]\nfilltype=${fill}\n`);
  }
}
await browser.close();
console.log('backgrounds written to', root);
