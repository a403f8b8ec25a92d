// @ts-check
// The book player of the HTML edition: reads the published (or working) book
// folder and shows the book in its frame with the toolbar of buttoncfg.xml.
import { Loader, loadScript } from '../core/loader.js';
import { evalAnchors, parseBackground, cssBackground, colorFromNumber } from '../core/expr.js';
import { bookCheckValue } from '../core/check.js';
import { parseXml, root } from '../core/xml.js';
import { verifyPassword } from '../core/password.js';
import {
  parseBook,
  parseBookHead,
  parseBookSettings,
  pickSource,
  pageSources,
  parseButtonConfig,
  parseContents,
  parsePlaylist,
  searchIndexPath,
  splitSearchText,
  parseAbout,
  parseBookcase,
  BOOK_DEFAULTS,
} from './book.js';
import { parseLayout, DEFAULT_LAYOUT, parseBrand } from './layout.js';
import { Languages, textDirection } from './langs.js';
import { PictureCache } from './pictures.js';
import { FlipView } from './flipview.js';
import { h, icon, clear, safeUrl } from './dom.js';
import { drawLayer } from '../elements/draw.js';
import { bindLayer } from '../elements/interact.js';
import { bookKey, readState, saveState } from '../core/memory.js';
import { ICONS } from './icons.js';
import { PLAYER_CSS } from './styles.js';
import { TextLayers, TEXT_CSS, setSelecting } from '../text/textlayer.js';
import { ACCESS_CSS } from '../text/access.js';

// Toolbar buttons in their order on the bar: identifier, icon, text key, plug-in.
export const BUTTONS = [
  ['btn_first', 'first', 'LNG_FIRST_PAGE'],
  ['btn_previous', 'previous', 'LNG_PREV_PAGE'],
  ['slider', null, 'LNG_SLIDER'],
  ['btn_next', 'next', 'LNG_NEXT_PAGE'],
  ['btn_last', 'last', 'LNG_LAST_PAGE'],
  ['btn_play', 'play', 'LNG_PLAY', 'slideshow'],
  ['btn_pause', 'pause', 'LNG_PAUSE', 'slideshow'],
  ['btn_zoomout', 'zoomout', 'LNG_ZOOM_OUT'],
  ['zoomslider', null, 'LNG_ZOOM_SLIDER'],
  ['btn_zoomin', 'zoomin', 'LNG_ZOOM_IN'],
  ['btn_toc', 'toc', 'LNG_TOC', 'toc'],
  ['btn_thumbnails', 'thumbnails', 'LNG_THUMBNAILS', 'thumbnails'],
  ['btn_bookmarks', 'bookmarks', 'LNG_BOOKMARKS', 'bookmarks'],
  ['btn_search', 'search', 'LNG_SEARCH', 'search'],
  ['goto_page', null, 'LNG_GOTO_PAGE'],
  ['btn_print', 'print', 'LNG_PRINT', 'print'],
  ['btn_share', 'share', 'LNG_SHARE', 'share'],
  ['btn_download', 'download', 'LNG_DOWNLOAD'],
  ['btn_textselect', 'textselect', 'LNG_TEXT_SELECT', 'select'],
  ['btn_draw', 'draw', 'LNG_DRAW', 'draw'],
  ['btn_mute', 'mute', 'LNG_MUSIC_OFF'],
  ['btn_about', 'about', 'LNG_ABOUT', 'about'],
  ['btn_bookcase', 'bookcase', 'LNG_BOOKCASE', 'bookcase'],
  ['btn_lang', 'lang', 'LNG_LANGUAGE'],
  ['btn_fullscreen', 'fullscreen', 'LNG_FULLSCREEN'],
  ['btn_exit', 'exit', 'LNG_EXIT'],
];

let cssInstalled = false;
function installCss() {
  if (cssInstalled) return;
  cssInstalled = true;
  document.head.appendChild(h('style', { text: PLAYER_CSS + TEXT_CSS + ACCESS_CSS }));
}

/**
 * @typedef {object} PlayerOptions
 * @property {string} [baseUrl] the book's folder
 * @property {number} [width] the page size the page that started the player gives, before book.xml is read
 * @property {number} [height]
 * @property {(name: string, args: unknown[]) => void} [events] receives the events for the desktop program
 * @property {boolean | null} [mini] mini mode forced on (true) or left to the book (null)
 * @property {Loader | null} [loader] reads the book's files (one for baseUrl when not given)
 * @property {string | null} [bookText] book.xml when it was read already (a book carried in a movie's tail)
 * @property {boolean} [remember] keeps the last page and own bookmarks in the browser (not in previews)
 */

// The kind of a page picture: its folder and file type.
function pictureKind(path) {
  return String(path).replace(/[^/]*?(\.\w+)?$/, '$1');
}

export class Player {
  /**
   * @param {HTMLElement} container
   * @param {PlayerOptions} [options]
   */
  constructor(
    container,
    {
      baseUrl,
      width = 0,
      height = 0,
      events = () => {},
      mini = null,
      loader = null,
      bookText = null,
      remember = true,
    } = {},
  ) {
    this.container = container;
    this.baseUrl = baseUrl;
    this.hintWidth = width;
    this.hintHeight = height;
    this.emit = events;
    this.loader = loader || new Loader(baseUrl);
    this.preloadedBook = bookText;
    // book.xml as read ahead (see prefetchEarly).
    /** @type {{ text: string, book: any, frame: Promise<any[]> } | null} */
    this.earlyRead = null;
    // What was asked for while book.xml arrived: the frame's files, the first spread's pictures.
    /** @type {{ frame: Promise<any[]> | null, spread: boolean, headRead: boolean }} */
    this.askedAhead = { frame: null, spread: false, headRead: false };
    // The last page and own bookmarks of a reader, kept in the browser (not in previews).
    this.memoryKey = remember ? bookKey(location.href) : '';
    this.pictures = new PictureCache(this.loader, { limit: 18 });
    this.book = null;
    this.layout = DEFAULT_LAYOUT;
    this.buttonCfg = null;
    this.contents = null;
    this.contentsTicket = 0;
    this.searchTexts = null;
    // The pages' text over their pictures (selecting, search marks, screen readers).
    this.text = new TextLayers(this.loader);
    this.zoom = 1;
    this.slideshow = null;
    this.music = null;
    this.musicOn = true;
    this.unlocked = false;
    this.miniForced = mini;
    this.plugins = null;
    this.listeners = new Set();
    this.firstShown = null;
    this.firstShownAt = 0;
    /** @type {string | null} the side panel that is open (the plug-ins set it) */
    this.sideOpen = null;
    // Hard covers and hard pages as the design settings last set them.
    this.hardCover = false;
    this.hardPage = false;
  }

  t(key, ...v) {
    return this.langs.t(key, ...v);
  }
  get settings() {
    return this.book.settings;
  }
  get pageCount() {
    return this.book ? this.book.pages.length : 0;
  }

  // ------------------------------------------------------------------ loading

