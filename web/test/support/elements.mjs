// @ts-check
// The element book of the browser tests: the bundled sample document imported by
// leafline-cli, then page elements written into its project as the page editor writes them
// (the project's element XML): one element of every kind on page 2, one element of every
// action kind and every hover effect on page 3, broken elements on page 4 and a thousand
// elements on page 5, a landscape page (a picture two pages wide) with a shape on each half on
// page 6. Their files (pictures, a SWF picture written by mkmovie, a video and
// sounds made by ffmpeg, a gallery document and a playlist) lie outside the project, as
// files a user adds do; the publisher copies them into the book.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { SAMPLE_PDF, editProject, importProject, makeMovie } from './publish.mjs';
import { projectXml, xmlText } from './sample.mjs';

export const POPUP_TEXT = 'Opening <b>hours</b> & prices\nsecond line';
export const HTML_TEXT =
  'Plain <b>bold</b> <i>slanted</i> <script>window.__pwned=1</script><a href="javascript:alert(1)">x</a>';
export const YOUTUBE_ID = 'dQw4w9WgXcQ';
export const VIMEO_ID = '76979871';

/** The element kinds on page 2, by the runtime's kind names. */
export const KINDS = [
  'txt',
  'dytxt',
  'butxt',
  'image',
  'swf',
  'youtube',
  'flickr',
  'gif',
  'gal',
  'vid',
  'vim',
  'snds',
  'area',
];

/**
 * @param {string[]} args
 */
const ffmpeg = (args) => execFileSync('ffmpeg', ['-v', 'error', '-y', ...args]);

/** Where the element files lie in the project (references are relative to its folder). */
const MEDIA = 'files/media/';
/** @param {string} name */
const ref = (name) => MEDIA + name;

/**
 * The element files in dir: pictures, a SWF picture, a video, two sounds, a gallery
 * document and a playlist.
 * @param {string} dir
 */
async function mediaFiles(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const f = (name) => path.join(dir, name);
  for (const [name, color] of [
    ['red.png', 'red'],
    ['green.png', 'green'],
    ['blue.png', 'blue'],
    ['mask.png', 'white'],
  ]) {
    ffmpeg(['-f', 'lavfi', '-i', `color=c=${color}:s=160x120`, '-frames:v', '1', f(name)]);
  }
  ffmpeg(['-f', 'lavfi', '-i', 'color=c=yellow:s=80x60', '-frames:v', '1', f('yellow.gif')]);
  // The picture of the landscape page: two pages wide, red on the left, blue on the right.
  ffmpeg([
    ...['-f', 'lavfi', '-i', 'color=c=red:s=1131x1600', '-f', 'lavfi', '-i', 'color=c=blue:s=1131x1600'],
    ...['-filter_complex', 'hstack', '-frames:v', '1', f('spread.png')],
  ]);
  ffmpeg(['-f', 'lavfi', '-i', 'testsrc=s=320x240:r=10:d=3', '-c:v', 'libvpx', '-b:v', '200k', f('clip.webm')]);
  for (const [name, tone] of [
    ['one.wav', 440],
    ['two.wav', 660],
  ]) {
    ffmpeg(['-f', 'lavfi', '-i', `sine=frequency=${tone}:duration=2`, f(name)]);
  }
  await makeMovie(f('vector.swf'), 200, 150, { rects: ['20,20,160,110,0000ff'] });
  fs.writeFileSync(
    f('gallery.xml'),
    '<?xml version="1.0" encoding="UTF-8"?>\n<gallery version="4.0.0">' +
      ['red', 'green', 'blue'].map((c) => `<photo filename="${ref(c + '.png')}" title="${c}"/>`).join('') +
      '</gallery>\n',
  );
  fs.writeFileSync(
    f('playlist.xml'),
    '<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="4.0.0" playmode="1" loopmode="2">' +
      `<music src="${ref('one.wav')}" name="First tone"/><music src="${ref('two.wav')}" name="Second tone"/>` +
      '</playlist>\n',
  );
}

