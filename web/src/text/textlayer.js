// @ts-check
// The text of a page over its picture: transparent words placed from the
// import's word boxes (the ".words" file beside each page file), so that a
// reader can select and copy the page's text, a search can show where its
// words are, and assistive technology can read the page. The layer lets every
// pointer event through to the turning book unless the book is in selecting
// mode, and never takes page text as markup.
//
// A ".words" file: first line "LLW1 <width> <height>", then one line per line of
// text in reading order, its words parted by tabs, each word
// "<x> <y> <w> <h> <flags> <text>" (tenths of a point from the page's top left;
// flags: 1 = no space after the word, 2 = a word running top to bottom).

/**
 * @typedef {object} Word
 * @property {number} x points
 * @property {number} y
 * @property {number} w
 * @property {number} h
 * @property {string} text
 * @property {string} after what follows the word when the text is copied: ' ', '' or '\n'
 * @property {boolean} vertical
 *
 * @typedef {object} PageWords
 * @property {number} width page size in points
 * @property {number} height
 * @property {Word[]} words in reading order
 *
 * @typedef {HTMLElement & { _llWords?: PageWords, _llFit?: () => void, _llObserver?: ResizeObserver, _llCalibrated?: boolean }} TextLayerElement
 * @typedef {HTMLElement & { _llWord?: Word }} WordElement
 */

export const TEXT_CSS =
  '.ll-text-layer{position:absolute;inset:0;overflow:hidden;pointer-events:none;line-height:1;' +
  'color:transparent;-webkit-user-select:text;user-select:text;z-index:1;--ll-k:1;}' +
  '.ll-text-layer>span{position:absolute;white-space:pre;transform-origin:0 0;font-family:sans-serif;' +
  'font-size:calc(var(--ll-k) * var(--ll-f) * 1px);cursor:text;}' +
  '.ll-text-layer>span.ll-v{writing-mode:vertical-rl;}' +
  '.ll-text-layer ::selection{background:rgba(0,90,255,.35);color:transparent;}' +
  '.ll-text-layer>br{display:none;}' +
  '.ll-selecting .ll-text-layer{pointer-events:auto;}' +
  '.ll-text-hit{position:absolute;background:rgba(255,200,0,.45);mix-blend-mode:multiply;pointer-events:none;' +
  'outline:1px solid rgba(200,120,0,.8);}';

/**
 * The word file beside a page file: its extension replaced by ".words".
 * @param {string} pageFile
 */
export function wordsPath(pageFile) {
  const s = String(pageFile || '');
  const slash = Math.max(s.lastIndexOf('/'), s.lastIndexOf('\\'));
  const dot = s.lastIndexOf('.');
  return (dot > slash + 1 ? s.slice(0, dot) : s) + '.words';
}

/**
 * Reads a ".words" file; null when it is not one.
 * @param {string | null} text
 * @returns {PageWords | null}
 */
export function parseWords(text) {
  if (typeof text !== 'string') return null;
  const lines = text.split('\n');
  const head = /^LLW1 (\d+) (\d+)\s*$/.exec(lines[0] || '');
  if (!head) return null;
  const width = Number(head[1]) / 10;
  const height = Number(head[2]) / 10;
  if (!(width > 0 && height > 0)) return null;
  /** @type {Word[]} */
  const words = [];
  for (let l = 1; l < lines.length; l++) {
    const line = lines[l];
    if (!line) continue;
    const parts = line.split('\t');
    let last = null;
    for (const part of parts) {
      const m = /^(-?\d+) (-?\d+) (\d+) (\d+) (\d+) (.+)$/.exec(part);
      if (!m) continue;
      const flags = Number(m[5]);
      last = {
        x: Number(m[1]) / 10,
        y: Number(m[2]) / 10,
        w: Number(m[3]) / 10,
        h: Number(m[4]) / 10,
        text: m[6].replace(/\u00a0/g, ' '),
        after: flags & 1 ? '' : ' ',
        vertical: !!(flags & 2),
      };
      words.push(last);
    }
    if (last) last.after = '\n';
  }
  if (words.length) words[words.length - 1].after = '';
  return { width, height, words };
}

/**
 * The page's text in reading order as the layer gives it when copied.
 * @param {PageWords} page
 */
export function pageText(page) {
  return page.words.map((w) => w.text + w.after).join('');
}

/** @type {CanvasRenderingContext2D | null} */
let measureContext = null;
const MEASURE_SIZE = 100;

