// @ts-check
// Browser test of element styles: a book published by leafline-cli with a bubble, a shape, an
// image mask and a gallery player taken from the installation folder's style galleries (the
// vector SWFs the build draws) shows each element with its style's art; a bubble whose style
// file is broken keeps the plain look and says so. Both editions, from a server.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { appDir, tempDir } from './support/env.mjs';
import { SAMPLE_PDF, editProject, importProject, publish } from './support/publish.mjs';
import { projectXml, xmlText } from './support/sample.mjs';

let browser;
let server;
let book = '';

/** The project's folder of element files (references are relative to the project). */
const MEDIA = 'files/media/';
/** The styles the test uses, from the installation folder, by their project references. */
const STYLES = {
  bubble: 'Bubbles/Classic/Round.swf',
  shape: 'shape/Symbols/Star.swf',
  mask: 'image/Mask/Circle.swf',
  gallery: 'gal/Standard/Ocean.swf',
};
const style = (key) => MEDIA + path.basename(STYLES[key]);
const media = (name) => MEDIA + name;
const TAIL = '<action actionid="0"/><effmenter/><effenter/><effleave/>';

/**
 * @param {string} tag
 * @param {Record<string, string | number | boolean>} attrs
 * @param {string} [inner]
 */
function el(tag, attrs, inner = '') {
  const a = Object.entries(attrs)
    .map(([k, v]) => ` ${k}="${xmlText(String(v))}"`)
    .join('');
  return `<${tag}${a}>${inner}</${tag}>`;
}

const TEXT = { color: 0, size: 14, font: 'DejaVu Sans', bold: false, italic: false, underline: false, align: 'left' };

function styledElements() {
  return [
    el(
      'butxt',
      { caption: 'bubble', left: 60, top: 60, width: 400, height: 260, ...TEXT, content: 'Hi' },
      TAIL,
    ).replace('<butxt ', `<butxt src="${style('bubble')}" bubblecolor="16711680" `),
    el(
      'butxt',
      { caption: 'broken', left: 600, top: 60, width: 400, height: 260, ...TEXT, content: 'Hi' },
      TAIL,
    ).replace('<butxt ', `<butxt src="${media('broken.swf')}" bubblecolor="65280" `),
    el(
      'area',
      {
        caption: 'shape',
        left: 60,
        top: 420,
        width: 300,
        height: 300,
        color: 0x0000ff,
        bordercolor: 0x000000,
        borderside: 5,
        borderalpha: 1,
        src: style('shape'),
      },
      TAIL,
    ),
    el(
      'img',
      {
        caption: 'masked',
        left: 600,
        top: 420,
        width: 300,
        height: 300,
        filetype: 0,
        mask: style('mask'),
      },
      `${TAIL}<src>${media('red.png')}</src>`,
    ),
    el('gal', {
      caption: 'gallery',
      left: 60,
      top: 900,
      width: 400,
      height: 300,
      src: style('gallery'),
      xml: media('gallery.xml'),
    }),
  ];
}

