// @ts-check
// Makes a sample book folder laid out as the publisher writes it (book.xml,
// files/data, files/pages as SWF page files, files/search_index, and the HTML5
// edition's mobile/data and mobile/content), with page pictures drawn in
// Debian's Chromium. `node tools/make-fixture.mjs [folder]` writes the sample
// committed under test/fixtures/sample-book.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { pageSwf } from './swfwriter.mjs';
import { bookCheckValue, mobileCheckToken } from '../src/core/check.js';

const here = path.dirname(fileURLToPath(import.meta.url));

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

const WORDS = [
  'harbour',
  'meadow',
  'lantern',
  'river',
  'orchard',
  'granite',
  'willow',
  'compass',
  'thistle',
  'ember',
  'quarry',
  'saffron',
];

export function pageText(i, lang) {
  const w = WORDS[i % WORDS.length];
  const special =
    i === 6
      ? lang === 'fr'
        ? ' Le phare veille sur la côte. lighthouse'
        : ' The lighthouse keeps watch over the coast.'
      : '';
  return lang === 'fr'
    ? `Page ${i + 1}. Un mot de cette page : ${w}.${special}`
    : `Page ${i + 1}. A word of this page: ${w}.${special}`;
}

// Draws every picture in one browser page: returns {key: Buffer(JPEG)}.
async function drawPictures(browser, specs) {
  const page = await browser.newPage();
  const out = {};
  const batch = 40;
  for (let i = 0; i < specs.length; i += batch) {
    const part = specs.slice(i, i + batch);
    const res = await page.evaluate(
      (list) =>
        list.map((s) => {
          const c = document.createElement('canvas');
          c.width = s.w;
          c.height = s.h;
          const g = c.getContext('2d');
          const k = s.w / 300;
          g.fillStyle = `hsl(${(s.n * 37) % 360}, 45%, 92%)`;
          g.fillRect(0, 0, s.w, s.h);
          g.fillStyle = `hsl(${(s.n * 37) % 360}, 50%, 45%)`;
          g.fillRect(0, 0, s.w, 46 * k);
          g.fillStyle = '#fff';
          g.font = `bold ${18 * k}px sans-serif`;
          g.fillText(s.header, 12 * k, 30 * k);
          g.fillStyle = '#222';
          g.font = `bold ${120 * k}px sans-serif`;
          g.textAlign = 'center';
          g.fillText(String(s.n + 1), s.w / 2, s.h * 0.55);
          g.font = `${14 * k}px sans-serif`;
          const words = s.text.split(' ');
          let line = '';
          let y = s.h * 0.7;
          for (const word of words) {
            if (g.measureText(line + word).width > s.w * 0.8) {
              g.fillText(line, s.w / 2, y);
              line = '';
              y += 20 * k;
            }
            line += word + ' ';
          }
          g.fillText(line, s.w / 2, y);
          g.font = `bold ${12 * k}px sans-serif`;
          g.fillText(s.lang.toUpperCase(), s.w - 20 * k, s.h - 12 * k);
          return c.toDataURL('image/jpeg', s.q).split(',')[1];
        }),
      part,
    );
    part.forEach((s, j) => {
      out[s.key] = Buffer.from(res[j], 'base64');
    });
  }
  await page.close();
  return out;
}

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const xmlHead = '<?xml version="1.0" encoding="UTF-8"?>\n';

export const SAMPLE_CONTENTS = [
  { title: 'Cover', page: 1 },
  { title: 'Introduction', page: 3 },
  { title: 'Chapter One', page: 5, children: [{ title: 'The Lighthouse', page: 7 }] },
  { title: 'Chapter Two', page: 9 },
];