function measure(text) {
  if (!measureContext) {
    const canvas = document.createElement('canvas');
    measureContext = canvas.getContext('2d');
    if (measureContext) measureContext.font = `${MEASURE_SIZE}px sans-serif`;
  }
  return measureContext ? measureContext.measureText(text).width : text.length * MEASURE_SIZE * 0.5;
}

/**
 * A layer of the page's words for a page shown `el.clientWidth` pixels wide.
 * The words are placed in page units; one CSS variable scales the font with
 * the page, so zooming and resizing only refit that variable.
 * @param {PageWords} page
 * @param {{ label?: string }} [options] label: the accessible name of the page's text
 * @returns {TextLayerElement}
 */
export function buildTextLayer(page, { label = '' } = {}) {
  const layer = /** @type {TextLayerElement} */ (document.createElement('div'));
  layer.className = 'll-text-layer';
  if (label) layer.setAttribute('aria-label', label);
  layer.setAttribute('role', 'document');
  layer._llWords = page;
  const W = page.width;
  const H = page.height;
  const fragment = document.createDocumentFragment();
  for (const word of page.words) {
    const span = /** @type {WordElement} */ (document.createElement('span'));
    // Text, never markup: the word becomes a text node. A space after it, also
    // at the end of its line, keeps the words apart for screen readers.
    span.textContent = word.text + (word.after ? ' ' : '');
    span._llWord = word;
    const st = span.style;
    st.left = `${(word.x / W) * 100}%`;
    st.top = `${(word.y / H) * 100}%`;
    const size = word.vertical ? word.w : word.h;
    if (!(size > 0)) continue;
    st.setProperty('--ll-f', String(size));
    const natural = (measure(word.text) * size) / MEASURE_SIZE;
    const along = word.vertical ? word.h : word.w;
    const stretch = natural > 0 && along > 0 ? along / natural : 1;
    if (word.vertical) {
      span.className = 'll-v';
      st.transform = `scaleY(${stretch.toFixed(4)})`;
    } else st.transform = `scaleX(${stretch.toFixed(4)})`;
    fragment.appendChild(span);
    if (word.after === '\n') fragment.appendChild(document.createElement('br'));
  }
  layer.appendChild(fragment);
  layer._llFit = () => {
    const width = layer.clientWidth;
    if (width > 0) layer.style.setProperty('--ll-k', String(width / W));
  };
  installCopy();
  return layer;
}

/**
 * Stretches each word to its box as the browser lays it out: the width measured beforehand
 * can differ where the page's font falls back to another one (right-to-left scripts, rare
 * letters). Every size is read first and then every stretch written, so the layer is laid
 * out once. k: pixels per point of the layer as shown; nothing happens before it is shown.
 * @param {TextLayerElement} layer
 * @param {number} k
 */
function calibrate(layer, k) {
  if (!(k > 0) || !layer.isConnected) return;
  const spans = /** @type {WordElement[]} */ (
    [...layer.children].filter((c) => /** @type {WordElement} */ (c)._llWord)
  );
  const sizes = spans.map((span) => (span.classList.contains('ll-v') ? span.offsetHeight : span.offsetWidth));
  spans.forEach((span, i) => {
    const word = /** @type {Word} */ (span._llWord);
    const along = (word.vertical ? word.h : word.w) * k;
    if (!(sizes[i] > 0 && along > 0)) return;
    span.style.transform = `${word.vertical ? 'scaleY' : 'scaleX'}(${(along / sizes[i]).toFixed(4)})`;
  });
  layer._llCalibrated = true;
}

/**
 * Marks every match of query on the layer's page; the number of matches.
 * Letters compare without regard to case; runs of white space in the query
 * match any word break.
 * @param {TextLayerElement} layer
 * @param {string} query
 */