  async start() {
    installCss();
    this.container.classList.add('ll-root');
    this.stage = h('div', { class: 'll-stage', tabindex: '0' });
    clear(this.container).appendChild(this.stage);
    this.firstShown = new Promise((resolve) => {
      this.resolveFirstShown = resolve;
    });
    const bookText = this.preloadedBook !== null ? this.preloadedBook : await this.loader.text('book.xml');
    performance.mark('ll-book-fetched');
    const early = this.earlyRead && this.earlyRead.text === bookText ? this.earlyRead : null;
    this.earlyRead = null;
    let frameFiles;
    if (early && early.book) {
      // Read as soon as it arrived, its frame's files and first spread asked for then.
      this.book = early.book;
      this.fillSizes(this.settings);
      frameFiles = early.frame;
      // The map from pages to leaves of the book read whole (read ahead, it was its start's).
      this.makeLeaves();
    } else {
      this.book = bookText ? parseBook(bookText) : null;
      performance.mark('ll-book-read');
      frameFiles = this.askFrameFiles(true);
    }
    const s = this.settings;
    const [layoutText, cfgText] = await frameFiles;
    this.layout = (layoutText && parseLayout(layoutText)) || DEFAULT_LAYOUT;
    this.buttonCfg = cfgText ? parseButtonConfig(cfgText) : null;
    this.buildStage();
    performance.mark('ll-frame-built');
    this.restoreBookmarks();
    this.buildBook(this.initialLeaf());
    performance.mark('ll-book-built');
    this.bindKeys();
    this.checkBook();
    if (s.password && s.pwstart <= 1) this.askPassword();
    window.addEventListener('resize', () => this.resize());
    document.addEventListener('fullscreenchange', () => this.resize());
    await this.firstShown;
    this.loadLater();
    if (s.slidestart) this.play(true);
    return this;
  }

  // The interface language, the frame's layout, button settings and styles, asked for with the
  // book's settings (an unreadable book's are the defaults). `prefetch`: the first spread's
  // pictures too.
  askFrameFiles(prefetch) {
    if (!this.book) {
      this.book = parseBook('<book/>');
      this.bookMissing = true;
    }
    this.fillSizes(this.settings);
    const s = this.settings;
    this.langs = new Languages(this.loader, { langPath: s.langpath, flagPath: s.flagpath });
    this.langs.setCodes(s.lang);
    const initial = this.pickInitialLanguage();
    if (prefetch) this.prefetchFirstSpread(initial);
    return Promise.all([
      this.loader.text(s.layout),
      this.loader.text(s.buttoncfg),
      this.langs.use(initial),
      this.loadGuiCss(),
    ]);
  }

  // A book without page sizes takes the page's hints, else 600 × 800.
  fillSizes(s) {
    if (!s.pagewidth) s.pagewidth = this.hintWidth || 600;
    if (!s.pageheight) s.pageheight = this.hintHeight || 800;
  }

  // The first spread's pictures are asked for as soon as the book is read, ahead of the
  // frame's layout, styles and interface texts (the cache hands them to the pages later).
  prefetchFirstSpread(lang) {
    const leaves = this.makeLeaves();
    const start = this.initialLeaf();
    for (const i of [start, start + 1, start - 1]) {
      const src = leaves[i] ? pickSource(leaves[i].page, lang) : null;
      if (src) this.pictures.get(src);
    }
  }

  // book.xml while it arrives (`complete` once it has): the frame's files are asked for as soon
  // as the book's settings (its root element's start tag) are there, and the first spread's
  // pictures, ahead of them when both can be, as soon as the book's first pages are.
  readAhead(text, complete = false) {
    const ahead = this.askedAhead;
    if (ahead.headRead) return;
    const head = parseBookHead(text, 8);
    // A short book arrived whole is read whole first: its spread is asked for before its frame.
    const book = head || (ahead.frame || complete ? null : parseBookSettings(text));
    if (!book) return;
    ahead.headRead = Boolean(head);
    this.withBook(book, () => {
      // A start that ends before the spread the book opens at does not tell its pictures.
      const spread = Boolean(head) && this.opensWithinStart();
      if (!ahead.frame) ahead.frame = this.askFrameFiles(spread);
      else if (spread) this.prefetchFirstSpread(this.pickInitialLanguage());
      ahead.spread = spread;
    });
  }

  // book.xml read as soon as it has arrived (before the movie is read), with the frame's files
  // and the first spread's pictures asked for on its arrival (start() takes all three).
  prefetchEarly(bookText) {
    this.readAhead(bookText, true);
    const book = parseBook(bookText);
    performance.mark('ll-book-read');
    if (!book) return;
    const ahead = this.askedAhead;
    this.withBook(book, () => {
      if (!ahead.frame) ahead.frame = this.askFrameFiles(true);
      else if (!ahead.spread) this.prefetchFirstSpread(this.pickInitialLanguage());
    });
    ahead.spread = true;
    this.earlyRead = { text: bookText, book, frame: ahead.frame };
  }

  // Whether the book read so far reaches past the spread it opens at.
  opensWithinStart() {
    const leaves = this.makeLeaves();
    return this.settings.ltr && this.initialLeaf() + 1 < leaves.length - 1;
  }

  // `read()` with `book` as the player's book (a book read ahead of start()).
  withBook(book, read) {
    this.book = book;
    try {
      return read();
    } finally {
      this.book = null;
    }
  }

  pickInitialLanguage() {
    const codes = this.langs.codes;
    const fromUrl = new URLSearchParams(location.search).get('lang');
    if (fromUrl && codes.includes(fromUrl)) return fromUrl;
    if (!this.settings.ignoresyslang) {
      const sys = (navigator.language || '').slice(0, 2).toLowerCase();
      const alias = { ja: 'jp' };
      const code = alias[sys] || sys;
      if (codes.includes(code)) return code;
    }
    return codes[0] || 'en';
  }

  // The interface look: files/gui/player.css, then the template's skin.
  async loadGuiCss() {
    const sheets = [this.settings.guipath.replace(/\/?$/, '/') + 'player.css', 'files/assets/skin/skin.css'];
    await Promise.all(
      sheets.map(
        (p) =>
          new Promise((resolve) => {
            const link = h('link', { rel: 'stylesheet', href: this.loader.url(p), 'data-ll': '1' });
            link.onload = resolve;
            link.onerror = resolve;
            document.head.appendChild(link);
            setTimeout(resolve, 1500);
          }),
      ),
    );
  }

  // Things not needed for the first spread: contents, sounds, the plug-ins.
  async loadLater() {
    const s = this.settings;
    this.loadContents();
    this.setupMusic();
    this.loadPlugins();
    if (s.cornerhint) this.cornerHint();
  }

  async loadContents() {
    // Refreshes can overlap while the contents are edited: only the latest one is kept.
    const ticket = ++this.contentsTicket;
    const t = await this.loader.text(this.settings.toc);
    if (ticket !== this.contentsTicket) return this.contents;
    this.contents = t ? parseContents(t) : [];
    this.notify('contents');
    return this.contents;
  }

  async loadSearchTexts() {
    if (this.searchTexts && this.searchTexts.lang === this.langs.current) return this.searchTexts.list;
    const p = searchIndexPath(this.settings.searchindex, this.langs.current);
    const text = p ? await this.loader.text(p) : null;
    this.searchTexts = { lang: this.langs.current, list: splitSearchText(text || '', this.book.pages) };
    return this.searchTexts.list;
  }

  async loadAbout() {
    const t = await this.loader.text(this.settings.about);
    return (t && parseAbout(t)) || { title: this.t('LNG_ABOUT'), width: 400, height: 300, content: '' };
  }

  async loadBookcase() {
    const t = await this.loader.text(this.settings.bookcase);
    return t ? parseBookcase(t) : [];
  }

  loadPlugins() {
    if (!this.plugins) {
      this.plugins = (async () => {
        if (!globalThis.LeaflinePlugins) {
          await loadScript(this.loader.url(this.settings.pluginpath.replace(/\/?$/, '/') + 'panels.js'));
        }
        return globalThis.LeaflinePlugins || null;
      })();
    }
    return this.plugins;
  }