const EFFECTS = '<effmenter/><effenter/><effleave/>';
const NO_ACTION = `<action actionid="0"/>${EFFECTS}`;

/**
 * An element's XML as the project keeps it.
 * @param {string} tag
 * @param {Record<string, string | number | boolean>} attrs
 * @param {string} [inner]
 */
function el(tag, attrs, inner = '') {
  const a = Object.entries(attrs)
    .map(([k, v]) => ` ${k}="${xmlText(String(v)).replace(/\n/g, '&#10;')}"`)
    .join('');
  return `<${tag}${a}>${inner}</${tag}>`;
}
const place = (left, top, width, height) => ({ left, top, width, height });
const action = (attrs, extra = '') => el('action', { widthpop: 400, heightpop: 300, ...attrs }, extra);

/**
 * Elements of every kind (page 2).
 * @param {(name: string) => string} f
 * @param {string} flickr the web address of the Flickr photo ('' for a file of the project)
 */
function kindElements(f, flickr) {
  const text = {
    color: 0x203040,
    size: 28,
    font: 'DejaVu Sans',
    bold: true,
    italic: false,
    underline: false,
    align: 'left',
  };
  return [
    el(
      'txt',
      {
        ...place(60, 40, 500, 120),
        ...text,
        leading: 8,
        letterspacing: 2,
        selectable: true,
        content: 'Plain text\nline two',
      },
      `<action actionid="0"/><effmenter/>` +
        '<effenter funname="flyFromLeft" value="Fly in" delay="0" loop="0" speed="0.5" stagger="0.05"/><effleave funname="fadeOut" speed="0.3"/>',
    ),
    el(
      'dytxt',
      {
        ...place(600, 40, 450, 120),
        ...text,
        src: f('missing-style.swf'),
        content: 'Dynamic',
        content2: 'second field',
      },
      NO_ACTION,
    ),
    el(
      'butxt',
      { ...place(60, 200, 400, 120), ...text, src: '', bubblecolor: '16776960', content: 'A bubble' },
      NO_ACTION,
    ),
    el(
      'img',
      { ...place(600, 200, 200, 150), filetype: 0, kar: true, mask: f('mask.png') },
      `${NO_ACTION}<src>${f('red.png')}</src>`,
    ),
    el('img', { ...place(850, 200, 200, 150), filetype: 1 }, `${NO_ACTION}<src>${f('vector.swf')}</src>`),
    el(
      'img',
      { ...place(60, 380, 320, 180), filetype: 2, yt: true },
      `${NO_ACTION}<src>http://www.youtube.com/v/${YOUTUBE_ID}</src>`,
    ),
    el(
      'img',
      { ...place(420, 380, 160, 120), filetype: 3 },
      `${NO_ACTION}<src>${xmlText(flickr || f('green.png'))}</src>`,
    ),
    el('img', { ...place(620, 380, 80, 60), filetype: 4 }, `${NO_ACTION}<src>${f('yellow.gif')}</src>`),
    el('gal', { ...place(740, 380, 320, 260), src: '', xml: f('gallery.xml') }),
    el('vid', { ...place(60, 600, 320, 240), src: f('clip.webm'), autoplay: false, loop: true }),
    el('vim', { ...place(420, 600, 320, 180), src: VIMEO_ID }),
    el('snds', { ...place(780, 680, 300, 160), src: f('playlist.xml') }),
    el(
      'area',
      { ...place(60, 880, 300, 200), color: 0x4f81bd, bordercolor: 0x385d8a, borderside: 6, borderalpha: 1, src: '' },
      NO_ACTION,
    ),
    el('txt', { ...place(420, 880, 640, 200), ...text, size: 22, usehtmltext: true, content: HTML_TEXT }, NO_ACTION),
  ];
}

/**
 * A shape with an action (page 3): one per action kind and hover effect, in a grid.
 * @param {(name: string) => string} f
 */
