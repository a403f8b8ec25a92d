// @ts-check
// Pictures and sounds the build makes: flags of the reader-interface languages,
// the HTML5 reader's icons, the page-turn and click sounds.
import fs from 'node:fs';
import path from 'node:path';
import { Raster, wav, random } from './raster.mjs';

const WHITE = [255, 255, 255];

export const FLAGS = {
  en: (r) => {
    r.rect([1, 33, 105], 0, 0, 24, 24);
    r.line(WHITE, 0, 0, 24, 24, 5);
    r.line(WHITE, 24, 0, 0, 24, 5);
    r.line([200, 16, 46], 0, 0, 24, 24, 2);
    r.line([200, 16, 46], 24, 0, 0, 24, 2);
    r.rect(WHITE, 9, 0, 15, 24);
    r.rect(WHITE, 0, 9, 24, 15);
    r.rect([200, 16, 46], 10, 0, 14, 24);
    r.rect([200, 16, 46], 0, 10, 24, 14);
  },
  fr: (r) => {
    r.rect([0, 35, 149], 0, 0, 8, 24);
    r.rect(WHITE, 8, 0, 16, 24);
    r.rect([237, 41, 57], 16, 0, 24, 24);
  },
  de: (r) => {
    r.rect([0, 0, 0], 0, 0, 24, 8);
    r.rect([221, 0, 0], 0, 8, 24, 16);
    r.rect([255, 206, 0], 0, 16, 24, 24);
  },
  ar: (r) => {
    r.rect([0, 108, 53], 0, 0, 24, 24);
    r.circle(WHITE, 12, 12, 7);
    r.circle([0, 108, 53], 14.5, 11, 6.2);
  },
  jp: (r) => {
    r.rect(WHITE, 0, 0, 24, 24);
    r.rect([220, 220, 220], 0, 23, 24, 24);
    r.circle([188, 0, 45], 12, 12, 6.5);
  },
  es: (r) => {
    r.rect([170, 21, 27], 0, 0, 24, 6);
    r.rect([241, 191, 0], 0, 6, 24, 18);
    r.rect([170, 21, 27], 0, 18, 24, 24);
  },
  it: (r) => {
    r.rect([0, 146, 70], 0, 0, 8, 24);
    r.rect(WHITE, 8, 0, 16, 24);
    r.rect([206, 43, 55], 16, 0, 24, 24);
  },
  pt: (r) => {
    r.rect([0, 102, 0], 0, 0, 10, 24);
    r.rect([255, 0, 0], 10, 0, 24, 24);
    r.circle([255, 204, 0], 10, 12, 4.5);
    r.circle(WHITE, 10, 12.5, 2.5);
  },
  nl: (r) => {
    r.rect([174, 28, 40], 0, 0, 24, 8);
    r.rect(WHITE, 0, 8, 24, 16);
    r.rect([33, 70, 139], 0, 16, 24, 24);
  },
  pl: (r) => {
    r.rect(WHITE, 0, 0, 24, 12);
    r.rect([220, 220, 220], 0, 0, 24, 1);
    r.rect([220, 20, 60], 0, 12, 24, 24);
  },
  ru: (r) => {
    r.rect(WHITE, 0, 0, 24, 8);
    r.rect([0, 57, 166], 0, 8, 24, 16);
    r.rect([213, 43, 30], 0, 16, 24, 24);
  },
  zh: (r) => {
    r.rect([238, 28, 37], 0, 0, 24, 24);
    r.poly(
      [255, 255, 0],
      [
        [6, 2],
        [7.2, 5.2],
        [10.5, 5.3],
        [7.9, 7.3],
        [8.8, 10.5],
        [6, 8.6],
        [3.2, 10.5],
        [4.1, 7.3],
        [1.5, 5.3],
        [4.8, 5.2],
      ],
    );
    for (const [x, y] of [
      [11, 2.5],
      [13, 4.8],
      [13, 7.8],
      [11, 10],
    ])
      r.circle([255, 255, 0], x, y, 0.9);
  },
  ko: (r) => {
    r.rect(WHITE, 0, 0, 24, 24);
    r.circle([0, 71, 160], 12, 12, 6);
    r.fill([205, 46, 58], (x, y) => (x - 12) ** 2 + (y - 12) ** 2 <= 36 && y < 12);
    r.circle([205, 46, 58], 9, 12, 3);
    r.circle([0, 71, 160], 15, 12, 3);
    for (const [x0, y0, x1, y1] of [
      [2, 6, 5, 2],
      [19, 2, 22, 6],
      [2, 18, 5, 22],
      [19, 22, 22, 18],
    ])
      r.line([0, 0, 0], x0, y0, x1, y1, 1.5);
  },
  none: (r) => {
    r.rect([200, 200, 200], 0, 0, 24, 24);
    r.ring([120, 120, 120], 12, 12, 8, 2);
    r.line([120, 120, 120], 6, 18, 18, 6, 2);
  },
};