  async openPanel(name, ...args) {
    const plugins = await this.loadPlugins();
    if (!plugins) {
      this.toast(this.t('LNG_PAGE_MISSING'));
      return null;
    }
    return plugins.open(this, name, ...args);
  }

  // ------------------------------------------------------------------ frame

  stageSize() {
    return { pw: this.stage.clientWidth || window.innerWidth, ph: this.stage.clientHeight || window.innerHeight };
  }

  isMini() {
    if (this.miniForced) return true;
    return !!this.settings.minimode && this.miniActive !== false;
  }

  area(anchorsSet, fallback) {
    const { pw, ph } = this.stageSize();
    const set = anchorsSet || {};
    const mode = this.isMini() ? 'leftmini' : this.sideOpen ? 'left' : 'normal';
    const text = set[mode] || set.normal || fallback;
    return evalAnchors(text, pw, ph) || evalAnchors(fallback, pw, ph);
  }

  buildStage() {
    const L = this.layout;
    this.bgLayer = h('div', { class: 'll-bg' });
    this.boxLayer = h('div', { class: 'll-boxes' });
    this.topBar = h('div', { class: 'll-bar ll-topbar' });
    this.bottomBar = h('div', { class: 'll-bar ll-bottombar' });
    this.magazine = h('div', { class: 'll-magazine' });
    this.bookHost = h('div', { class: 'll-book-host' });
    this.magazine.appendChild(this.bookHost);
    this.titleEl = h('a', { class: 'll-title' });
    this.pageInfo = h('span', { class: 'll-pageinfo' });
    this.topBar.append(this.titleEl, this.pageInfo);
    this.toolbar = h('div', { class: 'll-toolbar', role: 'toolbar' });
    this.bottomBar.appendChild(this.toolbar);
    this.brandEl = h('a', { class: 'll-brand' });
    this.sidePanel = h('div', { class: 'll-side', hidden: true });
    this.overlay = h('div', { class: 'll-overlays' });
    this.notice = h('div', { class: 'll-notice', hidden: true });
    this.miniBar = h('div', { class: 'll-minibar' });
    this.stage.append(
      this.bgLayer,
      this.boxLayer,
      this.magazine,
      this.topBar,
      this.bottomBar,
      this.brandEl,
      this.sidePanel,
      this.miniBar,
      this.notice,
      this.overlay,
    );
    if (this.settings.navbarbehindbook) this.stage.insertBefore(this.magazine, this.bottomBar.nextSibling);
    this.markLanguage(this.langs.current);
    this.applyBackground();
    this.applyBoxes();
    this.applyTitle();
    this.applyBrand(L.brand);
    this.buildToolbar();
    this.buildMiniBar();
    this.place();
  }

  place() {
    const L = this.layout;
    const mini = this.isMini();
    this.stage.classList.toggle('ll-mini', mini);
    if (mini) {
      const s = this.settings;
      Object.assign(this.stage.style, {
        width: `${s.miniwidth}px`,
        height: `${s.miniheight}px`,
        margin: 'auto',
        position: 'relative',
      });
    } else {
      Object.assign(this.stage.style, { width: '', height: '', margin: '', position: '' });
    }
    const setRect = (el, r) => {
      if (!r) {
        el.style.display = 'none';
        return;
      }
      Object.assign(el.style, {
        display: '',
        left: `${r.x}px`,
        top: `${r.y}px`,
        width: `${r.width}px`,
        height: `${r.height}px`,
      });
    };
    const bgRect = this.area({ normal: L.magazineBg && L.magazineBg.anchors }, '0,0,pw,ph');
    setRect(this.bgLayer, bgRect);
    setRect(this.topBar, mini ? null : this.area(L.float.topbar, L.navTop.anchors || '0,0,pw,36'));
    setRect(this.bottomBar, mini ? null : this.area(L.float.bottombar, L.navBottom.anchors || '0,ph-48,pw,ph'));
    const mag = this.area(L.float.magazine.normal ? L.float.magazine : L.mzanchors, '20,46,pw-20,ph-58');
    setRect(this.magazine, mini ? this.area({}, '4,4,pw-4,ph-30') : mag);
    // Side panels stay between the bars.
    const top = this.topBar.style.display === 'none' ? 0 : this.topBar.offsetTop + this.topBar.offsetHeight;
    const bottom = this.bottomBar.style.display === 'none' ? this.stageSize().ph : this.bottomBar.offsetTop;
    Object.assign(this.sidePanel.style, {
      top: `${Math.max(0, top)}px`,
      height: `${Math.max(100, bottom - top)}px`,
      bottom: 'auto',
    });
    this.placeBrand();
    this.placeBoxes();
  }

  resize() {
    if (!this.stage) return;
    this.place();
    if (this.view) this.view.resize();
    if (this.zoomLayer) this.renderZoom();
  }

  applyBackground() {
    const L = this.layout;
    const bg = L.magazineBg || /** @type {Partial<import('./layout.js').Backdrop>} */ ({});
    const parsed = parseBackground(bg.background);
    const center = /\(pw-w\)\/2/.test(bg.anchors || '');
    Object.assign(
      this.bgLayer.style,
      {
        backgroundImage: '',
        backgroundColor: '',
        backgroundRepeat: '',
        backgroundSize: '',
        backgroundPosition: '',
      },
      cssBackground(parsed, (p) => this.loader.url(p), { repeat: bg.repeat, center }),
    );
    this.bgLayer.style.opacity = String(bg.alpha ?? 1);
    for (const [el, bar] of [
      [this.topBar, L.navTop],
      [this.bottomBar, L.navBottom],
    ]) {
      const layer = el.querySelector('.ll-bar-bg') || el.insertBefore(h('div', { class: 'll-bar-bg' }), el.firstChild);
      Object.assign(
        layer.style,
        cssBackground(parseBackground(bar && bar.background), (p) => this.loader.url(p), { repeat: bar && bar.repeat }),
      );
      layer.style.opacity = String(bar ? (bar.alpha ?? 1) : 1);
    }
  }

  applyBoxes() {
    clear(this.boxLayer);
    this.boxEls = [];
    for (const box of this.book.boxes) {
      if (!box.background) continue;
      const el = h('div', { class: 'll-box' });
      Object.assign(
        el.style,
        cssBackground(parseBackground(box.background), (p) => this.loader.url(p)),
      );
      el.style.opacity = String(box.alpha);
      this.boxLayer.appendChild(el);
      this.boxEls.push({ el, box });
    }
  }

  placeBoxes() {
    const { pw, ph } = this.stageSize();
    for (const { el, box } of this.boxEls || []) {
      const r = evalAnchors(box.anchors, pw, ph);
      if (!r) {
        el.style.display = 'none';
        continue;
      }
      Object.assign(el.style, {
        display: '',
        left: `${r.x}px`,
        top: `${r.y}px`,
        width: `${r.width}px`,
        height: `${r.height}px`,
      });
    }
  }

  applyTitle() {
    const t = this.layout.navTitle || DEFAULT_LAYOUT.navTitle;
    this.titleEl.textContent = this.settings.title || '';
    document.title = this.settings.title || document.title;
    const url = safeUrl(t.url);
    if (url) {
      this.titleEl.href = url;
      this.titleEl.target = '_blank';
      this.titleEl.rel = 'noopener';
    } else {
      this.titleEl.removeAttribute('href');
    }
    Object.assign(this.titleEl.style, {
      fontFamily: `"${String(t.font).replace(/"/g, '')}", Verdana, sans-serif`,
      fontSize: `${Math.max(6, Math.min(72, t.size || 12))}px`,
      fontWeight: t.bold ? 'bold' : 'normal',
      fontStyle: t.italic ? 'italic' : 'normal',
      textDecoration: t.underline ? 'underline' : 'none',
      color: colorFromNumber((t.color >>> 0) & 0xffffff),
    });
  }