function actionElements(f) {
  /** @type {[string, Record<string, string | number>, string?][]} */
  const actions = [
    ['page', { actionid: 1, page: 6 }],
    ['link', { actionid: 2, url: 'https://example.org/leaflet', target: '_blank' }],
    ['email', { actionid: 3, email: 'reader@example.org' }],
    [
      'popup',
      { actionid: 4, wintitle: 'Opening hours', widthpop: 420, heightpop: 260 },
      `<wincontents><![CDATA[${POPUP_TEXT}]]></wincontents>`,
    ],
    ['builtin', { actionid: 5, fscommand: 'go_thumbnails()' }],
    ['script', { actionid: 6, jsfunction: "greet('reader', 2)" }],
    ['video', { actionid: 7, src: f('clip.webm'), wintitle: 'Clip', widthpop: 400, heightpop: 300 }],
    ['music', { actionid: 8, src: f('playlist.xml'), gui: '' }],
    ['swf', { actionid: 9, src: f('vector.swf'), wintitle: 'Movie', widthpop: 300, heightpop: 240 }],
    ['gallery', { actionid: 10, src: '', galxml: f('gallery.xml') }],
    ['badlink', { actionid: 2, url: 'javascript:window.__pwned=1' }],
    ['datalink', { actionid: 2, url: 'data:text/html,<script>window.__pwned=1</script>' }],
    ['gotopage', { actionid: 5, fscommand: 'gotoPage(4)' }],
    ['badscript', { actionid: 6, jsfunction: 'alert(document.cookie); window.__pwned=1' }],
  ];
  const out = actions.map(([caption, attrs, inner = ''], i) =>
    el(
      'area',
      {
        ...place(60 + (i % 4) * 260, 60 + Math.floor(i / 4) * 200, 220, 160),
        caption,
        color: 0x99ccff,
        borderside: 2,
        bordercolor: 0x336699,
        src: '',
      },
      action(attrs, inner) + EFFECTS,
    ),
  );
  for (let id = 1; id <= 6; id++) {
    out.push(
      el(
        'area',
        { ...place(60 + (id - 1) * 170, 900, 140, 120), caption: `hover${id}`, color: 0xffcc66, src: '' },
        `<action actionid="0"/>` +
          el('effmenter', { id, time: 0, Param1: id === 2 ? '1.5' : '4', Param2: '16711680' }) +
          '<effenter/><effleave/>',
      ),
    );
  }
  return out;
}

/**
 * Elements with missing files (page 4).
 * @param {(name: string) => string} f
 */
function missingFiles(f) {
  return [
    el('img', { ...place(60, 60, 300, 200), filetype: 0 }, `${NO_ACTION}<src>${f('no-such-picture.png')}</src>`),
    el('vid', { ...place(60, 450, 300, 200), src: f('no-such-clip.webm') }),
    el('gal', { ...place(400, 450, 300, 200), src: '', xml: f('no-such-gallery.xml') }),
  ];
}

/** What the program never writes but a damaged book may hold: an unknown kind, malformed styles. */
const DAMAGED =
  el('hologram', { ...place(400, 60, 300, 200), src: 'files/elements/x.png' }) +
  el(
    'txt',
    {
      ...place(60, 300, 600, 100),
      color: 'not a colour',
      size: 'huge',
      font: '";}<x',
      align: 'sideways',
      content: 'Still shown',
    },
    NO_ACTION,
  );

/**
 * Writes the damaged elements into page 4 of both editions of a published book (book.xml,
 * mobile/data/elements.xml).
 * @param {string} book
 */
export function damageBook(book) {
  const bookXml = path.join(book, 'book.xml');
  const text = fs.readFileSync(bookXml, 'utf8');
  let at = -1;
  for (let k = 0; k < 4; k++) at = nextPage(text, at);
  const end = text.indexOf('</page>', at);
  fs.writeFileSync(bookXml, text.slice(0, end) + DAMAGED + text.slice(end));
  const mobile = path.join(book, 'mobile/data/elements.xml');
  const m = fs.readFileSync(mobile, 'utf8');
  const open = m.indexOf('<page number="4">');
  if (open < 0) throw new Error('no elements on page 4');
  const close = m.indexOf('</page>', open);
  fs.writeFileSync(mobile, m.slice(0, close) + DAMAGED + m.slice(close));
}

