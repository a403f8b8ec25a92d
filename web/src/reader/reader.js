// @ts-check
// The HTML5 reader (mobile/ of a published book): reads mobile/data/*.xml and
// shows the page renditions — one page in portrait, two in landscape — with
// swipe, pinch zoom and the menus of bookinfo.xml.
import { PageFlip } from 'page-flip';
import { lightenFrames, startHidden } from '../core/pageflip.js';
import { Loader } from '../core/loader.js';
import { parseXml, root, attr, boolAttr, numAttr, elements, element, text, xmlHead } from '../core/xml.js';
import { mobileCheckToken } from '../core/check.js';
import { verifyPassword } from '../core/password.js';
import { colorFromNumber } from '../core/expr.js';
import { h, icon, clear, safeUrl } from '../player/dom.js';
import { ICONS } from '../player/icons.js';
import { parseContents } from '../player/book.js';
import { READER_CSS } from './styles.js';
import { TextLayers, TEXT_CSS, setSelecting } from '../text/textlayer.js';
import { ACCESS_CSS, turnStill } from '../text/access.js';
import { readElements } from '../elements/model.js';
import { drawLayer } from '../elements/draw.js';
import { bindLayer } from '../elements/interact.js';
import { bookKey, readState, saveState } from '../core/memory.js';
import { Languages, textDirection } from '../player/langs.js';
import { parseLanguageList, readerTexts } from './langs.js';

const T = {
  toc: 'Contents',
  thumbs: 'Pages',
  sns: 'Share',
  print: 'Print',
  setting: 'Settings',
  about: 'About',
  issues: 'Issues',
  pdf: 'PDF',
  download: 'Download',
  close: 'Close',
  help: 'Help',
  info: 'Info',
  zoom: 'Zoom',
  autoflip: 'Auto flip',
  search: 'Search',
  hightlight: 'Select text',
  bookmark: 'Bookmarks',
  notes: 'Notes',
  fullscreen: 'Fullscreen',
  sound: 'Sound',
  back: 'Previous page',
  next: 'Next page',
  noResult: 'No page contains this text.',
  password: 'This book is protected. Enter the password to read on.',
  wrong: 'Wrong password.',
  open: 'Open',
  unverified: 'Unverified edition',
  missing: 'This page could not be loaded',
  find: 'Find',
  helpText: 'Swipe or tap the page edges to turn pages. Pinch or double-tap to zoom.',
  lang: 'Language',
  gotoPage: 'Go to page',
};

const SVG = {
  toc: ICONS.toc,
  thumbs: ICONS.thumbnails,
  sns: ICONS.share,
  print: ICONS.print,
  about: ICONS.about,
  close: ICONS.exit,
  download: ICONS.download,
  pdf: ICONS.download,
  issues: ICONS.bookcase,
  setting: ICONS.lang,
  help: ICONS.about,
  info: ICONS.about,
  zoom: ICONS.zoomin,
  autoflip: ICONS.play,
  search: ICONS.search,
  hightlight: ICONS.textselect,
  bookmark: ICONS.bookmarks,
  notes: ICONS.draw,
  fullscreen: ICONS.fullscreen,
  sound: ICONS.mute,
  back: ICONS.previous,
  next: ICONS.next,
  lang: ICONS.lang,
};

const LEFT = ['issues', 'toc', 'thumbs', 'sns', 'print', 'pdf', 'download', 'setting', 'about', 'close'];
const BOTTOM = [
  'help',
  'info',
  'zoom',
  'autoflip',
  'search',
  'hightlight',
  'bookmark',
  'notes',
  'fullscreen',
  'sound',
  'back',
  'next',
];

function readButtons(el, names) {
  const out = [];
  for (const n of names) {
    const b = element(el, n);
    if (!b) continue;
    out.push({ name: n, visible: boolAttr(b, 'visible', false), icon: attr(b, 'icon'), url: attr(b, 'url') });
  }
  return out;
}

export function parseBookInfo(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return null;
  const el = root(doc);
  const left = element(el, 'leftmenu');
  const bottom = element(el, 'bottommenu');
  return {
    pageWidth: numAttr(el, 'pageWidth', 0),
    pageHeight: numAttr(el, 'pageHeight', 0),
    title: attr(el, 'title'),
    companyURL: attr(el, 'companyURL'),
    companyName: attr(el, 'companyName'),
    rightToLeft: boolAttr(el, 'rightToLeft', false),
    autoFlipSeconds: numAttr(el, 'autoFlipSeconds', 5),
    bgColor: numAttr(el, 'bgColor', 0x454545),
    bgImage: attr(el, 'bgImage'),
    autoFlip: boolAttr(el, 'autoFlip', false),
    ab: attr(el, 'ab'),
    hardCover: boolAttr(el, 'hardCover', false),
    password: attr(el, 'password'),
    left: left ? readButtons(left, LEFT) : [],
    bottom: bottom ? readButtons(bottom, BOTTOM) : [],
  };
}

export function parsePages(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return { ab: null, pages: [] };
  const el = root(doc);
  return {
    ab: attr(el, 'ab', null),
    pages: elements(el, 'page').map((p) => ({
      id: numAttr(p, 'id', 0),
      source: attr(p, 'source'),
      medium: attr(p, 'medium'),
      thumb: attr(p, 'thumb'),
      links: pageLinks(p),
    })),
  };
}

