// @ts-check
// The turning book: page-flip draws the pages and the turning; this view adds
// what it lacks — right-to-left reading, landscape pages across a spread,
// centred closed covers, page edges, spine, reflection — and keeps only the
// pictures near the open spread in memory.
import { PageFlip } from 'page-flip';
import { h, clear } from './dom.js';
import { colorFromNumber } from '../core/expr.js';
import { reducedMotion, turnStill } from '../text/access.js';
import { lightenFrames, startHidden } from '../core/pageflip.js';

export class FlipView {
  constructor(
    host,
    { leaves, width, height, rtl, settings, startLeaf, loadLeaf, unloadLeaf, onTurn, onTurning, hardCover, hardPage },
  ) {
    this.host = host;
    this.leaves = leaves;
    this.pageWidth = Math.max(1, width);
    this.pageHeight = Math.max(1, height);
    this.rtl = rtl;
    this.settings = settings;
    this.loadLeaf = loadLeaf;
    this.unloadLeaf = unloadLeaf;
    this.onTurn = onTurn;
    this.onTurning = onTurning;
    this.hardCover = hardCover;
    this.hardPage = hardPage;
    this.loaded = new Set();
    this.build(startLeaf || 0);
  }

  get count() {
    return this.leaves.length;
  }
  toFlip(leaf) {
    return this.rtl ? this.count - 1 - leaf : leaf;
  }
  toLeaf(flip) {
    return this.rtl ? this.count - 1 - flip : flip;
  }

  build(startLeaf) {
    clear(this.host);
    this.wrap = h('div', { class: 'll-book-wrap' });
    this.edgeLeft = h('div', { class: 'll-edge ll-edge-left' });
    this.edgeRight = h('div', { class: 'll-edge ll-edge-right' });
    this.spine = h('div', { class: 'll-spine' });
    this.bookEl = h('div', { class: 'll-book' });
    this.wrap.append(this.edgeLeft, this.bookEl, this.edgeRight, this.spine);
    this.host.appendChild(this.wrap);
    const order = this.rtl ? [...this.leaves].reverse() : this.leaves;
    this.leafEls = new Array(this.count);
    // The page elements are copies of two made once (a long book has many), hidden until
    // page-flip draws them.
    const [soft, hard] = startHidden(
      ['soft', 'hard'].map((density) => h('div', { class: 'll-page', dataset: { density } })),
    );
    const els = order.map((leaf) => {
      const el = /** @type {HTMLElement} */ ((this.densityOf(leaf) === 'hard' ? hard : soft).cloneNode(false));
      this.leafEls[leaf.index] = this.lazyLeaf(leaf, el);
      return el;
    });
    const s = this.settings;
    this.flip = new PageFlip(this.bookEl, {
      width: this.pageWidth,
      height: this.pageHeight,
      size: 'stretch',
      minWidth: 60,
      maxWidth: 4000,
      minHeight: 60,
      maxHeight: 6000,
      showCover: true,
      usePortrait: true,
      autoSize: false,
      drawShadow: s.shadows > 0,
      maxShadowOpacity: Math.max(0, Math.min(1, s.shadows * 2)),
      flippingTime: Math.round(Math.max(250, Math.min(1500, 1000 * (1.25 - (s.dragspeed || 0.25))))),
      mobileScrollSupport: false,
      startPage: this.toFlip(startLeaf),
      swipeDistance: 30,
      showPageCorners: true,
      disableFlipByClick: false,
    });
    this.flip.on('flip', () => this.changed());
    this.flip.on('changeOrientation', () => this.changed());
    this.bookEl.addEventListener('pointerdown', (e) => {
      const r = this.bookEl.getBoundingClientRect();
      this.shadowFor(e.clientX < r.left + r.width / 2 ? 'left' : 'right');
    });
    this.flip.on('changeState', (e) => {
      if (this.onTurning) this.onTurning(e.data);
    });
    this.flip.loadFromHTML(els);
    lightenFrames(this.flip);
    this.changed();
    window.requestAnimationFrame(() => this.decorate());
  }

  densityOf(leaf) {
    const last = this.leaves.length - 1;
    const cover = leaf.index <= 0 || leaf.index >= last;
    if (leaf.page.stiff) return 'hard';
    return (cover ? this.hardCover : this.hardPage) ? 'hard' : 'soft';
  }

  // A leaf's page element, and its content and shade made when first asked for: a long book's
  // pages far from the open spread are never made.
  lazyLeaf(leaf, el) {
    /** @type {{ content: HTMLElement, shade: HTMLElement } | null} */
    let parts = null;
    const make = () => {
      if (!parts) {
        const content = h(
          'div',
          { class: 'll-leaf' + (leaf.half ? ' ll-half-' + leaf.half : '') },
          h('div', { class: 'll-placeholder' }),
        );
        const shade = h('div', { class: 'll-leaf-shade' });
        el.append(content, shade);
        parts = { content, shade };
        this.paintLeaf(leaf, parts);
      }
      return parts;
    };
    return {
      el,
      get content() {
        return make().content;
      },
      get shade() {
        return make().shade;
      },
      get made() {
        return parts !== null;
      },
    };
  }

