// @ts-check
// The book as the player sees it: book.xml's settings, its pages in reading
// order (chapters flattened) with their picture sources, the bookmarks, and the
// other description files it names.
import {
  parseXml,
  root,
  attr,
  boolAttr,
  numAttr,
  elements,
  element,
  text,
  xmlHead,
  xmlRootStart,
  outlineXml,
  attributeValues,
  boolValue,
  numValue,
} from '../core/xml.js';
import { readElements } from '../elements/model.js';

export const BOOK_DEFAULTS = {
  title: '',
  plugins: '',
  pagewidth: 0,
  pageheight: 0,
  bgcolor: 0xffcccccc,
  searchindex: '',
  stiffskew: 1,
  foldfx: 0.5,
  guipath: 'files/gui/',
  bggradient: true,
  centercovers: true,
  cornerhint: true,
  cornerhintonlyonce: true,
  fadein: false,
  handcursor: false,
  ignoresyslang: false,
  lang: 'en',
  langpath: 'files/langs/',
  flagpath: 'files/flags/',
  ltr: true,
  navbarbehindbook: false,
  pagesounds: true,
  pagethickness: 0.1,
  pluginpath: 'files/plugins/',
  reflection: false,
  reflectionalpha: 0.25,
  reflectionfade: false,
  reflectionoffset: 0,
  shadows: 0.25,
  sndpath: 'files/snd/',
  dragspeed: 0.25,
  dragarea: 'top,middle,bottom',
  password: '',
  pwstart: 0,
  spinecolor: 13421772,
  spinecurvature: -0.5,
  edgeperspective: 1,
  edgecolor: 13421772,
  startpage: 1,
  zoomdoubleclick: false,
  zoommaxscale: 2,
  zoomminscale: 0.25,
  zoomsnap: '0.5,1,2,3,5',
  slidestart: false,
  slidedelay: 3,
  sliderepeat: false,
  toc: 'files/data/toc.xml',
  bookcase: 'files/data/bookcase.xml',
  download: '',
  minimode: false,
  miniwidth: 400,
  miniheight: 300,
  layout: 'files/data/layout.xml',
  buttoncfg: 'files/data/buttoncfg.xml',
  about: 'files/data/about.xml',
  abc: '',
};

const BOOLEAN = new Set(Object.keys(BOOK_DEFAULTS).filter((k) => typeof BOOK_DEFAULTS[k] === 'boolean'));
const NUMBER = new Set(Object.keys(BOOK_DEFAULTS).filter((k) => typeof BOOK_DEFAULTS[k] === 'number'));

function readSettings(el) {
  const s = { ...BOOK_DEFAULTS };
  for (const key of Object.keys(BOOK_DEFAULTS)) {
    if (BOOLEAN.has(key)) s[key] = boolAttr(el, key, BOOK_DEFAULTS[key]);
    else if (NUMBER.has(key)) s[key] = numAttr(el, key, BOOK_DEFAULTS[key]);
    else s[key] = attr(el, key, BOOK_DEFAULTS[key]);
  }
  return s;
}

function readSources(el) {
  return elements(el, 'src')
    .map((s) => ({
      lang: attr(s, 'lang'),
      scale: numAttr(s, 'scale', 0),
      path: text(s).trim(),
    }))
    .filter((s) => s.path);
}

// The page picture (the page's first element when it is a picture): its sources.
function readPicture(el) {
  return { kind: el.localName.toLowerCase(), sources: readSources(el) };
}

const PAGE_NAMES = ['page', 'spreadpage'];