  applyBrand(brand) {
    this.brand = brand;
    clear(this.brandEl);
    const bg = brand ? parseBackground(brand.background) : { kind: 'none' };
    if (!brand || bg.kind !== 'image') {
      this.brandEl.hidden = true;
      return;
    }
    this.brandEl.hidden = false;
    this.brandEl.appendChild(h('img', { src: this.loader.url(bg.path), alt: '' }));
    const url = safeUrl(brand.url);
    if (url) {
      this.brandEl.href = url;
      this.brandEl.target = brand.target || '_blank';
      this.brandEl.rel = 'noopener';
    } else this.brandEl.removeAttribute('href');
    this.brandEl.style.opacity = String(brand.alpha > 0 ? brand.alpha : 1);
    this.placeBrand();
  }

  placeBrand() {
    const b = this.brand;
    if (!b || this.brandEl.hidden) return;
    const { pw, ph } = this.stageSize();
    const r = evalAnchors(b.anchors, pw, ph, b.width, b.height) || {
      x: pw - b.width - 20,
      y: ph - b.height - 20,
      width: b.width,
      height: b.height,
    };
    Object.assign(this.brandEl.style, {
      left: `${r.x}px`,
      top: `${r.y}px`,
      width: `${b.width}px`,
      height: `${b.height}px`,
    });
  }

  // ------------------------------------------------------------------ toolbar

  featureOn(plugin) {
    if (!plugin) return true;
    const list = String(this.settings.plugins || '')
      .split(',')
      .map((p) => p.trim().toLowerCase())
      .filter(Boolean);
    return list.length === 0 || list.includes(plugin);
  }

  buttonVisible(id) {
    const cfg = this.buttonCfg;
    if (cfg && cfg.has(id) && !cfg.get(id)) return false;
    if (id === 'btn_download' && !this.settings.download) return false;
    if (id === 'btn_lang' && this.langs.codes.length < 2) return false;
    if (id === 'btn_mute' && !this.hasMusic() && !this.settings.pagesounds) return false;
    return true;
  }

  hasMusic() {
    const ch = this.book.chapters[0];
    return !!(ch && ch.bgsound);
  }

  buildToolbar() {
    clear(this.toolbar);
    this.buttons = new Map();
    const nb = this.layout.navButton || { width: 28, height: 28 };
    const size = Math.max(16, Math.min(64, nb.width || 28));
    for (const [id, ic, key, plugin] of BUTTONS) {
      if (!this.featureOn(plugin) || !this.buttonVisible(id)) continue;
      let el;
      if (id === 'slider') {
        el = h('input', {
          type: 'range',
          class: 'll-slider',
          min: '1',
          max: String(Math.max(1, this.pageCount)),
          value: '1',
          title: this.t(key),
          'aria-label': this.t(key),
        });
        el.addEventListener('input', () => this.goToPage(Number(el.value) - 1));
      } else if (id === 'zoomslider') {
        const s = this.settings;
        el = h('input', {
          type: 'range',
          class: 'll-zoomslider',
          min: String(s.zoomminscale),
          max: String(s.zoommaxscale),
          step: '0.05',
          value: '1',
          title: this.t(key),
          'aria-label': this.t(key),
        });
        el.addEventListener('input', () => this.setZoom(Number(el.value)));
      } else if (id === 'goto_page') {
        const input = h('input', {
          type: 'text',
          inputmode: 'numeric',
          class: 'll-goto',
          size: '4',
          title: this.t(key),
          'aria-label': this.t(key),
        });
        input.addEventListener('keydown', (e) => {
          if (e.key === 'Enter') {
            const n = parseInt(input.value, 10);
            if (Number.isFinite(n)) this.goToPage(n - 1);
            input.blur();
          }
          e.stopPropagation();
        });
        el = input;
      } else {
        el = h(
          'button',
          { type: 'button', class: 'll-btn', 'data-id': id, title: this.t(key), 'aria-label': this.t(key) },
          icon(ICONS[ic]),
        );
        el.addEventListener('click', (e) => {
          e.stopPropagation();
          this.press(id);
        });
      }
      el.style.setProperty('--ll-btn', `${size}px`);
      this.toolbar.appendChild(el);
      this.buttons.set(id, el);
    }
    this.updateButtons();
  }

  buildMiniBar() {
    clear(this.miniBar);
    const mk = (id, ic, key, fn) => {
      const b = h('button', { type: 'button', class: 'll-btn', 'data-id': id, title: this.t(key) }, icon(ICONS[ic]));
      b.addEventListener('click', fn);
      return b;
    };
    this.miniBar.append(
      mk('mini_prev', 'previous', 'LNG_PREV_PAGE', () => this.prev()),
      mk('mini_next', 'next', 'LNG_NEXT_PAGE', () => this.next()),
      mk('mini_expand', 'expand', 'LNG_FULLSCREEN', () => {
        this.miniActive = false;
        this.miniForced = null;
        this.place();
        this.resize();
      }),
    );
  }

  updateButtons() {
    if (!this.buttons) return;
    const playing = !!this.slideshow;
    const play = this.buttons.get('btn_play');
    const pause = this.buttons.get('btn_pause');
    if (play) play.hidden = playing;
    if (pause) pause.hidden = !playing;
    const slider = this.buttons.get('slider');
    if (slider && this.view) slider.value = String(this.currentPage() + 1);
    const zs = this.buttons.get('zoomslider');
    if (zs) zs.value = String(this.zoom);
    const mute = this.buttons.get('btn_mute');
    if (mute) {
      clear(mute).appendChild(icon(this.musicOn ? ICONS.mute : ICONS.muted));
      mute.title = this.t(this.musicOn ? 'LNG_MUSIC_OFF' : 'LNG_MUSIC_ON');
    }
    const fs = this.buttons.get('btn_fullscreen');
    if (fs) fs.title = this.t(document.fullscreenElement ? 'LNG_EXIT_FULLSCREEN' : 'LNG_FULLSCREEN');
  }

  press(id) {
    this.click();
    switch (id) {
      case 'btn_first':
        return this.goToPage(0);
      case 'btn_last':
        return this.goToPage(this.pageCount - 1);
      case 'btn_previous':
        return this.prev();
      case 'btn_next':
        return this.next();
      case 'btn_play':
        return this.play(true);
      case 'btn_pause':
        return this.play(false);
      case 'btn_zoomin':
        return this.zoomStep(1);
      case 'btn_zoomout':
        return this.zoomStep(-1);
      case 'btn_fullscreen':
        return this.toggleFullscreen();
      case 'btn_mute':
        return this.toggleMusic();
      case 'btn_download': {
        const url = safeUrl(this.settings.download);
        if (url) window.open(this.loader.url(url), '_blank', 'noopener');
        return null;
      }
      case 'btn_exit':
        return this.exit();
      case 'btn_toc':
        return this.openPanel('toc');
      case 'btn_thumbnails':
        return this.openPanel('thumbnails');
      case 'btn_bookmarks':
        return this.openPanel('bookmarks');
      case 'btn_search':
        return this.openPanel('search');
      case 'btn_print':
        return this.openPanel('print');
      case 'btn_share':
        return this.openPanel('share');
      case 'btn_textselect': {
        const on = setSelecting(this.stage);
        const b = this.buttons && this.buttons.get('btn_textselect');
        if (b) b.setAttribute('aria-pressed', String(on));
        return on;
      }
      case 'btn_draw':
        return this.openPanel('draw');
      case 'btn_about':
        return this.openPanel('about');
      case 'btn_bookcase':
        return this.openPanel('bookcase');
      case 'btn_lang':
        return this.openPanel('lang');
      default:
        return null;
    }
  }