// A page's links to other pages (from its PDF): <link page x y width height/>, the area in
// fractions of the page.
function pageLinks(pageEl) {
  const out = [];
  for (const l of elements(pageEl, 'link')) {
    const link = {
      page: numAttr(l, 'page', 0),
      x: numAttr(l, 'x', NaN),
      y: numAttr(l, 'y', NaN),
      width: numAttr(l, 'width', NaN),
      height: numAttr(l, 'height', NaN),
    };
    const inside = [link.x, link.y, link.width, link.height].every((v) => Number.isFinite(v) && v >= 0 && v <= 1);
    if (Number.isInteger(link.page) && link.page > 0 && inside && link.width > 0 && link.height > 0) out.push(link);
  }
  return out;
}

function parseSearch(xmlText) {
  const doc = parseXml(xmlText);
  const map = new Map();
  if (!doc) return map;
  for (const p of elements(root(doc), 'page')) {
    const n = numAttr(p, 'pageNumber', 0);
    map.set(n, (map.get(n) ? map.get(n) + '\n' : '') + text(element(p, 'text')));
  }
  return map;
}

function parseItems(xmlText, kind) {
  const doc = parseXml(xmlText);
  if (!doc) return [];
  return elements(root(doc), kind).map((e) => ({
    kind,
    page: numAttr(e, 'page', 0),
    pagewidth: numAttr(e, 'pagewidth', 0),
    pageheight: numAttr(e, 'pageheight', 0),
    x: numAttr(e, 'x', 0),
    y: numAttr(e, 'y', 0),
    width: numAttr(e, 'width', 0),
    height: numAttr(e, 'height', 0),
    image: attr(e, 'image'),
    destination: attr(e, 'destination'),
    youtubeId: attr(e, 'youtubeId'),
    url: attr(e, 'url'),
    content: attr(e, 'content'),
    fontColor: attr(e, 'fontColor'),
    fontSize: numAttr(e, 'fontSize', 12),
    fontName: attr(e, 'fontName'),
  }));
}

function parseSounds(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return null;
  const el = root(doc);
  const flip = element(el, 'flipping');
  const bg = element(el, 'background');
  return {
    ab: attr(el, 'ab', null),
    flipping: flip ? { enable: boolAttr(flip, 'enable', false), url: attr(flip, 'url') } : null,
    background: bg ? boolAttr(bg, 'enable', false) : false,
    pages: elements(element(el, 'soundpages') || element(el, 'pages'), 'sound').map((s) => ({
      page: numAttr(s, 'pageNumber', 0),
      url: attr(s, 'url'),
      repeat: boolAttr(s, 'repeat', false),
    })),
  };
}

let cssDone = false;

export class Reader {
  /**
   * @param {HTMLElement} container
   * @param {{ baseUrl?: string }} [options] baseUrl: the folder of the edition (mobile/)
   */
  constructor(container, { baseUrl } = {}) {
    this.container = container;
    this.loader = new Loader(baseUrl, { dataScript: 'data/bookdata.js' });
    this.zoom = 1;
    // The pages' text over their pictures (selecting, search marks, screen readers).
    this.text = new TextLayers(this.loader);
    // The interface texts: English until the book's languages are read.
    this.T = { ...T };
    this.langs = new Languages(this.loader, { langPath: 'data/langs/', flagPath: 'data/flags/' });
  }

  async start() {
    performance.mark('lr-start');
    if (!cssDone) {
      document.head.appendChild(h('style', { text: READER_CSS + TEXT_CSS + ACCESS_CSS }));
      cssDone = true;
    }
    this.container.classList.add('lr-root');
    // The opening pages' pictures are asked for as soon as the start of the page list has
    // arrived, ahead of the other description files and the interface texts; the whole list is
    // read while the interface texts are on their way.
    let opened = false;
    const askOpening = (/** @type {string | null} */ t, whole = false) => {
      if (opened) return;
      const head = t ? this.openingHead(t) : null;
      if (head === null && !whole) return;
      opened = true;
      this.prefetchOpening(parsePages(head ?? t ?? '<pages/>').pages);
    };
    const pagesRead = this.loader.text('data/pages.xml', { partial: (t) => askOpening(t) }).then((t) => {
      performance.mark('lr-pages-fetched');
      askOpening(t, true);
      return t;
    });
    const [infoT, pagesT, soundsT, contentsT, bookmarksT, languagesT] = await Promise.all([
      this.loader.text('data/bookinfo.xml'),
      pagesRead,
      ...['data/sounds.xml', 'data/contents.xml', 'data/bookmarks.xml', 'data/languages.xml'].map((p) =>
        this.loader.text(p),
      ),
    ]);
    performance.mark('lr-files-fetched');
    const languageRead = this.useLanguage(parseLanguageList(languagesT));
    const pl = pagesT ? parsePages(pagesT) : { ab: null, pages: [] };
    performance.mark('lr-pages-read');
    await languageRead;
    performance.mark('lr-texts-read');
    this.info = (infoT && parseBookInfo(infoT)) || parseBookInfo('<bookinfo/>');
    this.pages = pl.pages;
    this.firstPages = pl.pages;
    await this.useEditionPages();
    this.sounds = soundsT ? parseSounds(soundsT) : null;
    this.contents = contentsT ? parseContents(contentsT) : [];
    this.bookmarks = bookmarksT
      ? elements(root(parseXml(bookmarksT)), 'bookmark').map((b) => ({
          title: attr(b, 'content') || attr(b, 'title'),
          page: numAttr(b, 'page', 1),
        }))
      : [];
    document.title = this.info.title || document.title;
    this.build();
    performance.mark('lr-book-built');
    // The page a reader left this book at, in this browser.
    this.memoryKey = bookKey(location.href);
    const last = readState(this.memoryKey).page;
    if (last > 1 && last <= this.pages.length) this.goTo(last);
    this.check(pl.ab);
    if (this.info.password) this.askPassword();
    this.loadItems();
    if (this.info.autoFlip) this.autoFlip(true);
    await this.firstShown;
    this.opening = [];
    return this;
  }