// The element holding each page's content: a long book is read as its outline (its pages
// without their content, which reads many times quicker than the whole text) and a page's
// content when it is first needed. A page whose content does not read alone (a name prefix
// declared above it) is found in the text read whole.
function pageContents(xmlText, outlineDoc, parts) {
  const index = new Map();
  for (const el of outlineDoc.getElementsByTagName('*'))
    if (PAGE_NAMES.includes(el.localName.toLowerCase())) index.set(el, index.size);
  let whole;
  const inWhole = (k) => {
    if (whole === undefined) {
      const doc = parseXml(xmlText);
      whole = doc
        ? [...doc.getElementsByTagName('*')].filter((e) => PAGE_NAMES.includes(e.localName.toLowerCase()))
        : [];
    }
    return whole[k] || null;
  };
  return (pg) => {
    const k = index.get(pg);
    const part = k === undefined ? null : parts[k];
    if (!part) return pg;
    const doc = parseXml(part);
    return doc ? root(doc) : inWhole(k);
  };
}

export function parseBook(xmlText) {
  const cut = typeof xmlText === 'string' ? outlineXml(xmlText, PAGE_NAMES) : null;
  const doc = parseXml(cut ? cut.outline : xmlText);
  if (!doc) return null;
  const contentOf = cut ? pageContents(xmlText, doc, cut.parts) : (pg) => pg;
  const el = root(doc);
  const settings = readSettings(el);
  const pages = [];
  const chapters = [];
  for (const ch of elements(el, 'chapter')) {
    const chapter = {
      pagewidth: numAttr(ch, 'pagewidth', 0),
      pageheight: numAttr(ch, 'pageheight', 0),
      bgsound: attr(ch, 'bgsound'),
      first: pages.length,
      count: 0,
    };
    for (const pg of elements(ch)) {
      const name = pg.localName.toLowerCase();
      if (!PAGE_NAMES.includes(name)) continue;
      // The page's picture and elements are read when the page is first shown.
      let parsed = null;
      const read = () => {
        if (!parsed) {
          const content = contentOf(pg);
          const list = content ? readElements(content) : [];
          const first = list[0] && (list[0].tag === 'img' || list[0].tag === 'gif') ? list[0] : null;
          const firstEl = first && elements(content).find((c) => /^(img|gif)$/i.test(c.localName));
          parsed = { picture: firstEl ? readPicture(firstEl) : null, elements: first ? list.slice(1) : list };
        }
        return parsed;
      };
      const a = attributeValues(pg);
      const page = {
        index: pages.length,
        chapter: chapters.length,
        landscape: name === 'spreadpage' || boolValue(a.get('landscape'), false),
        stiff: boolValue(a.get('stiff'), false),
        // The page's own strength of the turning shadow and of the fold at the spine.
        shadows: numValue(a.get('shadows'), 0.25),
        foldfx: numValue(a.get('foldfx'), 0.5),
        turningenabled: boolValue(a.get('turningenabled'), true),
        bgcolor: numValue(a.get('bgcolor'), settings.bgcolor),
        width: numValue(a.get('width'), 0) || chapter.pagewidth || settings.pagewidth,
        height: numValue(a.get('height'), 0) || chapter.pageheight || settings.pageheight,
        get picture() {
          return read().picture;
        },
        get elements() {
          return read().elements;
        },
      };
      pages.push(page);
      chapter.count++;
    }
    chapters.push(chapter);
  }
  /** @type {{ title: string, page: number, color: number, own?: boolean }[]} */
  const bookmarks = elements(element(el, 'bookmarks'), 'bookmark').map((b) => ({
    title: attr(b, 'content') || attr(b, 'title'),
    page: numAttr(b, 'page', 0),
    color: numAttr(b, 'color', 0),
  }));
  const boxes = elements(element(el, 'background')).map((b) => ({
    name: attr(b, 'name'),
    anchors: attr(b, 'anchors'),
    background: attr(b, 'background'),
    alpha: numAttr(b, 'alpha', 1),
  }));
  return { settings, pages, chapters, bookmarks, boxes, version: attr(el, 'version') };
}

// The book's settings alone (no pages), read from the start of book.xml as soon as its root
// element's start tag has arrived. Null before, and when that tag does not read alone.
export function parseBookSettings(xmlText) {
  const top = xmlRootStart(xmlText);
  return top === null ? null : parseBook(top);
}

