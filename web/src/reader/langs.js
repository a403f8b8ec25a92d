// @ts-check
// The book's interface languages in the HTML5 reader: the same language files as the book
// player's (data/langs/<code>/*.xml beside the reader's data, flags in data/flags/), listed
// in data/languages.xml. The reader's own texts are named after the files' keys.
import { parseXml, root, attr, elements } from '../core/xml.js';

/** The reader's text names and the language files' keys that give them. */
export const READER_KEYS = {
  toc: 'LNG_TOC',
  thumbs: 'LNG_THUMBNAILS',
  sns: 'LNG_SHARE',
  print: 'LNG_PRINT',
  about: 'LNG_ABOUT',
  issues: 'LNG_BOOKCASE',
  download: 'LNG_DOWNLOAD',
  close: 'LNG_CLOSE',
  zoom: 'LNG_ZOOM_SLIDER',
  autoflip: 'LNG_PLAY',
  search: 'LNG_SEARCH',
  hightlight: 'LNG_TEXT_SELECT',
  bookmark: 'LNG_BOOKMARKS',
  fullscreen: 'LNG_FULLSCREEN',
  back: 'LNG_PREV_PAGE',
  next: 'LNG_NEXT_PAGE',
  noResult: 'LNG_SEARCH_NO_RESULT',
  password: 'LNG_PASSWORD_TITLE',
  wrong: 'LNG_PASSWORD_WRONG',
  open: 'LNG_PASSWORD_BUTTON',
  unverified: 'LNG_UNVERIFIED',
  missing: 'LNG_PAGE_MISSING',
  find: 'LNG_SEARCH_BUTTON',
  lang: 'LNG_LANGUAGE',
  gotoPage: 'LNG_GOTO_PAGE',
};

/**
 * The codes of data/languages.xml (<languages><language code="en"/>…), in order; a code
 * that is not a plain name is left out.
 * @param {string | null} xmlText
 */
export function parseLanguageList(xmlText) {
  const doc = xmlText ? parseXml(xmlText) : null;
  if (!doc) return [];
  const codes = elements(root(doc), 'language')
    .map((l) => attr(l, 'code'))
    .filter((c) => /^[A-Za-z0-9_-]+$/.test(c));
  return [...new Set(codes)];
}

/**
 * The reader's texts in a language: the English ones with what the language's files give.
 * @template {Record<string, string>} T
 * @param {T} english the reader's own texts
 * @param {Record<string, string>} fileTexts key -> text of the language's files
 * @returns {T}
 */
export function readerTexts(english, fileTexts) {
  /** @type {Record<string, string>} */
  const out = { ...english };
  for (const [name, key] of Object.entries(READER_KEYS)) {
    const text = fileTexts[key];
    if (typeof text === 'string' && text.trim() !== '') out[name] = text;
  }
  return /** @type {T} */ (out);
}