export function highlight(layer, query) {
  for (const old of layer.querySelectorAll('.ll-text-hit')) old.remove();
  const page = layer._llWords;
  const q = String(query || '')
    .trim()
    .replace(/\s+/g, ' ')
    .toLowerCase();
  if (!page || !q) return 0;
  const starts = [];
  let text = '';
  for (const w of page.words) {
    starts.push(text.length);
    text += w.text.toLowerCase() + (w.after ? ' ' : '');
  }
  const W = page.width;
  const H = page.height;
  let count = 0;
  let wordIndex = 0;
  for (let at = text.indexOf(q); at >= 0; at = text.indexOf(q, at + q.length)) {
    count++;
    const end = at + q.length;
    while (wordIndex + 1 < starts.length && starts[wordIndex + 1] <= at) wordIndex++;
    for (let i = wordIndex; i < page.words.length && starts[i] < end; i++) {
      const w = page.words[i];
      const len = w.text.length || 1;
      const a = Math.max(0, at - starts[i]);
      const b = Math.min(len, end - starts[i]);
      if (b <= a) continue;
      const box = w.vertical
        ? { x: w.x, y: w.y + (w.h * a) / len, w: w.w, h: (w.h * (b - a)) / len }
        : { x: w.x + (w.w * a) / len, y: w.y, w: (w.w * (b - a)) / len, h: w.h };
      const mark = document.createElement('div');
      mark.className = 'll-text-hit';
      Object.assign(mark.style, {
        left: `${(box.x / W) * 100}%`,
        top: `${(box.y / H) * 100}%`,
        width: `${(box.w / W) * 100}%`,
        height: `${(box.h / H) * 100}%`,
      });
      layer.appendChild(mark);
    }
  }
  return count;
}

/**
 * The selected text of text layers in reading order, with the page's spaces
 * and line ends; null when the selection touches no layer.
 * @param {Selection | null} selection
 */
export function selectedText(selection) {
  if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return null;
  const range = selection.getRangeAt(0);
  const spans = [...document.querySelectorAll('.ll-text-layer > span')].filter((s) => range.intersectsNode(s));
  if (spans.length === 0) return null;
  let out = '';
  let lastLayer = null;
  spans.forEach((span, k) => {
    const word = /** @type {WordElement} */ (span)._llWord;
    if (!word) return;
    if (lastLayer && span.parentNode !== lastLayer && !out.endsWith('\n')) out += '\n';
    lastLayer = span.parentNode;
    let from = 0;
    let to = word.text.length;
    const node = span.firstChild;
    if (node && range.startContainer === node) from = Math.min(to, range.startOffset);
    if (node && range.endContainer === node) to = Math.min(to, range.endOffset);
    out += word.text.slice(from, to);
    if (k < spans.length - 1 && !(node && range.endContainer === node)) out += word.after;
  });
  return out.replace(/[ \t]+$/g, '');
}

let copyInstalled = false;
function installCopy() {
  if (copyInstalled) return;
  copyInstalled = true;
  document.addEventListener('copy', (e) => {
    const text = selectedText(document.getSelection());
    if (text === null || !e.clipboardData) return;
    e.clipboardData.setData('text/plain', text);
    e.preventDefault();
  });
}

/**
 * The text at url, or null when there is none.
 * @param {string} url
 * @returns {Promise<string | null>}
 */
function requestText(url) {
  return new Promise((resolve) => {
    try {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', url, true);
      xhr.onload = () =>
        resolve(
          (xhr.status >= 200 && xhr.status < 300) || (xhr.status === 0 && xhr.responseText) ? xhr.responseText : null,
        );
      xhr.onerror = () => resolve(null);
      xhr.onabort = () => resolve(null);
      xhr.send();
    } catch {
      resolve(null);
    }
  });
}

// The script copy of a word file F is F + ".js": LeaflineOfflineWords("<name>", "<text>"),
// the name being the file's path in the book; it is kept under its address.
const OFFLINE_WORDS = new Map();

/**
 * The text of the word file at url from its script copy; null when there is none.
 * @param {string} url
 * @returns {Promise<string | null>}
 */
function offlineWords(url) {
  const g = /** @type {any} */ (globalThis);
  if (!g.LeaflineOfflineWords) {
    g.LeaflineOfflineWords = (/** @type {unknown} */ name, /** @type {unknown} */ text) => {
      const script = document.currentScript;
      if (script instanceof HTMLScriptElement && typeof text === 'string') OFFLINE_WORDS.set(script.src, text);
    };
  }
  return new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = url + '.js';
    const done = () => {
      script.remove();
      const text = OFFLINE_WORDS.get(script.src);
      OFFLINE_WORDS.delete(script.src);
      resolve(text === undefined ? null : text);
    };
    script.onload = done;
    script.onerror = done;
    document.head.appendChild(script);
  });
}

/**
 * The text layers of one book view: fetched once per page file, laid over
 * each shown page, highlighted with the current search.
 */
export class TextLayers {
  /**
   * @param {{ text: (path: string) => Promise<string | null>, url: (path: string) => string, archive?: unknown, offline?: boolean | null }} loader
   */
  constructor(loader) {
    this.loader = loader;
    /** @type {Map<string, Promise<PageWords | null>>} */
    this.cache = new Map();
    this.query = '';
    /** @type {Set<TextLayerElement>} */
    this.live = new Set();
  }