// The book's settings and its first `count` pages, read from the start of book.xml alone: the
// frame's files and the first spread's pictures can be asked for before a long book is read
// whole. Null when the book has no more pages than that or its start does not read.
export function parseBookHead(xmlText, count) {
  const head = xmlHead(xmlText, PAGE_NAMES, count);
  return head === null ? null : parseBook(head);
}

// The picture of a page for a language: the low-quality source (scale 0) for
// reading, the high-quality one (scale above 0) for zooming.
export function pickSource(page, lang, high = false) {
  const pic = page && page.picture;
  if (!pic || pic.sources.length === 0) return null;
  const byLang = pic.sources.filter((s) => s.lang === lang);
  const pool = byLang.length ? byLang : pic.sources.filter((s) => s.lang === pic.sources[0].lang);
  const wanted = pool.filter((s) => (high ? s.scale > 0 : !(s.scale > 0)));
  return (wanted[0] || pool[0]).path;
}

// The pictures of a page for a language from the smallest to the largest: the reading
// picture (scale 0), then the zoom pictures by their scale.
export function pageSources(page, lang) {
  const pic = page && page.picture;
  if (!pic || pic.sources.length === 0) return [];
  const byLang = pic.sources.filter((s) => s.lang === lang);
  const pool = byLang.length ? byLang : pic.sources.filter((s) => s.lang === pic.sources[0].lang);
  return [...pool].sort((a, b) => (a.scale > 0 ? a.scale : 0) - (b.scale > 0 ? b.scale : 0));
}

// Search index: "path" or "path,fr(path2)..." in book.xml's searchindex; the
// file holds the pages' texts separated by form feeds.
export function searchIndexPath(searchindex, lang) {
  const parts = String(searchindex || '')
    .split(',')
    .map((p) => p.trim())
    .filter(Boolean);
  if (parts.length === 0) return null;
  let first = null;
  for (const p of parts) {
    const m = /^([^()]+)\((.*)\)$/.exec(p);
    if (m) {
      if (m[1].trim() === lang) return m[2].trim();
    } else if (first === null) first = p;
  }
  return first;
}

export function splitSearchText(text, pages) {
  const chunks = String(text || '').split('\f');
  const out = new Array(pages.length).fill('');
  let c = 0;
  for (const p of pages) {
    if (p.picture) out[p.index] = chunks[c++] || '';
  }
  return out;
}

export function parseContents(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return [];
  const walk = (el) =>
    elements(el, 'content').map((c) => ({
      title: attr(c, 'title'),
      page: numAttr(c, 'page', 0),
      children: walk(c),
    }));
  return walk(root(doc));
}

export function parseButtonConfig(xmlText) {
  const doc = parseXml(xmlText);
  const map = new Map();
  if (!doc) return null;
  for (const b of elements(root(doc))) {
    const name = attr(b, 'name');
    if (name && !map.has(name)) map.set(name, boolAttr(b, 'visible', true));
  }
  return map;
}

export function parsePlaylist(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return null;
  const el = root(doc);
  return {
    playmode: numAttr(el, 'playmode', 1),
    loopmode: numAttr(el, 'loopmode', 1),
    tracks: elements(el, 'music')
      .map((m) => ({ name: attr(m, 'name'), src: attr(m, 'src') }))
      .filter((m) => m.src),
  };
}

export function parseAbout(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return null;
  const el = root(doc);
  return {
    title: attr(el, 'title', 'About'),
    width: numAttr(el, 'width', 400),
    height: numAttr(el, 'height', 300),
    content: text(element(el, 'wincontents')),
  };
}

export function parseBookcase(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return [];
  return elements(root(doc), 'item').map((i) => ({
    title: attr(i, 'title'),
    url: attr(i, 'url'),
    target: attr(i, 'target', '_blank'),
    thumbnail: attr(i, 'thumbnail'),
  }));
}