  // ------------------------------------------------------------------ book

  // Reading-order leaves: a landscape page covers two leaves (its halves).
  makeLeaves() {
    const leaves = [];
    this.pageToLeaf = [];
    for (const page of this.book.pages) {
      this.pageToLeaf[page.index] = leaves.length;
      if (page.landscape) {
        leaves.push({ index: leaves.length, page, half: 'left' });
        leaves.push({ index: leaves.length, page, half: 'right' });
      } else {
        leaves.push({ index: leaves.length, page, half: null });
      }
    }
    if (leaves.length === 0) {
      const blank = {
        index: 0,
        picture: null,
        elements: [],
        bgcolor: this.settings.bgcolor,
        stiff: false,
        landscape: false,
      };
      leaves.push({ index: 0, page: blank, half: null, blank: true });
      this.pageToLeaf = [0];
    }
    return leaves;
  }

  initialLeaf() {
    const fromHash = /(?:^|[#&])page=(\d+)/.exec(location.hash);
    const s = this.settings;
    const last = this.memoryKey ? readState(this.memoryKey).page : 0;
    let page = fromHash ? Number(fromHash[1]) - 1 : last ? last - 1 : Math.max(0, (s.startpage || 1) - 1);
    page = Math.max(0, Math.min(this.pageCount - 1, page));
    if (s.password && !this.unlocked && s.pwstart > 0) page = Math.min(page, Math.max(0, s.pwstart - 2));
    return this.pageToLeaf ? this.pageToLeaf[page] || 0 : page;
  }

  buildBook(startLeaf) {
    if (this.view) this.view.destroy();
    this.leaves = this.makeLeaves();
    const s = this.settings;
    const first = this.book.pages[0];
    const w = (first && first.width) || s.pagewidth;
    const hgt = (first && first.height) || s.pageheight;
    this.view = new FlipView(this.bookHost, {
      leaves: this.leaves,
      width: s.pagewidth || w,
      height: s.pageheight || hgt,
      rtl: !s.ltr,
      settings: s,
      startLeaf: Math.min(startLeaf ?? 0, this.leaves.length - 1),
      hardCover: !!this.hardCover,
      hardPage: !!this.hardPage,
      loadLeaf: (leaf, el) => this.loadLeaf(leaf, el),
      unloadLeaf: (leaf, el) => this.unloadLeaf(leaf, el),
      onTurn: (visible) => this.turned(visible),
      onTurning: (state) => {
        if (state === 'flipping' && this.settings.pagesounds) this.flipSound();
      },
    });
  }

  // The reader's own bookmarks: added to the book's when it opens, stored when they change.
  restoreBookmarks() {
    if (!this.memoryKey || !this.book) return;
    for (const b of readState(this.memoryKey).bookmarks) {
      if (b.page <= this.pageCount)
        this.book.bookmarks.push({ page: b.page - 1, title: b.title, color: 0xcc3333, own: true });
    }
  }

  saveBookmarks() {
    if (!this.memoryKey || !this.book) return;
    const own = this.book.bookmarks.filter((b) => b.own).map((b) => ({ page: b.page + 1, title: b.title }));
    saveState(this.memoryKey, { bookmarks: own });
  }

  currentPage() {
    if (!this.view) return 0;
    const leaf = this.leaves[this.view.currentLeaf()];
    return leaf && leaf.page.index !== undefined ? leaf.page.index : 0;
  }

  visiblePages() {
    if (!this.view) return [];
    return [...new Set(this.view.visibleLeaves().map((i) => this.leaves[i].page.index))].filter((x) => x !== undefined);
  }

  // Pages that cannot turn (an opened book's inside cover, its back cover)
  // bound the pages a reader can reach.
  turnRange() {
    const pages = this.book.pages;
    let lo = 0;
    let hi = pages.length - 1;
    for (let i = 1; i < pages.length - 1 && i <= 2; i++) if (!pages[i].turningenabled) lo = i;
    while (hi > lo && !pages[hi].turningenabled && hi - 1 >= lo && !pages[hi - 1].turningenabled) hi--;
    return { lo, hi };
  }

  turned(visibleLeaves) {
    const pages = [...new Set(visibleLeaves.map((i) => this.leaves[i].page.index))];
    const s = this.settings;
    const range = this.turnRange();
    if (this.view && pages.length && (Math.max(...pages) < range.lo || Math.min(...pages) > range.hi)) {
      const target = Math.max(...pages) < range.lo ? range.lo : range.hi;
      setTimeout(() => this.view && this.view.turnTo(this.pageToLeaf[target] ?? target, false), 0);
    }
    if (s.password && !this.unlocked && s.pwstart > 0 && pages.some((p) => p + 1 >= s.pwstart)) this.askPassword();
    const n = this.pageCount;
    this.pageInfo.textContent = n ? this.t('LNG_PAGE_OF', pages.map((p) => p + 1).join('-'), n) : '';
    this.stage.dataset.pages = pages.map((p) => p + 1).join(',');
    this.updateButtons();
    if (this.zoomLayer) this.renderZoom();
    this.notify('turn', pages);
    if (this.memoryKey && pages.length) saveState(this.memoryKey, { page: Math.min(...pages) + 1 });
    if (!this.view) return;
    this.elementsVisible(visibleLeaves);
    // Pages loaded ahead while out of view get their sharp picture once shown.
    for (const i of visibleLeaves) {
      const content = this.view.leafEls[i] && this.view.leafEls[i].content;
      if (content && content.dataset.ready === '1' && this.firstShownAt)
        this.sharpen(content, this.leaves[i].page, this.leaves[i], content._llToken);
    }
    const keep = [];
    for (const i of this.view.loaded) {
      const src = pickSource(this.leaves[i].page, this.langs.current);
      if (src) keep.push(src);
    }
    this.pictures.trim(keep);
  }

  async loadLeaf(leaf, el) {
    const page = leaf.page;
    el.dataset.page = String((page.index ?? 0) + 1);
    const token = (el._llToken = (el._llToken || 0) + 1);
    const src = pickSource(page, this.langs.current);
    if (!src) {
      if (!leaf.blank) this.showMissing(el, page);
      this.pageReady(el);
      return;
    }
    const pic = await this.pictures.get(src);
    if (el._llToken !== token) return;
    clear(el);
    if (!pic) this.showMissing(el, page);
    else {
      const img = h('img', { class: 'll-pic', src: pic.url, alt: '', draggable: 'false' });
      el.appendChild(img);
      await img.decode().catch(() => {});
      if (el._llToken !== token) return;
      if (img.naturalWidth) this.notePicture(page, src, pic);
      else this.showMissing(el, page); // a damaged picture
    }
    this.renderElements(el, page);
    if (pic && pic.links && pic.links.length) this.drawLinks(el, pic.links, leaf.half);
    this.pageReady(el);
    this.attachText(el, page, src, leaf.half);
    if (pic) this.firstShown.then(() => this.sharpen(el, page, leaf, token));
  }

  // ------------------------------------------------------------------ sharp pictures

  // Pixels a page's picture needs across to be sharp in a box `width` CSS pixels wide
  // (a landscape page's picture spans two such boxes).
  pixelsFor(page, width, halves = false) {
    return Math.ceil(width * (halves && page.landscape ? 2 : 1) * (window.devicePixelRatio || 1));
  }

  // Remembers how wide pictures of each kind (folder and file type) turned out against their
  // page's width, so that later pages skip the kinds known to be too small.
  notePicture(page, path, pic) {
    if (!this.pictureWidths) this.pictureWidths = new Map();
    const width = page.width * (page.landscape ? 2 : 1);
    if (pic.width > 0 && width > 0) this.pictureWidths.set(pictureKind(path), pic.width / width);
  }

  // The smallest picture of the page at least `needed` pixels wide, else the largest there is:
  // {path, pic}. Kinds known from earlier pages to be too small are skipped without loading.
  async sharpPicture(page, needed, from = 0) {
    const list = pageSources(page, this.langs.current);
    if (list.length === 0) return null;
    const width = page.width * (page.landscape ? 2 : 1);
    const known = (k) => (this.pictureWidths && this.pictureWidths.get(pictureKind(list[k].path))) || 0;
    let i = Math.min(from, list.length - 1);
    while (i < list.length - 1 && known(i) > 0 && known(i) * width < needed) i++;
    for (;;) {
      const path = list[i].path;
      const pic = await this.pictures.get(path);
      if (pic) this.notePicture(page, path, pic);
      if ((pic && pic.width >= needed) || i === list.length - 1) return pic ? { path, pic } : null;
      i++;
    }
  }

  // A page for printing: a picture sharp enough for paper with the page's elements over it.
  async printPage(index) {
    const page = this.book.pages[index];
    const width = 700; // about the printable width of a sheet, in CSS pixels
    const canvasWidth = page.width * (page.landscape ? 2 : 1) || 1;
    const cell = h('div', { class: 'll-print-page', dataset: { page: String(index + 1) } });
    Object.assign(cell.style, { width: `${width}px`, height: `${(width * (page.height || 1)) / canvasWidth}px` });
    const best = await this.sharpPicture(page, width * 2.5);
    if (best) cell.appendChild(h('img', { class: 'll-pic', src: best.pic.url, alt: '' }));
    if (page.elements && page.elements.length && page.width && page.height) {
      const layer = drawLayer(page.elements, canvasWidth, page.height, this.elementContext());
      layer.style.transform = `scale(${width / canvasWidth})`;
      cell.appendChild(layer);
    }
    return cell;
  }

  // A page shown larger than its reading picture (a high-density screen, a large window)
  // gets the next larger picture once it has arrived.
  async sharpen(el, page, leaf, token) {
    const img = /** @type {HTMLImageElement | null} */ (el.querySelector(':scope > img.ll-pic'));
    if (!img || el._llToken !== token) return;
    // A page just turned to is laid out in the next frames.
    let width = el.clientWidth;
    for (let k = 0; !width && k < 8; k++) {
      await new Promise((r) => requestAnimationFrame(r));
      width = el.clientWidth;
    }
    const needed = this.pixelsFor(page, width, !!leaf.half);
    if (!needed || img.naturalWidth >= needed) return;
    const best = await this.sharpPicture(page, needed, 1);
    if (!best || el._llToken !== token || best.pic.width <= img.naturalWidth) return;
    const next = h('img', { class: 'll-pic', src: best.pic.url, alt: '', draggable: 'false' });
    await next.decode().catch(() => {});
    if (el._llToken !== token || !img.isConnected) return;
    img.replaceWith(next);
  }

  // The page's text over its picture, once the first spread is on screen.
  attachText(el, page, src, half = null) {
    const token = el._llToken;
    const isCurrent = () => el._llToken === token;
    const label = this.t('LNG_SEARCH_PAGE', (page.index ?? 0) + 1);
    return this.firstShown.then(() => this.text.attach(el, src, { label, isCurrent, half }));
  }

  pageReady(el) {
    el.dataset.ready = '1';
    // A page ready while the book view is still being made is counted once it exists.
    if (!this.view) {
      setTimeout(() => this.pageReady(el), 0);
      return;
    }
    if (!this.firstShownAt && this.view) {
      const visible = this.view.visibleLeaves();
      const allReady = visible.every((i) => this.view.leafEls[i].content.dataset.ready === '1');
      if (allReady) {
        this.firstShownAt = performance.now();
        this.stage.dataset.ready = '1';
        this.resolveFirstShown();
      }
    }
  }

  unloadLeaf(leaf, el) {
    el._llToken = (el._llToken || 0) + 1;
    if (el._lleLive) el._lleLive.destroy();
    el._lleLive = null;
    delete el.dataset.ready;
    clear(el).appendChild(h('div', { class: 'll-placeholder' }));
  }

  showMissing(el, page) {
    clear(el).appendChild(
      h(
        'div',
        { class: 'll-missing' },
        h('span', { class: 'll-missing-no', text: String((page.index ?? 0) + 1) }),
        h('span', { text: this.t('LNG_PAGE_MISSING') }),
      ),
    );
  }

  // Page elements beyond the page picture, drawn by the element module in page
  // units (a landscape page's canvas is two pages wide) and scaled with the page.
  renderElements(el, page) {
    if (el._lleLive) el._lleLive.destroy();
    el._lleLive = null;
    if (!page.elements || page.elements.length === 0 || !page.width || !page.height) return;
    const canvasWidth = page.landscape ? page.width * 2 : page.width;
    const layer = /** @type {HTMLElement & { _fit?: () => void }} */ (
      drawLayer(page.elements, canvasWidth, page.height, this.elementContext())
    );
    el._lleLive = bindLayer(layer, page.elements, this.elementHost(), this.elementContext());
    el.appendChild(layer);
    const fit = () => {
      // Each leaf shows one page width of the canvas (a landscape page's half).
      const k = el.clientWidth / page.width;
      const shift = el.classList.contains('ll-half-right') ? -page.width : 0;
      layer.style.transform = `scale(${k}) translateX(${shift}px)`;
    };
    fit();
    if (!el._llObserver && typeof ResizeObserver !== 'undefined') {
      el._llObserver = new ResizeObserver(() => {
        const l = el.querySelector('.lle-layer');
        if (l && l._fit) l._fit();
      });
      el._llObserver.observe(el);
    }
    layer._fit = fit;
    if (this.view && this.view.visibleLeaves().some((i) => this.view.leafEls[i].content === el)) {
      el._lleLive.enter();
      // Shown now: its leave effect runs when it goes out of view.
      (this._lleShown || (this._lleShown = new Set())).add(el);
    }
  }

  // The page's links to other pages (from its PDF) as areas that turn there.
  drawLinks(el, links, half = null) {
    const layer = h('div', { class: 'll-links' });
    // A landscape page's half shows one half of the picture.
    const across = half ? 200 : 100;
    const shift = half === 'right' ? -100 : 0;
    for (const link of links) {
      const target = link.page;
      const area = h('a', {
        class: 'll-link',
        href: `#page=${target}`,
        'aria-label': this.t('LNG_GOTO_PAGE') + ' ' + target,
        dataset: { target: String(target) },
      });
      Object.assign(area.style, {
        left: `${link.x * across + shift}%`,
        top: `${link.y * 100}%`,
        width: `${link.width * across}%`,
        height: `${link.height * 100}%`,
      });
      // The book must not start turning under the link.
      for (const type of ['pointerdown', 'mousedown', 'touchstart'])
        area.addEventListener(type, (e) => e.stopPropagation());
      area.addEventListener('click', (e) => {
        e.preventDefault();
        this.goToPage(target - 1);
      });
      layer.appendChild(area);
    }
    el.appendChild(layer);
  }

  // Book files for the element module.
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

  // What element actions may ask of the player.
  elementHost() {
    if (!this._elementHost) {
      const buttons = {
        thumbnails: 'btn_thumbnails',
        bookmarks: 'btn_bookmarks',
        search: 'btn_search',
        toc: 'btn_toc',
        bookcase: 'btn_bookcase',
        share: 'btn_share',
        about: 'btn_about',
        print: 'btn_print',
        exit: 'btn_exit',
        select: 'btn_textselect',
        draw: 'btn_draw',
        fullscreen: 'btn_fullscreen',
        mute: 'btn_mute',
        download: 'btn_download',
        zoomin: 'btn_zoomin',
        zoomout: 'btn_zoomout',
        next: 'btn_next',
        prev: 'btn_previous',
        first: 'btn_first',
        last: 'btn_last',
      };
      this._elementHost = {
        goToPage: (i) => this.goToPage(i),
        command: (name) => {
          if (name === 'slideshow') this.press(this.slideshow ? 'btn_pause' : 'btn_play');
          else if (buttons[name]) this.press(buttons[name]);
          else return false;
          this.notify('elementcommand', name);
          return true;
        },
        windowRoot: this.stage,
      };
    }
    return this._elementHost;
  }

  // Entrance effects for pages coming into view, leave effects for those going.
  elementsVisible(visibleLeaves) {
    const now = new Set(visibleLeaves.map((i) => this.view.leafEls[i] && this.view.leafEls[i].content));
    for (const el of this._lleShown || []) if (!now.has(el) && el._lleLive) el._lleLive.leave();
    for (const el of now) if (el && el._lleLive && !(this._lleShown || new Set()).has(el)) el._lleLive.enter();
    this._lleShown = now;
  }

  // ------------------------------------------------------------------ navigation

  goToPage(index, animate = true) {
    if (!this.view) return;
    // Pages that cannot turn are never turned to: the reader goes as far as the book opens.
    const { lo, hi } = this.turnRange();
    const i = Math.max(lo, Math.min(hi, this.pageCount - 1, Math.round(index)));
    const s = this.settings;
    if (s.password && !this.unlocked && s.pwstart > 0 && i + 1 >= s.pwstart) {
      this.askPassword(i);
      return;
    }
    this.view.turnTo(this.pageToLeaf[i] ?? i, animate);
  }

  locked(pageIndex) {
    const s = this.settings;
    return !!s.password && !this.unlocked && s.pwstart > 0 && pageIndex + 1 >= s.pwstart;
  }

  next() {
    if (!this.view) return;
    const after = Math.max(...this.visiblePages()) + 1;
    if (after < this.pageCount && this.locked(after)) {
      this.askPassword(after);
      return;
    }
    this.view.next();
  }
  prev() {
    if (this.view) this.view.prev();
  }

  bindKeys() {
    if (!this.featureOn('keyboardnavigation')) return;
    this.stage.addEventListener('keydown', (e) => this.key(e));
    document.addEventListener('keydown', (e) => {
      if (e.target === document.body) this.key(e);
    });
  }

  key(e) {
    // Escape closes what is open even from a field inside it.
    if (e.defaultPrevented || (e.key !== 'Escape' && /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName))) return;
    const rtl = !this.settings.ltr;
    const map = {
      ArrowRight: () => (rtl ? this.prev() : this.next()),
      ArrowLeft: () => (rtl ? this.next() : this.prev()),
      PageDown: () => this.next(),
      PageUp: () => this.prev(),
      Home: () => this.goToPage(0),
      End: () => this.goToPage(this.pageCount - 1),
      '+': () => this.zoomStep(1),
      '-': () => this.zoomStep(-1),
      Escape: () => this.closeOverlays(),
    };
    const fn = map[e.key];
    if (fn) {
      e.preventDefault();
      fn();
    }
  }

  // ------------------------------------------------------------------ zoom

  zoomSteps() {
    const s = this.settings;
    const list = String(s.zoomsnap || BOOK_DEFAULTS.zoomsnap)
      .split(',')
      .map(Number)
      .filter((n) => Number.isFinite(n) && n > 0);
    const steps = [...new Set([1, ...list])].filter(
      (n) => n >= s.zoomminscale - 1e-9 && n <= Math.max(s.zoommaxscale, 1) + 1e-9,
    );
    return steps.sort((a, b) => a - b);
  }

  zoomStep(dir) {
    const steps = this.zoomSteps();
    const cur = this.zoom;
    const next = dir > 0 ? steps.find((x) => x > cur + 1e-6) : [...steps].reverse().find((x) => x < cur - 1e-6);
    if (next !== undefined) this.setZoom(next);
  }

  setZoom(z) {
    const s = this.settings;
    const v = Math.max(s.zoomminscale, Math.min(Math.max(1, s.zoommaxscale), z));
    this.zoom = Math.round(v * 100) / 100;
    this.stage.dataset.zoom = String(this.zoom);
    if (Math.abs(this.zoom - 1) < 1e-6) this.closeZoom();
    else this.renderZoom();
    this.updateButtons();
  }

  closeZoom() {
    if (this.zoomLayer) {
      this.zoomLayer.remove();
      this.zoomLayer = null;
    }
    this.zoom = 1;
    this.stage.dataset.zoom = '1';
    this.updateButtons();
  }

  // The open pages at the zoom factor in a scrollable layer, from the
  // high-quality sources when the book has them.
  async renderZoom() {
    if (!this.zoomLayer) {
      this.zoomLayer = h('div', { class: 'll-zoom' });
      this.zoomLayer.addEventListener('dblclick', () => this.closeZoom());
      const close = h(
        'button',
        { type: 'button', class: 'll-btn ll-zoom-close', title: this.t('LNG_CLOSE') },
        icon(ICONS.close),
      );
      close.addEventListener('click', () => this.closeZoom());
      this.zoomInner = h('div', { class: 'll-zoom-inner' });
      this.zoomLayer.append(this.zoomInner, close);
      this.magazine.appendChild(this.zoomLayer);
    }
    const rect = this.view && this.view.flip ? this.view.flip.getBoundsRect() : null;
    const pw = rect ? rect.pageWidth : this.magazine.clientWidth / 2;
    const ph = rect ? rect.height : this.magazine.clientHeight;
    const pages = this.visiblePages();
    const rtl = !this.settings.ltr;
    const token = (this.zoomToken = (this.zoomToken || 0) + 1);
    clear(this.zoomInner);
    const row = h('div', { class: 'll-zoom-row' });
    this.zoomInner.appendChild(row);
    for (const p of rtl ? [...pages].reverse() : pages) {
      const page = this.book.pages[p];
      const cell = h('div', { class: 'll-zoom-page', dataset: { page: String(p + 1) } });
      Object.assign(cell.style, { width: `${pw * this.zoom}px`, height: `${ph * this.zoom}px` });
      row.appendChild(cell);
      // The smallest picture as sharp as the zoomed page on this screen.
      const best = await this.sharpPicture(page, this.pixelsFor(page, pw * this.zoom));
      const pic = best && best.pic;
      if (token !== this.zoomToken) return;
      if (pic) cell.appendChild(h('img', { class: 'll-pic', src: pic.url, alt: '' }));
      else this.showMissing(cell, page);
      this.zoomElements(cell, page, pw * this.zoom);
      this.attachText(cell, page, pickSource(page, this.langs.current));
    }
  }

  // The page's elements over its zoomed picture, live like on the page.
  zoomElements(cell, page, cellWidth) {
    if (!page.elements || page.elements.length === 0 || !page.width || !page.height) return;
    const canvasWidth = page.landscape ? page.width * 2 : page.width;
    const layer = drawLayer(page.elements, canvasWidth, page.height, this.elementContext());
    bindLayer(layer, page.elements, this.elementHost(), this.elementContext());
    layer.style.transform = `scale(${cellWidth / canvasWidth})`;
    cell.appendChild(layer);
  }

  // ------------------------------------------------------------------ slideshow, sounds

  play(on) {
    if (this.slideshow) {
      clearInterval(this.slideshow);
      this.slideshow = null;
    }
    if (on) {
      const delay = Math.max(0.5, Number(this.settings.slidedelay) || 3) * 1000;
      this.slideshow = setInterval(() => {
        const last = this.view.visibleLeaves().includes(this.leaves.length - 1);
        if (last) {
          if (this.settings.sliderepeat) this.goToPage(0, false);
          else this.play(false);
        } else this.next();
      }, delay);
    }
    this.stage.dataset.slideshow = on ? '1' : '0';
    this.updateButtons();
  }

  soundUrl(name) {
    return this.loader.url(String(this.settings.sndpath || 'files/snd/').replace(/\/?$/, '/') + name);
  }

  flipSound() {
    if (!this.settings.pagesounds || !this.musicOn) return;
    try {
      if (!this.flipAudio) this.flipAudio = new Audio(this.soundUrl('pageflip.wav'));
      this.flipAudio.currentTime = 0;
      this.flipAudio.play().catch(() => {});
    } catch {
      /* no audio */
    }
  }

  click() {
    if (!this.musicOn) return;
    try {
      if (!this.clickAudio) this.clickAudio = new Audio(this.soundUrl('click.wav'));
      this.clickAudio.currentTime = 0;
      this.clickAudio.volume = 0.5;
      this.clickAudio.play().catch(() => {});
    } catch {
      /* no audio */
    }
  }

  async setupMusic(pathOverride) {
    if (this.music) {
      this.music.audio.pause();
      this.music = null;
    }
    const ch = this.book.chapters[0];
    const p = pathOverride !== undefined ? pathOverride : ch && ch.bgsound;
    if (!p) {
      this.buildToolbar();
      return;
    }
    if (ch) ch.bgsound = p;
    const t = await this.loader.text(p);
    const list = t && parsePlaylist(t);
    if (!list || list.tracks.length === 0) return;
    const audio = new Audio();
    this.music = { audio, list, track: 0 };
    const playTrack = (i) => {
      this.music.track = i;
      audio.src = this.loader.url(list.tracks[i].src);
      if (this.musicOn) audio.play().catch(() => this.waitForGesture());
    };
    audio.addEventListener('ended', () => {
      const next = this.music.track + 1;
      if (next < list.tracks.length) playTrack(next);
      else if (list.loopmode !== 0) playTrack(0);
    });
    playTrack(0);
    this.buildToolbar();
  }

  waitForGesture() {
    const resume = () => {
      if (this.music && this.musicOn) this.music.audio.play().catch(() => {});
      window.removeEventListener('pointerdown', resume, true);
      window.removeEventListener('keydown', resume, true);
    };
    window.addEventListener('pointerdown', resume, true);
    window.addEventListener('keydown', resume, true);
  }

  toggleMusic() {
    this.musicOn = !this.musicOn;
    if (this.music) {
      if (this.musicOn) this.music.audio.play().catch(() => {});
      else this.music.audio.pause();
    }
    this.updateButtons();
  }

  // ------------------------------------------------------------------ misc

  toggleFullscreen() {
    const el = this.container;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (el.requestFullscreen) el.requestFullscreen().catch(() => {});
  }

  exit() {
    this.emit('de_quit', []);
    window.close();
  }

  closeOverlays() {
    this.closeZoom();
    if (this.plugins) this.plugins.then((p) => p && p.closeAll && p.closeAll(this));
  }

  toast(text) {
    const t = h('div', { class: 'll-toast', text });
    this.overlay.appendChild(t);
    setTimeout(() => t.remove(), 2500);
  }

  // book.xml's check value must match its page size.
  checkBook() {
    const s = this.settings;
    if (this.bookMissing) {
      this.showNotice(this.t('LNG_BOOK_MISSING'));
      return;
    }
    if (this.pageCount > 0 && s.abc !== bookCheckValue(s.pagewidth, s.pageheight))
      this.showNotice(this.t('LNG_UNVERIFIED'));
  }

  showNotice(text) {
    this.notice.hidden = false;
    this.notice.textContent = text;
  }

  askPassword(targetPage) {
    if (this.unlocked || this.passwordBox) return;
    const box = h('form', { class: 'll-dialog ll-password' });
    const input = h('input', {
      type: 'password',
      class: 'll-password-input',
      autocomplete: 'off',
      'aria-label': this.t('LNG_PASSWORD_TITLE'),
    });
    const msg = h('div', { class: 'll-password-msg' });
    box.append(
      h('p', { text: this.t('LNG_PASSWORD_TITLE') }),
      input,
      h('button', { type: 'submit', class: 'll-textbtn', text: this.t('LNG_PASSWORD_BUTTON') }),
      msg,
    );
    const shade = h('div', { class: 'll-shade ll-password-shade' }, box);
    box.addEventListener('submit', async (e) => {
      e.preventDefault();
      if (await verifyPassword(this.settings.password, input.value)) {
        this.unlocked = true;
        shade.remove();
        this.passwordBox = null;
        if (targetPage !== undefined) this.goToPage(targetPage);
      } else {
        msg.textContent = this.t('LNG_PASSWORD_WRONG');
        input.select();
      }
    });
    this.passwordBox = shade;
    this.overlay.appendChild(shade);
    // Behind the dialog the book stays on the free pages (a page dragged open
    // turns back).
    const free = Math.max(0, (this.settings.pwstart || 1) - 2);
    if (this.view && this.visiblePages().some((p) => p > free)) {
      setTimeout(() => this.view && this.view.turnTo(this.pageToLeaf[free] || 0, false), 0);
    }
    setTimeout(() => input.focus(), 0);
  }

  cornerHint() {
    const s = this.settings;
    if (s.cornerhintonlyonce) {
      try {
        const key = 'leafline-hint:' + location.pathname;
        if (sessionStorage.getItem(key)) return;
        sessionStorage.setItem(key, '1');
      } catch {
        /* storage off */
      }
    }
    const hint = h('div', { class: 'll-corner-hint' });
    this.magazine.appendChild(hint);
    setTimeout(() => hint.remove(), 2600);
  }

  on(fn) {
    this.listeners.add(fn);
    return () => this.listeners.delete(fn);
  }
  notify(what, data) {
    for (const fn of this.listeners) {
      try {
        fn(what, data);
      } catch {
        /* listener */
      }
    }
  }

  // Re-reads what depends on the interface language.
  async setLanguage(code) {
    await this.langs.use(code);
    this.searchTexts = null;
    this.markLanguage(code);
    this.buildToolbar();
    this.buildMiniBar();
    if (this.view) {
      for (const i of [...this.view.loaded]) this.loadLeaf(this.leaves[i], this.view.leafEls[i].content);
      this.turned(this.view.visibleLeaves());
    }
    this.notify('language', code);
  }

  // The interface language on the stage: its code, and the direction of its script for the
  // bars and panels that carry its texts.
  markLanguage(code) {
    this.stage.dataset.lang = code;
    this.stage.lang = code;
    const dir = textDirection(code);
    for (const el of [this.topBar, this.bottomBar, this.sidePanel]) el.dir = dir;
  }

  parseXmlText(t) {
    const d = parseXml(t);
    return d ? root(d) : null;
  }
  parseBrandXml(t) {
    return parseBrand(this.parseXmlText(t));
  }
}
