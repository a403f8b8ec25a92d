// @ts-check
// Screenshots of the four templates on the bundled sample document, published by
// leafline-cli with each template: docs/<category>_<name>.png for readers of the
// repository and the template gallery's thumbnails
// appdata/data/templates/style/<category>/<name>.jpg. Needs a build (LEAFLINE_BINDIR).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './make-fixture.mjs';
import { TEMPLATES } from './make-templates.mjs';
import { serve } from '../test/support/server.mjs';
import { tempDir } from '../test/support/env.mjs';
import { publish, SAMPLE_PDF } from '../test/support/publish.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const docs = path.join(here, '../docs');
const style = path.join(here, '../../appdata/data/templates/style');
const root = tempDir('screenshots');
for (const t of TEMPLATES) {
  await publish([SAMPLE_PDF], path.join(root, `${t.category}_${t.name}`), { template: `${t.category}/${t.name}` });
}
const server = await serve(root);
const browser = await launchChromium();
fs.mkdirSync(docs, { recursive: true });
for (const t of TEMPLATES) {
  const id = `${t.category}_${t.name}`;
  const page = await browser.newPage({ viewport: { width: 1200, height: 760 } });
  await page.goto(`${server.url}${id}/index.html#page=2`);
  await page.waitForSelector('.ll-stage[data-ready="1"]');
  await page.waitForTimeout(800);
  const png = await page.screenshot({ path: path.join(docs, id + '.png') });
  const jpg = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 180;
    c.height = 114;
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(img, 0, 0, c.width, c.height);
    return c.toDataURL('image/jpeg', 0.85).split(',')[1];
  }, png.toString('base64'));
  fs.mkdirSync(path.join(style, t.category), { recursive: true });
  fs.writeFileSync(path.join(style, t.category, t.name + '.jpg'), Buffer.from(jpg, 'base64'));
  await page.close();
  console.log('screenshot', id);
}
await browser.close();
await server.close();