/**
 * @param {string} text
 * @param {number} from
 */
function nextPage(text, from) {
  const re = /<(?:spread)?page[ >]/g;
  re.lastIndex = from + 1;
  const m = re.exec(text);
  if (!m) throw new Error('book.xml: too few pages');
  return m.index;
}

/** A thousand small shapes and texts (page 5). */
function manyElements() {
  const out = [];
  for (let i = 0; i < 1000; i++) {
    const x = 20 + (i % 40) * 27;
    const y = 20 + Math.floor(i / 40) * 60;
    out.push(
      i % 2
        ? el('area', { ...place(x, y, 24, 24), color: (i * 2654435761) & 0xffffff, src: '' }, NO_ACTION)
        : el('txt', { ...place(x, y, 26, 40), size: 10, content: String(i) }, NO_ACTION),
    );
  }
  return out;
}

/** Shapes on the landscape page (page 6), one on each half of the spread. */
const SPREAD_ELEMENTS = [
  el('area', { ...place(100, 300, 300, 200), caption: 'spread-left', color: 0x00ff00, src: '' }, NO_ACTION),
  el('area', { ...place(1131 + 200, 300, 300, 200), caption: 'spread-right', color: 0xffff00, src: '' }, NO_ACTION),
];

/**
 * Makes the n-th page (1-based) of a project document a landscape page shown from picture
 * (a project path), without fold and with a strong turning shadow of its own.
 * @param {string} file
 * @param {number} n
 * @param {string} picture
 */
function makeLandscape(file, n, picture) {
  const text = fs.readFileSync(file, 'utf8');
  let at = -1;
  for (let k = 0; k < n; k++) at = text.indexOf('<page ', at + 1);
  const end = text.indexOf('</page>', at);
  const page = text
    .slice(at, end)
    .replace('<page ', '<page landscape="true" foldfx="0" shadows="0.8" ')
    .replace(/width="1131" height="1600"/, 'width="2262" height="1600"')
    .replace(/(<src [^>]*>[^<]*<\/src>\s*)+/, `<src lang="en">${picture}</src>`);
  fs.writeFileSync(file, text.slice(0, at) + page + text.slice(end));
}

/**
 * Puts elements at the end of the n-th page (1-based) of a project document.
 * @param {string} file
 * @param {number} n
 * @param {string[]} list
 */
function addToPage(file, n, list) {
  const text = fs.readFileSync(file, 'utf8');
  let at = -1;
  for (let k = 0; k < n; k++) {
    at = text.indexOf('<page ', at + 1);
    if (at < 0) throw new Error(`${file}: no page ${n}`);
  }
  const end = text.indexOf('</page>', at);
  fs.writeFileSync(file, text.slice(0, end) + list.join('') + text.slice(end));
}

/**
 * Imports the sample and writes the elements into it; gives the project file.
 * @param {string} dir
 * @param {{ flickr?: string }} [options] flickr: the web address of the Flickr photo
 */
export async function elementsProject(dir, { flickr = '' } = {}) {
  const media = path.join(dir, 'media');
  await mediaFiles(media);
  const f = ref;
  const imported = await importProject([SAMPLE_PDF], path.join(dir, 'imported.ll'));
  return editProject(imported, path.join(dir, 'elements.ll'), (folder) => {
    fs.cpSync(media, path.join(folder, MEDIA), { recursive: true });
    const project = projectXml(folder);
    addToPage(project, 2, kindElements(f, flickr));
    addToPage(project, 3, actionElements(f));
    addToPage(project, 4, missingFiles(f));
    addToPage(project, 5, manyElements());
    makeLandscape(project, 6, ref('spread.png'));
    addToPage(project, 6, SPREAD_ELEMENTS);
  });
}