const ICON = [255, 255, 255, 235];
export const READER_ICONS = {
  'btnContents.png': (r) => {
    for (const y of [12, 22, 32]) {
      r.rect(ICON, 8, y, 12, y + 4);
      r.rect(ICON, 16, y, 40, y + 4);
    }
  },
  'btnThumbs.png': (r) => {
    for (const [x, y] of [
      [8, 8],
      [26, 8],
      [8, 26],
      [26, 26],
    ])
      r.rect(ICON, x, y, x + 14, y + 14);
  },
  'btnZoom.png': (r) => {
    r.ring(ICON, 20, 20, 12, 4);
    r.line(ICON, 29, 29, 40, 40, 5);
    r.rect(ICON, 14, 18, 26, 22);
    r.rect(ICON, 18, 14, 22, 26);
  },
  'btnBookMark.png': (r) => {
    r.poly(ICON, [
      [12, 6],
      [36, 6],
      [36, 42],
      [24, 32],
      [12, 42],
    ]);
  },
  'btnPrevPage.png': (r) => {
    r.poly(ICON, [
      [32, 8],
      [32, 40],
      [12, 24],
    ]);
  },
  'btnNextPage.png': (r) => {
    r.poly(ICON, [
      [16, 8],
      [16, 40],
      [36, 24],
    ]);
  },
  'btnSearch.png': (r) => {
    r.ring(ICON, 20, 20, 12, 4);
    r.line(ICON, 29, 29, 40, 40, 5);
  },
  'btnSound.png': (r) => {
    r.poly(ICON, [
      [8, 18],
      [16, 18],
      [26, 8],
      [26, 40],
      [16, 30],
      [8, 30],
    ]);
    r.ring(ICON, 26, 24, 12, 3);
    r.rect([0, 0, 0, 0], 0, 0, 29, 48);
  },
  'btnAutoFlip.png': (r) => {
    r.poly(ICON, [
      [14, 8],
      [14, 40],
      [38, 24],
    ]);
  },
  'btnFullscreen.png': (r) => {
    r.rect(ICON, 6, 6, 18, 10);
    r.rect(ICON, 6, 6, 10, 18);
    r.rect(ICON, 30, 38, 42, 42);
    r.rect(ICON, 38, 30, 42, 42);
    r.rect(ICON, 30, 6, 42, 10);
    r.rect(ICON, 38, 6, 42, 18);
    r.rect(ICON, 6, 38, 18, 42);
    r.rect(ICON, 6, 30, 10, 42);
  },
  'btnClose.png': (r) => {
    r.line(ICON, 10, 10, 38, 38, 5);
    r.line(ICON, 38, 10, 10, 38, 5);
  },
};

function menuBackground() {
  const r = new Raster(4, 48);
  for (let y = 0; y < 48; y++) for (let x = 0; x < 4; x++) r.set(x, y, [40 + y, 44 + y, 52 + y, 235]);
  return r.png();
}

function flipSound() {
  const rate = 22050;
  const n = Math.round(rate * 0.32);
  const rnd = random(7);
  let lp = 0;
  const out = [];
  for (let i = 0; i < n; i++) {
    const t = i / n;
    const env = Math.sin(Math.PI * Math.min(1, t * 1.1)) ** 2 * (1 - t * 0.4);
    const k = 0.08 + 0.25 * t;
    lp += k * (rnd() * 2 - 1 - lp);
    out.push(lp * env * 2.2);
  }
  return wav(out, rate);
}

function clickSound() {
  const rate = 22050;
  const n = Math.round(rate * 0.03);
  const out = [];
  for (let i = 0; i < n; i++) out.push(Math.sin((2 * Math.PI * 1800 * i) / rate) * Math.exp(-i / (n / 5)) * 0.5);
  return wav(out, rate);
}

export function writeAssets(out) {
  const flags = path.join(out, 'flags');
  fs.mkdirSync(flags, { recursive: true });
  for (const [code, draw] of Object.entries(FLAGS)) {
    const r = new Raster(24, 24);
    draw(r);
    fs.writeFileSync(path.join(flags, code + '.png'), r.png());
  }
  const icons = path.join(out, 'mobile', 'content', 'images');
  fs.mkdirSync(icons, { recursive: true });
  for (const [name, draw] of Object.entries(READER_ICONS)) {
    const r = new Raster(48, 48);
    draw(r);
    fs.writeFileSync(path.join(icons, name), r.png());
  }
  fs.writeFileSync(path.join(icons, 'menuBackground.png'), menuBackground());
  const snd = path.join(out, 'snd');
  fs.mkdirSync(snd, { recursive: true });
  fs.writeFileSync(path.join(snd, 'pageflip.wav'), flipSound());
  fs.writeFileSync(path.join(snd, 'click.wav'), clickSound());
}
