// @ts-check
// The book's reader-interface languages: files/langs/<code>/<file>.xml, whose
// children carry the text's key in their "name" attribute.
import { parseXml, root, attr, elements } from '../core/xml.js';
import { DEFAULT_TEXTS, format } from './texts.js';

export const LANGUAGE_FILES = [
  'magazine.xml',
  'megazine.xml',
  'navigationbar.xml',
  'bookcase.xml',
  'bookmarks.xml',
  'thumbnails.xml',
  'draw.xml',
  'toc.xml',
  'printpdf.xml',
  'search.xml',
  'print.xml',
  'zoom.xml',
  'slideshow.xml',
  'password.xml',
  'select.xml',
];

// Languages whose script runs from the right: the player's bars and panels follow it.
const RIGHT_TO_LEFT = new Set(['ar', 'fa', 'he', 'ur']);

/** @param {string} code */
export function textDirection(code) {
  return RIGHT_TO_LEFT.has(String(code).toLowerCase()) ? 'rtl' : 'ltr';
}

export function parseLanguageFile(xmlText, into = {}) {
  const doc = parseXml(xmlText);
  if (!doc) return into;
  for (const el of elements(root(doc))) {
    const name = attr(el, 'name');
    if (name && el.textContent.trim() !== '') into[name] = el.textContent;
  }
  return into;
}

export class Languages {
  constructor(loader, { langPath = 'files/langs/', flagPath = 'files/flags/' } = {}) {
    this.loader = loader;
    this.langPath = langPath.endsWith('/') ? langPath : langPath + '/';
    this.flagPath = flagPath.endsWith('/') ? flagPath : flagPath + '/';
    this.codes = ['en'];
    this.current = 'en';
    this.texts = { ...DEFAULT_TEXTS };
    this.cache = new Map();
  }

  setCodes(list) {
    const codes = String(list || '')
      .split(',')
      .map((c) => c.trim())
      .filter(Boolean);
    this.codes = codes.length ? [...new Set(codes)] : ['en'];
  }

  flagUrl(code) {
    return this.loader.url(this.flagPath + code + '.png');
  }

  async load(code) {
    if (this.cache.has(code)) return this.cache.get(code);
    const texts = {};
    const results = await Promise.all(LANGUAGE_FILES.map((f) => this.loader.text(this.langPath + code + '/' + f)));
    for (const t of results) if (t) parseLanguageFile(t, texts);
    this.cache.set(code, texts);
    return texts;
  }

  async use(code) {
    const texts = await this.load(code);
    this.current = code;
    this.texts = { ...DEFAULT_TEXTS, ...texts };
    return this.texts;
  }

  async displayName(code) {
    const texts = await this.load(code);
    return texts.LNG_LANGUAGE_NAME || code;
  }

  t(key, ...values) {
    const v = this.texts[key];
    return format(v === undefined ? key : v, ...values);
  }
}