  // The start of the page list as far as the pages the reader opens at; null when the list
  // (or the part of it received) is no longer than that.
  openingHead(pagesText) {
    const last = readState(bookKey(location.href)).page;
    return xmlHead(pagesText, ['page'], Math.max(2, last + 1));
  }

  // Starts loading the pictures of the pages the reader opens at (the page left at last, else
  // the cover), so that the page's own picture finds them on the way.
  prefetchOpening(pages) {
    const last = readState(bookKey(location.href)).page;
    const at = last > 1 && last <= pages.length ? last - 1 : 0;
    this.opening = [];
    for (const idx of [at, at + 1, at - 1]) {
      const p = pages[idx];
      if (!p || !(p.medium || p.source)) continue;
      const img = new Image();
      img.src = this.loader.url(p.medium || p.source);
      this.opening.push(img);
    }
  }

  check(pagesAb) {
    const i = this.info;
    const want = (kind) => mobileCheckToken(i.pageWidth, i.pageHeight, kind);
    const soundsOk = !this.sounds || this.sounds.ab === null || this.sounds.ab === want('sounds');
    const ok = i.ab === want('bookinfo') && (pagesAb === null || pagesAb === want('pages')) && soundsOk;
    if (!ok && this.pages.length) this.notice(this.T.unverified);
  }

  notice(t) {
    this.noticeEl.hidden = false;
    this.noticeEl.textContent = t;
  }

  build() {
    const i = this.info;
    this.firstShown = new Promise((r) => {
      this.resolveShown = r;
    });
    this.stage = h('div', { class: 'lr-stage' });
    this.stage.style.backgroundColor = colorFromNumber(i.bgColor & 0xffffff);
    if (i.bgImage) this.stage.style.backgroundImage = `url("${this.loader.url(i.bgImage).replace(/"/g, '%22')}")`;
    this.top = h('div', { class: 'lr-bar lr-top' }, h('span', { class: 'lr-title', text: i.title }));
    this.topButtons = h('div', { class: 'lr-buttons' });
    this.top.appendChild(this.topButtons);
    this.bottom = h('div', { class: 'lr-bar lr-bottom' });
    this.bookArea = h('div', { class: 'lr-book-area' });
    this.noticeEl = h('div', { class: 'lr-notice', hidden: true });
    this.panel = h('div', { class: 'lr-panel', hidden: true });
    this.pageNo = h('span', { class: 'lr-pageno' });
    this.stage.append(this.top, this.bookArea, this.bottom, this.panel, this.noticeEl);
    clear(this.container).appendChild(this.stage);
    for (const b of i.left) if (b.visible) this.topButtons.appendChild(this.button(b));
    if (this.langs.codes.length > 1) this.topButtons.appendChild(this.button({ name: 'lang' }));
    this.markLanguage();
    for (const b of i.bottom) if (b.visible) this.bottom.appendChild(this.button(b));
    this.bottom.appendChild(this.pageNo);
    this.buildBook();
    window.addEventListener('resize', () => {
      if (this.flip) {
        this.flip.update();
        this.changed();
      }
    });
    this.bindGestures();
  }