  /**
   * The words of a page file (null for older books without them).
   * @param {string} pageFile
   */
  words(pageFile) {
    const path = wordsPath(pageFile);
    let p = this.cache.get(path);
    if (!p) {
      // A book in a movie's tail reads its files from the archive; any other is
      // asked directly, so that a page without word boxes (a picture, an older
      // book) changes nothing in how the loader reads the book's own files.
      const text = this.loader.archive ? this.loader.text(path) : this.request(path);
      p = text.then(
        (t) => parseWords(t),
        () => null,
      );
      this.cache.set(path, p);
    }
    return p;
  }

  /**
   * The text of a word file read directly; for a book opened from disk, whose
   * files cannot be requested, from the script copy beside it (F + ".js").
   * @param {string} path
   * @returns {Promise<string | null>}
   */
  async request(path) {
    const url = this.loader.url(path);
    const onDisk = url.startsWith('file:');
    if (!onDisk || this.loader.offline !== true) {
      const text = await requestText(url);
      if (text !== null || !onDisk) return text;
    }
    return offlineWords(url);
  }

  /**
   * Lays the text of pageFile over host (which shows the page picture) unless
   * the host was emptied meanwhile (isCurrent false). Returns the layer.
   * @param {HTMLElement} host
   * @param {string} pageFile
   * @param {{ label?: string, isCurrent?: () => boolean, half?: 'left' | 'right' | null }} [options]
   */
  async attach(host, pageFile, { label = '', isCurrent = () => true, half = null } = {}) {
    if (!pageFile) return null;
    const page = await this.words(pageFile);
    if (!page || !isCurrent() || !host.isConnected) return null;
    for (const old of host.querySelectorAll(':scope > .ll-text-layer')) {
      const stale = /** @type {TextLayerElement} */ (old);
      if (stale._llObserver) stale._llObserver.disconnect();
      old.remove();
    }
    const layer = buildTextLayer(page, { label });
    // Over the picture as it is shown: fitted into the host keeping the page's
    // proportions, or for a landscape page's half twice the host's width.
    layer._llFit = () => {
      const hw = host.clientWidth;
      const hh = host.clientHeight;
      if (!(hw > 0 && hh > 0)) return;
      let box;
      if (half) box = { left: half === 'right' ? -hw : 0, top: 0, width: hw * 2, height: hh };
      else {
        const k = Math.min(hw / page.width, hh / page.height);
        const width = page.width * k;
        const height = page.height * k;
        box = { left: (hw - width) / 2, top: (hh - height) / 2, width, height };
      }
      Object.assign(layer.style, {
        inset: 'auto',
        left: `${box.left}px`,
        top: `${box.top}px`,
        width: `${box.width}px`,
        height: `${box.height}px`,
      });
      layer.style.setProperty('--ll-k', String(box.width / page.width));
      if (!layer._llCalibrated) calibrate(layer, box.width / page.width);
    };
    host.appendChild(layer);
    layer._llFit();
    if (typeof ResizeObserver !== 'undefined') {
      layer._llObserver = new ResizeObserver(() => layer._llFit && layer._llFit());
      layer._llObserver.observe(host);
    }
    this.live.add(layer);
    if (this.query) highlight(layer, this.query);
    return layer;
  }

  /**
   * Highlights query on every shown page; the number of matches shown.
   * @param {string} query
   */
  setQuery(query) {
    this.query = String(query || '');
    let count = 0;
    for (const layer of [...this.live]) {
      if (!layer.isConnected) this.live.delete(layer);
      else count += highlight(layer, this.query);
    }
    return count;
  }
}

/**
 * Switches a book between turning (pointer events go to the book) and
 * selecting (they go to the text). Returns the new state.
 * @param {HTMLElement} stage the element every page is inside
 * @param {boolean} [on]
 */
export function setSelecting(stage, on) {
  const next = on === undefined ? !stage.classList.contains('ll-selecting') : on;
  stage.classList.toggle('ll-selecting', next);
  if (!(/** @type {any} */ (stage)._llSelectGuard)) {
    // While selecting, a press on the text starts a selection, not a turn.
    const guard = (e) => {
      if (stage.classList.contains('ll-selecting') && e.target instanceof Element && e.target.closest('.ll-text-layer'))
        e.stopPropagation();
    };
    for (const type of ['mousedown', 'touchstart', 'pointerdown']) stage.addEventListener(type, guard, true);
    /** @type {any} */ (stage)._llSelectGuard = guard;
  }
  return next;
}