function tocXml(list) {
  const walk = (l, ind) =>
    l
      .map((c) =>
        c.children
          ? `${ind}<content page="${c.page}" title="${esc(c.title)}">\n${walk(c.children, ind + '  ')}\n${ind}</content>`
          : `${ind}<content page="${c.page}" title="${esc(c.title)}"/>`,
      )
      .join('\n');
  return `${xmlHead}<contents version="4.0.0">\n${walk(list, '  ')}\n</contents>\n`;
}

export async function makeBook(dir, opts = {}) {
  const o = {
    pages: 12,
    title: 'Leafline Sample Book',
    langs: ['en', 'fr'],
    rtl: false,
    mobile: true,
    pageWidth: 1131,
    pageHeight: 1600,
    low: 300,
    high: 600,
    mobileSizes: [600, 300, 100],
    quality: 0.7,
    companyName: 'Leafline',
    browser: null,
    withHigh: true,
    ...opts,
  };
  fs.rmSync(dir, { recursive: true, force: true });
  const ratio = o.pageHeight / o.pageWidth;
  const specs = [];
  for (let i = 0; i < o.pages; i++) {
    for (const lang of o.langs) {
      const header = `${o.title.replace(/[<>]/g, '')} — ${lang.toUpperCase()}`;
      const text = pageText(i, lang);
      specs.push({
        key: `low/${lang}/${i}`,
        n: i,
        lang,
        header,
        text,
        w: o.low,
        h: Math.round(o.low * ratio),
        q: o.quality,
      });
      if (o.withHigh)
        specs.push({
          key: `high/${lang}/${i}`,
          n: i,
          lang,
          header,
          text,
          w: o.high,
          h: Math.round(o.high * ratio),
          q: o.quality,
        });
    }
    if (o.mobile) {
      for (const [k, size] of ['pages', 'medium', 'thumbs'].map((k, j) => [k, o.mobileSizes[j]])) {
        specs.push({
          key: `m/${k}/${i}`,
          n: i,
          lang: o.langs[0],
          header: o.title.replace(/[<>]/g, ''),
          text: pageText(i, o.langs[0]),
          w: size,
          h: Math.round(size * ratio),
          q: o.quality,
        });
      }
    }
  }
  const browser = o.browser || (await launchChromium());
  const pics = await drawPictures(browser, specs);
  if (!o.browser) await browser.close();

  const write = (rel, data) => {
    const p = path.join(dir, rel);
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, data);
  };
  const frameW = 595;
  const frameH = Math.round(595 * ratio);
  const pageName = (i) => (o.mobile ? `page${i + 1}` : `page${String(i + 1).padStart(4, '0')}`);
  const pageXml = [];
  for (let i = 0; i < o.pages; i++) {
    const srcs = [];
    for (const lang of o.langs) {
      const name = pageName(i) + '.swf';
      write(
        `files/pages/${lang}/low/${name}`,
        pageSwf(pics[`low/${lang}/${i}`], o.low, Math.round(o.low * ratio), frameW, frameH, { compress: i % 2 === 1 }),
      );
      if (o.withHigh) {
        write(
          `files/pages/${lang}/high/${name}`,
          pageSwf(pics[`high/${lang}/${i}`], o.high, Math.round(o.high * ratio), frameW, frameH),
        );
        srcs.push(`<src lang="${lang}" scale="1.1">files/pages/${lang}/high/${name}</src>`);
      }
      srcs.push(`<src lang="${lang}">files/pages/${lang}/low/${name}</src>`);
    }
    const stiff = i < 2 || i >= o.pages - 2 ? ' stiff="true"' : '';
    const extra =
      i === 2 && o.elementText
        ? `\n        <txt left="110" top="190" width="920" height="150" alpha="1" rotation="0" caption="" size="54" content="${esc(o.elementText)}"><action actionid="0"/><effmenter/><effenter/><effleave/></txt>`
        : '';
    pageXml.push(`      <page${stiff} stiffskew="1">
        <img width="${o.pageWidth}" height="${o.pageHeight}" position="center middle" alpha="1" rotation="0" caption="" filetype="1" mask="" id="" ytparam="autoplay=0&amp;loop=0"><action actionid="0"/><effmenter/><effenter/><effleave/>${srcs.join('')}</img>${extra}
      </page>`);
  }
  const chapters = [
    pageXml.slice(0, 2),
    pageXml.slice(2, Math.max(2, o.pages - 2)),
    pageXml.slice(Math.max(2, o.pages - 2)),
  ].filter((c) => c.length);
  const searchindex = o.langs
    .map((l, k) => (k === 0 ? `files/search_index/${l}.txt` : `${l}(files/search_index/${l}.txt)`))
    .join(',');
  const attrs = {
    title: o.title,
    plugins:
      'navigationbar, keyboardnavigation, links, password, pdflinks, anchors, index, titles, search, gestures, draw, tuio, slideshow,javascript,swfaddress,print,thumbnails,bookmarks,select,musicplayers, toc, share, about, bookcase',
    pagewidth: o.pageWidth,
    pageheight: o.pageHeight,
    searchindex,
    stiffskew: 1,
    guipath: 'files/gui/',
    lang: o.langs.join(','),
    langpath: 'files/langs/',
    flagpath: 'files/flags/',
    ltr: String(!o.rtl),
    pluginpath: 'files/plugins/',
    priorities: 'vid(20); snd(15); area(5); nav(5); txt(5); gal(30)',
    password: o.password || '',
    pwstart: o.pwstart || 0,
    zoommaxscale: 3,
    zoomminscale: 0.5,
    slidestart: 'false',
    slidedelay: 3,
    sliderepeat: 'false',
    toc: 'files/data/toc.xml',
    bookcase: 'files/data/bookcase.xml',
    download: '',
    minimode: 'false',
    miniwidth: 400,
    miniheight: 300,
    layout: 'files/data/layout.xml',
    buttoncfg: 'files/data/buttoncfg.xml',
    about: 'files/data/about.xml',
    abc: bookCheckValue(o.pageWidth, o.pageHeight),
  };
  const attrText = Object.entries(attrs)
    .map(([k, v]) => `${k}="${esc(v)}"`)
    .join(' ');
  const chapterXml = chapters
    .map(
      (c, j) =>
        `  <chapter${j === 0 && o.music ? ' bgsound="files/data/sounds.xml"' : ''}>\n${c.join('\n')}\n  </chapter>`,
    )
    .join('\n');
  write(
    'book.xml',
    `${xmlHead}<book version="4.0.0" ${attrText}>
  <background><box name="" anchors="0,0,pw,ph" background="" alpha="1"/></background>
  <bookmarks><bookmark title="Chapter One" page="4" color="13382451" content="Chapter One"/><bookmark title="The Lighthouse" page="6" color="3381555" content="The Lighthouse"/></bookmarks>
${chapterXml}
</book>
`,
  );
  write('files/data/toc.xml', tocXml(o.contents || SAMPLE_CONTENTS));
  write(
    'files/data/about.xml',
    `${xmlHead}<TQwindow version="4.0.0" height="240" width="420" title="About this book"><wincontents><![CDATA[${o.about || 'A sample book made by the Leafline test fixture.\nText <b>with</b> markup stays text.'}]]></wincontents></TQwindow>\n`,
  );
  write(
    'files/data/bookcase.xml',
    `${xmlHead}<bookcase version="4.0.0">\n  <item title="Another book" url="https://example.org/book/" target="_blank" thumbnail=""/>\n</bookcase>\n`,
  );
  for (const lang of o.langs) {
    write(`files/search_index/${lang}.txt`, Array.from({ length: o.pages }, (_, i) => pageText(i, lang)).join('\f'));
  }
  if (o.mobile) {
    const token = (kind) => mobileCheckToken(o.pageWidth, o.pageHeight, kind);
    const pages = [];
    const search = [];
    for (let i = 0; i < o.pages; i++) {
      const name = pageName(i) + '.jpg';
      write(`mobile/content/pages/${name}`, pics[`m/pages/${i}`]);
      write(`mobile/content/medium/${name}`, pics[`m/medium/${i}`]);
      write(`mobile/content/thumbs/${name}`, pics[`m/thumbs/${i}`]);
      pages.push(
        `  <page id="${i + 1}" shadow="true" source="content/pages/${name}" medium="content/medium/${name}" thumb="content/thumbs/${name}"/>`,
      );
      search.push(`  <page pageNumber="${i + 1}"><text><![CDATA[${pageText(i, o.langs[0])}]]></text></page>`);
    }
    write(
      'mobile/data/pages.xml',
      `${xmlHead}<pages version="4.0.0" preload="false" ab="${token('pages')}">\n${pages.join('\n')}\n</pages>\n`,
    );
    write('mobile/data/search.xml', `${xmlHead}<eBook version="4.0.0">\n${search.join('\n')}\n</eBook>\n`);
    const btn = (n, v, icon = '') => `<${n} visible="${v}" icon="${icon}"/>`;
    write(
      'mobile/data/bookinfo.xml',
      `${xmlHead}<bookinfo version="4.0.0" pageWidth="${o.pageWidth}" pageHeight="${o.pageHeight}" title="${esc(o.title)}" companyURL="https://example.org/" gateway="" rightToLeft="${!!o.rtl}" autoFlipSeconds="5" bgColor="4539717" bgImage="" autoFlip="false" companyName="${esc(o.companyName)}" ab="${token('bookinfo')}" hardCover="true" password="${esc(o.password || '')}" analyticsUA="">
  <leftmenu showTabBackground="false" visible="false" hideAfterZoom="false">${btn('issues', false)}${btn('toc', true, 'content/images/btnContents.png')}${btn('thumbs', true, 'content/images/btnThumbs.png')}${btn('sns', true)}${btn('print', true)}${btn('pdf', false)}${btn('download', false)}${btn('setting', true)}${btn('about', true)}${btn('close', false)}</leftmenu>
  <bottommenu background="content/images/menuBackground.png" visible="false" iconSameSize="false" position="top" hideAfterZoom="false" autoHideOnFullScreen="false" showBackground="false">${btn('help', true)}${btn('info', true)}${btn('zoom', true, 'content/images/btnZoom.png')}${btn('autoflip', true)}${btn('search', true)}${btn('hightlight', true)}${btn('bookmark', true, 'content/images/btnBookMark.png')}${btn('notes', true)}${btn('fullscreen', true)}${btn('sound', true)}${btn('back', true, 'content/images/btnPrevPage.png')}${btn('next', true, 'content/images/btnNextPage.png')}</bottommenu>
</bookinfo>
`,
    );
    write('mobile/data/contents.xml', tocXml(o.contents || SAMPLE_CONTENTS));
    write(
      'mobile/data/bookmarks.xml',
      `${xmlHead}<bookmarks version="4.0.0"><bookmark title="Chapter One" page="5" color="13382451" content="Chapter One"/></bookmarks>\n`,
    );
    write(
      'mobile/data/sounds.xml',
      `${xmlHead}<sounds version="4.0.0" ab="${token('sounds')}"><background enable="false"/><flipping enable="false" url=""/><click enable="false" url=""/><soundpages/></sounds>\n`,
    );
    write('mobile/data/buttons.xml', `${xmlHead}<buttons version="4.0.0"/>\n`);
    write('mobile/data/videos.xml', `${xmlHead}<videos version="4.0.0"/>\n`);
    write('mobile/data/texts.xml', `${xmlHead}<texts version="4.0.0"/>\n`);
  }
  return dir;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const dir = path.resolve(process.argv[2] || path.join(here, '../test/fixtures/sample-book'));
  await makeBook(dir, { elementText: 'Welcome <b>reader</b> & friends' });
  console.log('sample book written to', dir);
}