  button(b) {
    const label = this.T[b.name] || b.name;
    const el = h('button', { type: 'button', class: 'lr-btn', 'data-id': b.name, title: label, 'aria-label': label });
    if (b.icon && !/[<>"]/.test(b.icon)) {
      const img = h('img', { src: this.loader.url(b.icon), alt: '' });
      img.addEventListener(
        'error',
        () => {
          img.replaceWith(icon(SVG[b.name] || ICONS.about));
        },
        { once: true },
      );
      el.appendChild(img);
    } else el.appendChild(icon(SVG[b.name] || ICONS.about));
    el.addEventListener('click', () => this.press(b));
    return el;
  }

  press(b) {
    switch (b.name) {
      case 'back':
        return this.turn(-1);
      case 'next':
        return this.turn(1);
      case 'zoom':
        return this.setZoom(this.zoom > 1 ? 1 : 2);
      case 'autoflip':
        return this.autoFlip(!this.timer);
      case 'fullscreen':
        return document.fullscreenElement
          ? document.exitFullscreen()
          : this.container.requestFullscreen && this.container.requestFullscreen().catch(() => {});
      case 'toc':
        return this.showList(this.T.toc, this.flatContents());
      case 'bookmark':
        return this.showList(
          this.T.bookmark,
          this.bookmarks.map((m) => ({ title: m.title, page: m.page })),
        );
      case 'thumbs':
        return this.showThumbs();
      case 'search':
        return this.showSearch();
      case 'sns':
        return this.showText(this.T.sns, location.href);
      case 'print':
        return window.print();
      case 'about':
        return this.showText(this.T.about, [this.info.companyName, this.info.companyURL].filter(Boolean).join('\n'));
      case 'help':
        return this.showText(this.T.help, this.T.helpText);
      case 'sound':
        this.soundOn = this.soundOn === false;
        if (!this.soundOn && this.pageAudio) this.pageAudio.pause();
        return null;
      case 'hightlight': {
        // Switches between turning and selecting the pages' text.
        const on = setSelecting(this.stage);
        const el = this.stage.querySelector('[data-id="hightlight"]');
        if (el) el.setAttribute('aria-pressed', String(on));
        return on;
      }
      case 'notes':
        return this.showNotes();
      case 'setting':
        return this.showSettings();
      case 'lang':
        return this.showLanguages();
      case 'info':
      case 'download':
      case 'pdf':
      case 'issues': {
        const u = safeUrl(b.url || (b.name === 'info' ? this.info.companyURL : ''));
        if (u) window.open(u, '_blank', 'noopener');
        return null;
      }
      case 'close':
        return window.close();
      default:
        return null;
    }
  }

  flatContents() {
    const out = [];
    const walk = (list, depth) => {
      for (const c of list) {
        out.push({ title: c.title, page: c.page, depth });
        walk(c.children, depth + 1);
      }
    };
    walk(this.contents, 0);
    return out;
  }

  // ------------------------------------------------------------------ book

  buildBook() {
    const i = this.info;
    const w = i.pageWidth || 600;
    const hgt = i.pageHeight || 800;
    this.rtl = i.rightToLeft;
    const order = this.rtl ? [...this.pages].reverse() : this.pages;
    this.leafEls = [];
    // The page elements are copies of two made once (a long book has many), hidden until
    // page-flip draws them.
    const [soft, hard] = startHidden(
      ['soft', 'hard'].map((density) =>
        h('div', { class: 'lr-page', dataset: { density } }, h('div', { class: 'lr-leaf' })),
      ),
    );
    const els = order.map((p, k) => {
      const idx = this.rtl ? this.pages.length - 1 - k : k;
      const cover = idx === 0 || idx === this.pages.length - 1;
      const el = /** @type {HTMLElement} */ ((i.hardCover && cover ? hard : soft).cloneNode(true));
      const inner = /** @type {HTMLElement} */ (el.firstElementChild);
      inner.dataset.page = String(idx + 1);
      this.leafEls[idx] = inner;
      return el;
    });
    if (els.length === 0) {
      this.bookArea.appendChild(h('div', { class: 'lr-missing', text: this.T.missing }));
      this.resolveShown();
      return;
    }
    this.bookEl = h('div', { class: 'lr-book' });
    this.bookArea.appendChild(this.bookEl);
    this.flip = new PageFlip(this.bookEl, {
      width: w,
      height: hgt,
      size: 'stretch',
      minWidth: 100,
      maxWidth: 3000,
      minHeight: 100,
      maxHeight: 4000,
      showCover: true,
      usePortrait: true,
      autoSize: false,
      mobileScrollSupport: false,
      maxShadowOpacity: 0.5,
      flippingTime: 600,
      startPage: this.rtl ? this.pages.length - 1 : 0,
    });
    this.flip.on('flip', () => this.changed());
    this.flip.on('changeOrientation', () => this.changed());
    this.flip.on('changeState', (e) => {
      if (e.data === 'flipping') this.flipSound();
    });
    this.flip.loadFromHTML(els);
    lightenFrames(this.flip);
    this.forceOrientation();
    this.changed();
  }

  // Portrait screens read one page, landscape screens two.
  forceOrientation() {
    if (!this.flip) return;
    const portrait = window.innerHeight > window.innerWidth;
    const s = this.flip.getSettings();
    s.usePortrait = true;
    s.minWidth = portrait ? Math.max(100, this.bookArea.clientWidth) : 100;
    this.flip.update();
  }

  visible() {
    if (!this.flip) return [];
    const f = this.flip.getCurrentPageIndex();
    const n = this.pages.length;
    const portrait = this.flip.getOrientation() === 'portrait';
    let list = [f];
    if (!portrait && f > 0 && f + 1 < n) list.push(f + 1);
    if (this.rtl) list = list.map((x) => n - 1 - x);
    return list.sort((a, b) => a - b);
  }

  changed() {
    const vis = this.visible();
    if (vis.length === 0) return;
    const lo = Math.max(0, vis[0] - 3);
    const hi = Math.min(this.pages.length - 1, vis[vis.length - 1] + 4);
    this.leafEls.forEach((el, idx) => {
      if (idx >= lo && idx <= hi) this.fill(el, idx);
      else if (el.dataset.filled) {
        clear(el);
        delete el.dataset.filled;
        delete el.dataset.ready;
      }
    });
    this.pageNo.textContent = vis.map((x) => x + 1).join('-') + ' / ' + this.pages.length;
    this.stage.dataset.pages = vis.map((x) => x + 1).join(',');
    if (this.memoryKey) saveState(this.memoryKey, { page: vis[0] + 1 });
    this.playPageSounds(vis);
    if (this.elementPages) this.elementsVisible();
    if (this.zoom > 1) this.renderZoom();
  }

  fill(el, idx) {
    if (el.dataset.filled) return;
    el.dataset.filled = '1';
    const p = this.pages[idx];
    const img = h('img', { class: 'lr-pic', alt: '', draggable: 'false' });
    img.addEventListener('load', () => this.ready(el));
    img.addEventListener('error', () => {
      clear(el).appendChild(
        h('div', { class: 'lr-missing' }, h('b', { text: String(idx + 1) }), h('span', { text: this.T.missing })),
      );
      this.ready(el);
    });
    img.src = this.loader.url(p.medium || p.source);
    el.appendChild(img);
    this.placeItems(el, idx + 1);
    this.drawLinks(el, p.links);
    this.firstShown.then(() => this.text.attach(el, p.source, { label: String(idx + 1) }));
  }

  // The page's links to other pages as areas that turn there.
  drawLinks(el, links) {
    if (!links || links.length === 0) return;
    const layer = h('div', { class: 'lr-links' });
    for (const link of links) {
      const target = link.page;
      const area = h('a', {
        class: 'lr-pagelink',
        href: `#page=${target}`,
        'aria-label': `${this.T.gotoPage} ${target}`,
        dataset: { target: String(target) },
      });
      Object.assign(area.style, {
        left: `${link.x * 100}%`,
        top: `${link.y * 100}%`,
        width: `${link.width * 100}%`,
        height: `${link.height * 100}%`,
      });
      // Neither turning nor zooming starts under a link.
      for (const type of ['pointerdown', 'mousedown', 'touchstart', 'dblclick'])
        area.addEventListener(type, (e) => e.stopPropagation());
      area.addEventListener('click', (e) => {
        e.preventDefault();
        e.stopPropagation();
        if (this.zoom > 1) this.setZoom(1);
        this.goTo(target);
      });
      layer.appendChild(area);
    }
    el.appendChild(layer);
  }

  ready(el) {
    el.dataset.ready = '1';
    if (this.shown) return;
    const vis = this.visible();
    if (vis.every((i) => this.leafEls[i].dataset.ready === '1')) {
      this.shown = true;
      this.stage.dataset.ready = '1';
      this.resolveShown();
    }
  }

  turn(dir) {
    if (!this.flip) return;
    const forward = this.rtl ? dir < 0 : dir > 0;
    if (turnStill(this.flip, forward)) return;
    if (forward) this.flip.flipNext('bottom');
    else this.flip.flipPrev('bottom');
  }

  goTo(pageNumber) {
    if (!this.flip) return;
    const idx = Math.max(0, Math.min(this.pages.length - 1, pageNumber - 1));
    this.flip.turnToPage(this.rtl ? this.pages.length - 1 - idx : idx);
    this.changed();
  }

  autoFlip(on) {
    clearInterval(this.timer);
    this.timer = null;
    if (on) {
      this.timer = setInterval(
        () => {
          const vis = this.visible();
          if (vis.includes(this.pages.length - 1)) this.autoFlip(false);
          else this.turn(1);
        },
        Math.max(1, this.info.autoFlipSeconds) * 1000,
      );
    }
  }

  // ------------------------------------------------------------------ zoom and gestures

  setZoom(z) {
    this.zoom = Math.max(1, Math.min(4, z));
    this.stage.dataset.zoom = String(this.zoom);
    if (this.zoom > 1) this.renderZoom();
    else if (this.zoomLayer) {
      this.zoomLayer.remove();
      this.zoomLayer = null;
    }
  }

  renderZoom() {
    if (!this.zoomLayer) {
      this.zoomLayer = h('div', { class: 'lr-zoom' });
      this.zoomLayer.addEventListener('dblclick', () => this.setZoom(1));
      this.bookArea.appendChild(this.zoomLayer);
    }
    clear(this.zoomLayer);
    const rect = this.flip.getBoundsRect();
    const row = h('div', { class: 'lr-zoom-row' });
    const vis = this.visible();
    const layer = this.zoomLayer;
    for (const idx of this.rtl ? [...vis].reverse() : vis) {
      const p = this.pages[idx];
      const img = h('img', { class: 'lr-pic', src: this.loader.url(p.source || p.medium), alt: '' });
      // The page's text over the enlarged picture, as over the book's page.
      const host = h('div', { class: 'lr-zoom-page', dataset: { page: String(idx + 1) } }, img);
      host.style.width = `${rect.pageWidth * this.zoom}px`;
      host.style.height = `${rect.height * this.zoom}px`;
      this.drawLinks(host, p.links);
      row.appendChild(host);
      this.text.attach(host, p.source, {
        label: String(idx + 1),
        isCurrent: () => this.zoomLayer === layer && row.isConnected,
      });
    }
    this.zoomLayer.appendChild(row);
  }

  bindGestures() {
    const pts = new Map();
    let startDist = 0;
    let startZoom = 1;
    this.stage.addEventListener('pointerdown', (e) => {
      pts.set(e.pointerId, e);
      if (pts.size === 2) {
        const [a, b] = [...pts.values()];
        startDist = Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
        startZoom = this.zoom;
      }
    });
    this.stage.addEventListener('pointermove', (e) => {
      if (!pts.has(e.pointerId)) return;
      pts.set(e.pointerId, e);
      if (pts.size === 2 && startDist > 0) {
        const [a, b] = [...pts.values()];
        const d = Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
        this.setZoom(Math.round(startZoom * (d / startDist) * 4) / 4);
      }
    });
    const up = (e) => {
      pts.delete(e.pointerId);
      if (pts.size < 2) startDist = 0;
    };
    this.stage.addEventListener('pointerup', up);
    this.stage.addEventListener('pointercancel', up);
    this.stage.addEventListener('dblclick', (e) => {
      if (e.target.closest('.lr-book')) this.setZoom(this.zoom > 1 ? 1 : 2);
    });
    document.addEventListener('keydown', (e) => {
      if (e.target instanceof Element && /^(INPUT|TEXTAREA)$/.test(e.target.tagName)) return;
      if (e.key === 'ArrowRight') this.turn(this.rtl ? -1 : 1);
      if (e.key === 'ArrowLeft') this.turn(this.rtl ? 1 : -1);
      if (e.key === 'Escape') {
        this.setZoom(1);
        this.panel.hidden = true;
      }
    });
  }

  // ------------------------------------------------------------------ panels

  openPanel(title, body) {
    clear(this.panel);
    const close = h('button', { type: 'button', class: 'lr-btn', title: this.T.close }, icon(ICONS.close));
    close.addEventListener('click', () => {
      this.panel.hidden = true;
    });
    this.panel.append(h('div', { class: 'lr-panel-head' }, h('span', { text: title }), close), body);
    this.panel.hidden = false;
  }

  showList(title, items) {
    const list = h('ul', { class: 'lr-list' });
    for (const it of items) {
      const b = h(
        'button',
        { type: 'button', class: 'lr-entry' },
        h('span', { text: it.title }),
        h('span', { class: 'lr-entry-page', text: it.page > 0 ? String(it.page) : '' }),
      );
      b.style.paddingLeft = `${8 + (it.depth || 0) * 14}px`;
      b.addEventListener('click', () => {
        if (it.page > 0) this.goTo(it.page);
        this.panel.hidden = true;
      });
      list.appendChild(h('li', {}, b));
    }
    this.openPanel(title, list);
  }

  showThumbs() {
    const grid = h('div', { class: 'lr-thumbs' });
    this.pages.forEach((p, idx) => {
      const b = h(
        'button',
        { type: 'button', class: 'lr-thumb' },
        h('img', { src: this.loader.url(p.thumb || p.medium), alt: '', loading: 'lazy' }),
        h('span', { text: String(idx + 1) }),
      );
      b.addEventListener('click', () => {
        this.goTo(idx + 1);
        this.panel.hidden = true;
      });
      grid.appendChild(b);
    });
    this.openPanel(this.T.thumbs, grid);
  }

  async showSearch() {
    const input = h('input', { type: 'search', class: 'lr-search-input', 'aria-label': this.T.search });
    const results = h('ul', { class: 'lr-list lr-search-results' });
    const form = h(
      'form',
      { class: 'lr-search-form' },
      input,
      h('button', { type: 'submit', class: 'lr-textbtn', text: this.T.find }),
    );
    form.addEventListener('submit', async (e) => {
      e.preventDefault();
      if (!this.searchMap) this.searchMap = parseSearch(await this.loader.text('data/search.xml'));
      const word = input.value.trim().toLowerCase();
      this.text.setQuery(word);
      clear(results);
      if (!word) return;
      const hits = [...this.searchMap.entries()]
        .filter(([, t]) => t.toLowerCase().includes(word))
        .map(([n]) => n)
        .sort((a, b) => a - b);
      if (hits.length === 0) results.appendChild(h('li', { class: 'lr-noresult', text: this.T.noResult }));
      for (const n of hits) {
        const b = h('button', { type: 'button', class: 'lr-entry', text: String(n) });
        b.addEventListener('click', () => {
          this.goTo(n);
          this.panel.hidden = true;
        });
        results.appendChild(h('li', {}, b));
      }
      if (hits.length) this.goTo(hits[0]);
    });
    this.openPanel(this.T.search, h('div', {}, form, results));
    setTimeout(() => input.focus(), 0);
  }

  // Notes of the reader, kept in this browser for this book.
  showNotes() {
    const key = 'leafline-notes:' + location.pathname;
    let saved = '';
    try {
      saved = localStorage.getItem(key) || '';
    } catch {
      /* storage off */
    }
    const area = h('textarea', { class: 'lr-notes', rows: '12', style: { width: '100%', boxSizing: 'border-box' } });
    area.value = saved;
    area.addEventListener('input', () => {
      try {
        localStorage.setItem(key, area.value);
      } catch {
        /* storage off */
      }
    });
    this.openPanel(this.T.notes, area);
  }

  showSettings() {
    const row = (label, checked, fn) => {
      const box = h('input', { type: 'checkbox' });
      box.checked = checked;
      box.addEventListener('change', () => fn(box.checked));
      return h('label', { class: 'lr-setting', style: { display: 'block', padding: '8px 0' } }, box, ' ', label);
    };
    this.openPanel(
      this.T.setting,
      h(
        'div',
        {},
        row(this.T.autoflip, !!this.timer, (on) => this.autoFlip(on)),
        row(this.T.sound, this.soundOn !== false, (on) => {
          this.soundOn = on;
        }),
      ),
    );
  }

  // ------------------------------------------------------------------ languages

  /**
   * Takes the book's languages (codes) and the first one to show: the address's ?lang=
   * when the book has it, else the first.
   * @param {string[]} codes
   */
  async useLanguage(codes) {
    if (codes.length === 0) return;
    this.langs.setCodes(codes.join(','));
    const asked = new URLSearchParams(location.search).get('lang');
    await this.loadLanguage(asked && codes.includes(asked) ? asked : codes[0]);
  }

  /** @param {string} code */
  async loadLanguage(code) {
    const texts = await this.langs.use(code);
    this.T = readerTexts(T, texts);
  }

  // The pages of the shown language's own edition (data/pages-<code>.xml) when the book has
  // one for every page, else those of its first language. True when they changed.
  async useEditionPages() {
    const code = this.langs.current;
    let pages = this.firstPages;
    if (code !== this.langs.codes[0]) {
      if (!this.editionPages) this.editionPages = new Map();
      if (!this.editionPages.has(code)) {
        const t = await this.loader.text(`data/pages-${code}.xml`);
        this.editionPages.set(code, t ? parsePages(t).pages : []);
      }
      const own = this.editionPages.get(code);
      if (own.length === this.firstPages.length) pages = own;
    }
    if (pages === this.pages) return false;
    this.pages = pages;
    return true;
  }

  // The shown language on the stage: its code and the direction of its script.
  markLanguage() {
    if (!this.stage) return;
    this.stage.dataset.lang = this.langs.current;
    this.stage.lang = this.langs.current;
    this.stage.dir = textDirection(this.langs.current);
  }

  /** Switches the interface to another of the book's languages. @param {string} code */
  async setLanguage(code) {
    if (!this.langs.codes.includes(code)) return;
    await this.loadLanguage(code);
    if ((await this.useEditionPages()) && this.leafEls) {
      // The shown pages again from the language's edition.
      for (const el of this.leafEls) {
        clear(el);
        delete el.dataset.filled;
        delete el.dataset.ready;
      }
      this.changed();
    }
    for (const b of this.stage.querySelectorAll('.lr-bar [data-id]')) {
      const label = this.T[b.getAttribute('data-id') || ''];
      if (label) {
        b.setAttribute('title', label);
        b.setAttribute('aria-label', label);
      }
    }
    this.markLanguage();
  }

  async showLanguages() {
    const list = h('ul', { class: 'lr-list lr-langs' });
    for (const code of this.langs.codes) {
      const b = h(
        'button',
        { type: 'button', class: 'lr-entry', 'data-lang': code, 'aria-pressed': String(code === this.langs.current) },
        h('img', { src: this.langs.flagUrl(code), alt: '', class: 'lr-flag' }),
        h('span', { text: await this.langs.displayName(code) }),
      );
      b.addEventListener('click', async () => {
        this.panel.hidden = true;
        await this.setLanguage(code);
      });
      list.appendChild(h('li', {}, b));
    }
    this.openPanel(this.T.lang, list);
  }

  showText(title, content) {
    this.openPanel(title, h('div', { class: 'lr-text', text: content }));
  }

  askPassword() {
    const input = h('input', { type: 'password', class: 'lr-password-input', 'aria-label': this.T.password });
    const msg = h('div', { class: 'lr-password-msg' });
    const form = h(
      'form',
      { class: 'lr-dialog' },
      h('p', { text: this.T.password }),
      input,
      h('button', { type: 'submit', class: 'lr-textbtn', text: this.T.open }),
      msg,
    );
    const shade = h('div', { class: 'lr-shade lr-password' }, form);
    form.addEventListener('submit', async (e) => {
      e.preventDefault();
      if (await verifyPassword(this.info.password, input.value)) shade.remove();
      else msg.textContent = this.T.wrong;
    });
    this.stage.appendChild(shade);
  }

  // ------------------------------------------------------------------ items and sounds

  async loadItems() {
    const [b, v, t, el] = await Promise.all(
      ['data/buttons.xml', 'data/videos.xml', 'data/texts.xml', 'data/elements.xml'].map((p) => this.loader.text(p)),
    );
    // data/elements.xml carries every element as the book describes it; editions made
    // before it carry the simpler item lists.
    const doc = parseXml(el || '');
    if (doc) {
      this.elementPages = new Map();
      for (const p of elements(root(doc), 'page')) this.elementPages.set(numAttr(p, 'number', 0), readElements(p));
      this.elementSize = { width: numAttr(root(doc), 'pagewidth', 0), height: numAttr(root(doc), 'pageheight', 0) };
    } else this.items = [...parseItems(b, 'button'), ...parseItems(v, 'video'), ...parseItems(t, 'text')];
    this.leafEls.forEach((el, idx) => {
      if (el.dataset.filled) this.placeItems(el, idx + 1);
    });
    this.elementsVisible();
  }

  // Book files and viewer functions for the element module.
  elementContext() {
    if (!this._elementContext) {
      this._elementContext = {
        url: (p) => (p ? this.loader.url(p) : ''),
        text: (p) => this.loader.text(p),
        bytes: (p) => this.loader.bytes(p),
      };
    }
    return this._elementContext;
  }

  elementHost() {
    const commands = {
      next: () => this.turn(1),
      prev: () => this.turn(-1),
      first: () => this.goTo(1),
      last: () => this.goTo(this.pages.length),
      zoomin: () => this.setZoom(this.zoom * 1.5),
      zoomout: () => this.setZoom(this.zoom / 1.5),
      thumbnails: () => this.press({ name: 'thumbs' }),
      bookmarks: () => this.press({ name: 'bookmark' }),
      search: () => this.press({ name: 'search' }),
      toc: () => this.press({ name: 'toc' }),
      share: () => this.press({ name: 'sns' }),
      print: () => this.press({ name: 'print' }),
      about: () => this.press({ name: 'about' }),
      slideshow: () => this.autoFlip(!this.timer),
      fullscreen: () => this.press({ name: 'fullscreen' }),
    };
    return {
      goToPage: (i) => this.goTo(i + 1),
      command: (name) => {
        if (!commands[name]) return false;
        commands[name]();
        return true;
      },
      windowRoot: this.stage,
    };
  }

  // Entrance effects for pages coming into view, leave effects for those going.
  elementsVisible() {
    const now = new Set(this.visible().map((i) => this.leafEls[i]));
    for (const el of this._shownEls || []) if (!now.has(el) && el._lleLive) el._lleLive.leave();
    for (const el of now) if (el && el._lleLive && !(this._shownEls || new Set()).has(el)) el._lleLive.enter();
    this._shownEls = now;
  }

  placeElements(el, pageNumber) {
    const old = el.querySelector('.lle-layer');
    if (old) old.remove();
    if (el._lleLive) el._lleLive.destroy();
    el._lleLive = null;
    const list = this.elementPages.get(pageNumber);
    const width = this.elementSize.width || this.info.pageWidth;
    const height = this.elementSize.height || this.info.pageHeight;
    if (!list || list.length === 0 || !width || !height) return;
    const layer = drawLayer(list, width, height, this.elementContext());
    el._lleLive = bindLayer(layer, list, this.elementHost(), this.elementContext());
    const fit = (pageWidth) => {
      layer.style.transform = `scale(${pageWidth / width})`;
    };
    /** @type {any} */ (layer)._fit = fit;
    el.appendChild(layer);
    // The layer takes the page's width once the page is laid out (the observer reports it
    // before the page is painted): placing it forces no layout of its own.
    if (typeof ResizeObserver === 'undefined') {
      fit(el.clientWidth);
      return;
    }
    if (!el._lleObserver) {
      el._lleObserver = new ResizeObserver((entries) => {
        const l = /** @type {any} */ (el.querySelector('.lle-layer'));
        const box = entries[entries.length - 1].contentBoxSize;
        const across = box && box[0] ? box[0].inlineSize : el.clientWidth;
        if (l && l._fit) l._fit(across);
      });
    } else el._lleObserver.unobserve(el);
    el._lleObserver.observe(el);
  }

  placeItems(el, pageNumber) {
    if (this.elementPages) {
      this.placeElements(el, pageNumber);
      return;
    }
    if (!this.items) return;
    const old = el.querySelector('.lr-items');
    if (old) old.remove();
    const mine = this.items.filter((it) => it.page === pageNumber && it.pagewidth > 0 && it.pageheight > 0);
    if (mine.length === 0) return;
    const layer = h('div', { class: 'lr-items' });
    for (const it of mine) {
      const box = h('div', { class: 'lr-item lr-item-' + it.kind });
      Object.assign(box.style, {
        left: `${(it.x / it.pagewidth) * 100}%`,
        top: `${(it.y / it.pageheight) * 100}%`,
        width: `${(it.width / it.pagewidth) * 100}%`,
        height: `${(it.height / it.pageheight) * 100}%`,
      });
      if (it.kind === 'text') {
        box.textContent = it.content;
        box.style.fontSize = `${it.fontSize}px`;
        if (it.fontName) box.style.fontFamily = `"${it.fontName.replace(/"/g, '')}"`;
      } else if (it.kind === 'button' && it.image)
        box.appendChild(h('img', { src: this.loader.url(it.image), alt: '' }));
      else if (it.kind === 'video' && it.url)
        box.appendChild(h('video', { src: this.loader.url(it.url), controls: true, playsinline: true }));
      else if (it.kind === 'video' && it.youtubeId)
        box.appendChild(
          h('a', {
            href: 'https://www.youtube.com/watch?v=' + encodeURIComponent(it.youtubeId),
            target: '_blank',
            rel: 'noopener',
            text: '▶',
          }),
        );
      const dest = safeUrl(it.destination);
      if (dest) {
        box.classList.add('lr-link');
        box.addEventListener('click', (e) => {
          e.stopPropagation();
          window.open(dest, '_blank', 'noopener');
        });
      }
      layer.appendChild(box);
    }
    el.appendChild(layer);
  }

  flipSound() {
    const f = this.sounds && this.sounds.flipping;
    if (!f || !f.enable || !f.url || this.soundOn === false) return;
    try {
      new Audio(this.loader.url(f.url)).play().catch(() => {});
    } catch {
      /* no audio */
    }
  }

  playPageSounds(vis) {
    if (!this.sounds || this.soundOn === false) return;
    if (this.pageAudio) {
      this.pageAudio.pause();
      this.pageAudio = null;
    }
    const s = this.sounds.pages.find((x) => vis.includes(x.page - 1) && x.url);
    if (s) {
      this.pageAudio = new Audio(this.loader.url(s.url));
      this.pageAudio.loop = s.repeat;
      this.pageAudio.play().catch(() => {});
    }
  }
}

export async function start(el) {
  const container = el || document.getElementById('leafline-reader');
  const reader = new Reader(container, { baseUrl: new URL('.', location.href).href });
  globalThis.leaflineReader = reader;
  await reader.start();
  return reader;
}