  styleLeaf(leaf) {
    const entry = this.leafEls[leaf.index];
    // A leaf not made yet gets its style when it is.
    if (entry && entry.made) this.paintLeaf(leaf, entry);
  }

  paintLeaf(leaf, { content, shade }) {
    const c = leaf.page.bgcolor;
    content.style.backgroundColor = Number.isFinite(c) ? colorFromNumber(c >= 0 ? c : c + 0x100000000, true) : '#fff';
    // The page's own fold: the darkening towards the spine (none at 0; 0.5, the default,
    // darkens the book's gradient pages as before).
    const fold = Math.max(0, Math.min(1, Number(leaf.page.foldfx ?? 0.5)));
    if (fold > 0) {
      shade.dataset.fold = String(fold);
      shade.style.setProperty('--ll-fold', String(Math.round(fold * 36) / 100));
    } else {
      delete shade.dataset.fold;
    }
  }

  // The turning shadow of the page being turned: its own strength, else the book's.
  shadowFor(side) {
    if (!this.flip) return;
    const visible = this.visibleLeaves();
    const portrait = this.isPortrait();
    const leftFirst = !this.rtl;
    let leaf = visible[0];
    if (!portrait && visible.length === 2) leaf = (side === 'left') === leftFirst ? visible[0] : visible[1];
    const page = leaf === undefined ? null : this.leaves[leaf].page;
    const strength = page && Number.isFinite(page.shadows) ? page.shadows : this.settings.shadows;
    const setting = this.flip.getSettings();
    setting.drawShadow = strength > 0;
    setting.maxShadowOpacity = Math.max(0, Math.min(1, strength * 2));
    this.bookEl.dataset.shadow = String(strength);
  }

  setDensities(hardCover, hardPage) {
    this.hardCover = hardCover;
    this.hardPage = hardPage;
    const current = this.currentLeaf();
    this.destroy();
    this.build(current);
  }

  // Reading-order leaves now visible (one or two).
  visibleLeaves() {
    if (!this.flip) return [];
    const f = this.flip.getCurrentPageIndex();
    const portrait = this.flip.getOrientation() === 'portrait';
    const list = [f];
    if (!portrait && f > 0 && f + 1 < this.count) list.push(f + 1);
    if (!portrait && f === 0) return [this.toLeaf(0)];
    return list
      .map((x) => this.toLeaf(x))
      .filter((x) => x >= 0 && x < this.count)
      .sort((a, b) => a - b);
  }

  currentLeaf() {
    const v = this.visibleLeaves();
    return v.length ? v[0] : 0;
  }

  isPortrait() {
    return this.flip && this.flip.getOrientation() === 'portrait';
  }

  changed() {
    const visible = this.visibleLeaves();
    const lo = Math.max(0, Math.min(...visible) - 4);
    const hi = Math.min(this.count - 1, Math.max(...visible) + 5);
    const later = [];
    // The open spread first; the next spread and the rest of the window once
    // it is on screen.
    for (let i = Math.max(...visible) + 1; i <= hi; i++) later.push(i);
    for (let i = Math.min(...visible) - 1; i >= lo; i--) later.push(i);
    // The leaves in reach of a turn exist before page-flip may draw them.
    for (let i = lo; i <= hi; i++) void this.leafEls[i].content;
    if (!this.loading) this.loading = new Map();
    const load = (i) => {
      if (this.loaded.has(i)) return this.loading.get(i);
      this.loaded.add(i);
      const p = Promise.resolve(this.loadLeaf(this.leaves[i], this.leafEls[i].content));
      this.loading.set(i, p);
      return p;
    };
    const first = visible.map(load);
    const token = (this.loadToken = (this.loadToken || 0) + 1);
    Promise.allSettled(first).then(() => {
      if (token !== this.loadToken || !this.flip) return;
      for (const i of later) load(i);
    });
    for (const i of [...this.loaded]) {
      if (i < lo - 2 || i > hi + 2) {
        this.loaded.delete(i);
        if (this.loading) this.loading.delete(i);
        this.unloadLeaf(this.leaves[i], this.leafEls[i].content);
      }
    }
    this.decorate();
    if (this.onTurn) this.onTurn(visible);
  }