before(async () => {
  const root = tempDir('styles');
  const files = path.join(root, 'media');
  fs.mkdirSync(files, { recursive: true });
  execFileSync('ffmpeg', [
    ...['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=red:s=160x120', '-frames:v', '1'],
    path.join(files, 'red.png'),
  ]);
  // A file that starts like a SWF movie and then holds nothing readable.
  fs.writeFileSync(path.join(files, 'broken.swf'), Buffer.from('FWS\x09\xff\xff\xff\x7fnot a movie at all'));
  fs.writeFileSync(
    path.join(files, 'gallery.xml'),
    `<?xml version="1.0" encoding="UTF-8"?>\n<gallery version="4.0.0"><photo filename="${media('red.png')}" title="red"/></gallery>\n`,
  );
  // The styles as the build made them.
  for (const rel of Object.values(STYLES))
    fs.copyFileSync(path.join(appDir(), 'elements', rel), path.join(files, path.basename(rel)));
  const imported = await importProject([SAMPLE_PDF], path.join(root, 'imported.ll'));
  const project = editProject(imported, path.join(root, 'styles.ll'), (folder) => {
    fs.cpSync(files, path.join(folder, MEDIA), { recursive: true });
    const file = projectXml(folder);
    const text = fs.readFileSync(file, 'utf8');
    let at = -1;
    for (let k = 0; k < 2; k++) at = text.indexOf('<page ', at + 1);
    const end = text.indexOf('</page>', at);
    fs.writeFileSync(file, text.slice(0, end) + styledElements().join('') + text.slice(end));
  });
  book = await publish([project], path.join(root, 'book'), { mobile: true });
  server = await serve(root);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const EDITIONS = [
  { name: 'player', url: () => `${server.url}book/index.html`, stage: '.ll-stage', leaf: '.ll-leaf[data-page="2"]' },
  {
    name: 'reader',
    url: () => `${server.url}book/mobile/index.html`,
    stage: '.lr-stage',
    leaf: '.lr-leaf[data-page="2"]',
  },
];

/**
 * The colour on screen at a point given as fractions of an element's box.
 * @param {import('playwright-core').Page} page
 * @param {string} selector
 * @param {number} fx
 * @param {number} fy
 */
async function colourAt(page, selector, fx, fy) {
  const r = await page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  const png = await page.screenshot({
    clip: { x: Math.round(r.x + r.w * fx), y: Math.round(r.y + r.h * fy), width: 1, height: 1 },
  });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = c.height = 1;
    const g = /** @type {CanvasRenderingContext2D} */ (c.getContext('2d'));
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png.toString('base64'));
}

const near = (got, want, tol = 40) => got.every((v, i) => Math.abs(v - want[i]) <= tol);

test('the publisher copies every style file into the book', () => {
  const xml = fs.readFileSync(path.join(book, 'book.xml'), 'utf8');
  const copied = fs.readdirSync(path.join(book, 'files/elements')).filter((n) => n.endsWith('.swf'));
  // The bubble, the broken bubble, the shape, the mask and the gallery player.
  assert.equal(copied.length, 5, copied.join());
  for (const name of copied) assert.ok(xml.includes(`files/elements/${name}`), name);
});

for (const ed of EDITIONS) {
  test(`styled elements are drawn with their style's art (${ed.name})`, async () => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(ed.url());
    await page.waitForSelector(`${ed.stage}[data-ready="1"]`, { timeout: 20000 });
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      if (w.leaflineReader) w.leaflineReader.goTo(2);
      else w.leaflinePlayer.goToPage(1, false);
    });
    const bubble = `${ed.leaf} .lle-butxt[data-style]`;
    const broken = `${ed.leaf} .lle-butxt[data-style-missing]`;
    const shape = `${ed.leaf} .lle-area[data-style]`;
    const gallery = `${ed.leaf} .lle-gal[data-style]`;
    const masked = `${ed.leaf} .lle-image.lle-masked`;
    for (const s of [bubble, broken, shape, gallery, masked]) await page.waitForSelector(s, { timeout: 20000 });
    await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
    await page.waitForFunction(
      (s) => /** @type {HTMLImageElement | null} */ (document.querySelector(s))?.naturalWidth > 0,
      `${masked} img`,
    );

    // The bubble: red inside its body, the page outside its outline (a plain bubble fills
    // its whole box); the text sits in the style's text box.
    assert.ok(near(await colourAt(page, bubble, 0.8, 0.3), [255, 0, 0]));
    assert.ok(!near(await colourAt(page, bubble, 0.97, 0.92), [255, 0, 0]));
    assert.equal(await page.$eval(`${bubble} .lle-style-text`, (e) => e.textContent), 'Hi');
    assert.equal(await page.$eval(bubble, (e) => e.dataset.style), 'style.bubble');

    // The broken style: the plain bubble in its colour, and a hint that says why.
    assert.ok(near(await colourAt(page, broken, 0.9, 0.85), [0, 255, 0]));
    assert.match(await page.$eval(broken, (e) => e.title), /^Style not available: \S+\.swf$/);
    assert.equal(await page.$eval(broken, (e) => e.textContent), 'Hi');

    // The star: blue in the middle, nothing in its corners.
    assert.ok(near(await colourAt(page, shape, 0.5, 0.55), [0, 0, 255]));
    assert.ok(!near(await colourAt(page, shape, 0.04, 0.04), [0, 0, 255]));

    // The circle mask: the red picture in the middle, cut away in the corners.
    assert.ok(near(await colourAt(page, masked, 0.5, 0.5), [255, 0, 0]));
    assert.ok(!near(await colourAt(page, masked, 0.03, 0.03), [255, 0, 0]));

    // The gallery player: the photo on the skin's stage, the skin's own bar below it.
    await page.waitForFunction(
      (s) => /** @type {HTMLImageElement | null} */ (document.querySelector(s))?.naturalWidth > 0,
      `${gallery} .lle-gal-photo`,
    );
    assert.ok(near(await colourAt(page, gallery, 0.5, 0.4), [255, 0, 0]));
    assert.ok(near(await colourAt(page, gallery, 0.1, 0.91), [10, 40, 90], 24));
    assert.deepEqual(errors, []);
    await page.close();
  });
}