  // Centres the closed book, draws the page edges and the spine.
  decorate() {
    if (!this.flip) return;
    const s = this.settings;
    const rect = this.flip.getBoundsRect ? this.flip.getBoundsRect() : null;
    const visible = this.visibleLeaves();
    const portrait = this.isPortrait();
    let shift = 0;
    if (rect && !portrait && s.centercovers && visible.length === 1) {
      const f = this.toFlip(visible[0]);
      const onRight = f === 0;
      shift = ((onRight ? -1 : 1) * rect.pageWidth) / 2;
    }
    this.wrap.style.transform = shift ? `translateX(${shift}px)` : '';
    if (!rect) return;
    const flipIndex = this.toFlip(visible[0] || 0);
    const leftLeaves = portrait ? 0 : flipIndex;
    const rightLeaves = portrait ? 0 : Math.max(0, this.count - flipIndex - visible.length);
    const per = Math.max(0, s.pagethickness || 0);
    const maxW = rect.pageWidth * 0.05;
    const lw = Math.min(maxW, leftLeaves * per * 2);
    const rw = Math.min(maxW, rightLeaves * per * 2);
    const edgeColor = colorFromNumber((s.edgecolor >>> 0) & 0xffffff);
    const skew = Math.max(0, Math.min(1, s.edgeperspective ?? 1));
    const top = rect.top;
    const height = rect.height;
    const bookLeft =
      rect.left + (visible.length === 1 && !portrait && this.toFlip(visible[0]) === 0 ? rect.pageWidth : 0);
    const bookRight =
      rect.left +
      rect.width -
      (visible.length === 1 && !portrait && this.toFlip(visible[0]) !== 0 ? rect.pageWidth : 0);
    Object.assign(this.edgeLeft.style, {
      display: lw > 0.5 ? 'block' : 'none',
      left: `${bookLeft - lw}px`,
      top: `${top + lw * (1 - skew) * 0.5}px`,
      width: `${lw}px`,
      height: `${height - lw * (1 - skew)}px`,
      background: edgeBackground(edgeColor, 'left'),
    });
    Object.assign(this.edgeRight.style, {
      display: rw > 0.5 ? 'block' : 'none',
      left: `${bookRight}px`,
      top: `${top + rw * (1 - skew) * 0.5}px`,
      width: `${rw}px`,
      height: `${height - rw * (1 - skew)}px`,
      background: edgeBackground(edgeColor, 'right'),
    });
    const curv = Math.max(-1, Math.min(1, s.spinecurvature ?? -0.5));
    const spineVisible = !portrait && visible.length === 2;
    const sw = rect.pageWidth * (0.04 + Math.abs(curv) * 0.16);
    const spineColor = colorFromNumber((s.spinecolor >>> 0) & 0xffffff);
    const strength = Math.abs(curv) * 0.6;
    Object.assign(this.spine.style, {
      display: spineVisible && strength > 0 ? 'block' : 'none',
      left: `${rect.left + rect.pageWidth - sw / 2}px`,
      top: `${top}px`,
      width: `${sw}px`,
      height: `${height}px`,
      background:
        curv <= 0
          ? `linear-gradient(to right, rgba(0,0,0,0) 0%, rgba(0,0,0,${strength}) 48%, ${spineColor} 50%, rgba(0,0,0,${strength}) 52%, rgba(0,0,0,0) 100%)`
          : `linear-gradient(to right, rgba(255,255,255,0) 0%, rgba(255,255,255,${strength}) 48%, ${spineColor} 50%, rgba(255,255,255,${strength}) 52%, rgba(255,255,255,0) 100%)`,
    });
    if (s.reflection) {
      const a = Math.max(0, Math.min(1, s.reflectionalpha));
      const off = Math.max(0, s.reflectionoffset || 0);
      this.bookEl.style.webkitBoxReflect = `below ${off}px linear-gradient(to bottom, rgba(0,0,0,0) ${s.reflectionfade ? 60 : 0}%, rgba(0,0,0,${a}) 100%)`;
    } else {
      this.bookEl.style.webkitBoxReflect = '';
    }
    this.host.classList.toggle('ll-gradient-pages', !!s.bggradient);
  }

  turnTo(leaf, animate = true) {
    if (!this.flip) return;
    const target = Math.max(0, Math.min(this.count - 1, leaf));
    const f = this.toFlip(target);
    const visible = this.visibleLeaves();
    if (visible.includes(target)) return;
    // page-flip animates only between neighbouring spreads; far jumps turn at once.
    const near = Math.abs(target - (visible[0] || 0)) <= 2;
    if (animate && near && !reducedMotion()) this.flip.flip(f, 'bottom');
    else this.flip.turnToPage(f);
    this.changed();
  }

  next() {
    if (!this.flip || turnStill(this.flip, !this.rtl)) return;
    this.shadowFor(this.rtl ? 'left' : 'right');
    if (this.rtl) this.flip.flipPrev('bottom');
    else this.flip.flipNext('bottom');
  }

  prev() {
    if (!this.flip || turnStill(this.flip, this.rtl)) return;
    this.shadowFor(this.rtl ? 'right' : 'left');
    if (this.rtl) this.flip.flipNext('bottom');
    else this.flip.flipPrev('bottom');
  }

  resize() {
    if (this.flip) {
      this.flip.update();
      this.changed();
    }
  }

  destroy() {
    for (const i of this.loaded) this.unloadLeaf(this.leaves[i], this.leafEls[i].content);
    this.loaded.clear();
    if (this.flip) {
      try {
        this.flip.destroy();
      } catch {
        /* already gone */
      }
      this.flip = null;
    }
    clear(this.host);
  }
}

function edgeBackground(color, side) {
  const dir = side === 'left' ? 'to left' : 'to right';
  return `repeating-linear-gradient(${dir}, ${color} 0px, ${color} 1px, rgba(255,255,255,0.9) 1px, rgba(255,255,255,0.9) 2px)`;
}
