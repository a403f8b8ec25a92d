// @ts-check
// The page editor's canvas: the runtime's side of a page-editing movie. The desktop
// page editor sends the page (as_loadxml) and every change of it (as_add…, as_modify,
// as_delete, as_move, as_select, as_unselect, as_starteffect, as_mousedown); the canvas
// draws the page with the same element drawing as the published player and reports the
// user's mouse work as de_… requests in canvas units (the page's own units).
//
//   de_xmlcomplete                      the page is drawn
//   de_select i / de_unselect           the user's selection
//   de_modify i,l,t,w,h,r,0,sx,sy       during a move or resize (whole canvas units)
//   de_resized (same)                   at its end
//   de_mouseup x,y,w,h                  the rubber band started by as_mousedown ended
//   de_txtmodify i,text                 a text edited in place
//   de_dclick i                         a double click on an element that is not text
//   de_textedit 1 / 0                   in-place editing of a text starts / ends
import { parseXml } from '../core/xml.js';
import { readElement } from '../elements/model.js';
import { drawElement, ensureElementCss } from '../elements/draw.js';
import { playTextEffect } from '../elements/interact.js';

const EDITOR_CSS = `
.lled-view{position:absolute;inset:0;overflow:hidden;user-select:none;-webkit-user-select:none;touch-action:none}
.lled-stage{position:absolute;left:0;top:0;transform-origin:0 0;overflow:hidden}
.lled-stage .lle-el{pointer-events:auto;cursor:move}
.lled-stage .lle-el.lled-page{cursor:default}
.lled-stage .lle-el *{pointer-events:none}
.lled-stage .lle-el.lled-editing,.lled-stage .lle-el.lled-editing *{pointer-events:auto;cursor:text}
.lled-editing .lle-text{user-select:text;-webkit-user-select:text;outline:1px dashed #3b82f6;min-height:1em}
.lled-overlay{position:absolute;inset:0;pointer-events:none}
.lled-frame{position:absolute;border:1px solid #ff8000;box-sizing:border-box}
.lled-handle{position:absolute;width:9px;height:9px;margin:-5px 0 0 -5px;background:#fff;border:1px solid #ff8000;box-sizing:border-box;pointer-events:auto}
.lled-band{position:absolute;border:1px dashed #1e40af;background:rgba(59,130,246,.12);box-sizing:border-box}
.lled-armed,.lled-armed .lle-el{cursor:crosshair}
`;

// Handles: name, x and y as fractions of the box, and which edges they move.
/** @type {Array<[string, number, number, string]>} */
const HANDLES = [
  ['nw', 0, 0, 'lt'],
  ['n', 0.5, 0, 't'],
  ['ne', 1, 0, 'rt'],
  ['e', 1, 0.5, 'r'],
  ['se', 1, 1, 'rb'],
  ['s', 0.5, 1, 'b'],
  ['sw', 0, 1, 'lb'],
  ['w', 0, 0.5, 'l'],
];

// A rubber band that is a click rather than a drag gives an element of this size.
const CLICK_SIZE = { width: 160, height: 60 };
const ADD_FUNCTIONS = [
  'as_addtxt',
  'as_adddytxt',
  'as_addbutxt',
  'as_addimage',
  'as_addshape',
  'as_addsnds',
  'as_addvid',
  'as_addvimeo',
  'as_addgal',
];
const TEXT_KINDS = new Set(['txt', 'dytxt', 'butxt']);
// Tags the player's HTML text knows, and the attributes kept on them.
const HTML_KEEP = {
  b: [],
  i: [],
  u: [],
  br: [],
  p: ['align'],
  font: ['color', 'size', 'face'],
  a: ['href'],
  li: [],
  ul: [],
};

/**
 * Whether two element nodes differ in their place (left, top) alone.
 * @param {Element} a
 * @param {Element} b
 */
export function movedOnly(a, b) {
  if (!a || !b || a.localName !== b.localName || a.attributes.length !== b.attributes.length) return false;
  for (const attr of Array.from(b.attributes)) {
    if (/^(left|top)$/i.test(attr.name)) continue;
    if (a.getAttribute(attr.name) !== attr.value) return false;
  }
  for (const attr of Array.from(a.attributes)) if (!b.hasAttribute(attr.name)) return false;
  if (a.childNodes.length !== b.childNodes.length) return false;
  for (let i = 0; i < a.childNodes.length; i++) if (!a.childNodes[i].isEqualNode(b.childNodes[i])) return false;
  return true;
}

function div(cls) {
  const el = document.createElement('div');
  el.className = cls;
  return el;
}

/** Whole canvas units (half units round to even, as the editor rounds). */
export function snap(v) {
  const r = Math.round(v);
  return Math.abs(v % 1) === 0.5 && r % 2 !== 0 ? r - 1 : r;
}

/**
 * A rectangle in whole canvas units from two corners, kept inside the canvas.
 * @param {{x: number, y: number}} a
 * @param {{x: number, y: number}} b
 * @param {number} width canvas width
 * @param {number} height canvas height
 */
export function bandRect(a, b, width, height) {
  const clamp = (v, max) => Math.max(0, Math.min(max, v));
  const x1 = snap(clamp(Math.min(a.x, b.x), width));
  const y1 = snap(clamp(Math.min(a.y, b.y), height));
  const x2 = snap(clamp(Math.max(a.x, b.x), width));
  const y2 = snap(clamp(Math.max(a.y, b.y), height));
  if (x2 - x1 < 4 || y2 - y1 < 4) {
    const w = Math.min(CLICK_SIZE.width, width);
    const h = Math.min(CLICK_SIZE.height, height);
    return { x: Math.min(x1, width - w), y: Math.min(y1, height - h), w, h };
  }
  return { x: x1, y: y1, w: x2 - x1, h: y2 - y1 };
}

/**
 * HTML text reduced to the tags the player shows (text escaped, other tags dropped with
 * their text kept, links only to web and mail addresses).
 * @param {string} html
 */
export function sanitizeHtmlText(html) {
  const doc = new DOMParser().parseFromString(`<body>${String(html)}</body>`, 'text/html');
  const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  const walk = (node) => {
    let out = '';
    for (const n of Array.from(node.childNodes)) {
      if (n.nodeType === 3) out += esc(n.nodeValue || '');
      if (n.nodeType !== 1) continue;
      const el = /** @type {Element} */ (n);
      const tag = el.localName === 'div' ? 'p' : el.localName;
      if (tag === 'script' || tag === 'style') continue;
      const keep = HTML_KEEP[tag];
      if (!keep) {
        out += walk(el);
        continue;
      }
      let attrs = '';
      for (const name of keep) {
        const v = el.getAttribute(name);
        if (v === null) continue;
        if (name === 'href' && !/^(https?:|mailto:)/i.test(v.trim())) continue;
        attrs += ` ${name}="${esc(v)}"`;
      }
      out += tag === 'br' ? '<br>' : `<${tag}${attrs}>${walk(el)}</${tag}>`;
    }
    return out;
  };
  return walk(doc.body);
}

export class EditorCanvas {
  /**
   * @param {HTMLElement} container
   * @param {{ send: (name: string, args?: any[]) => void, ctx: import('../elements/draw.js').DrawContext,
   *   width: number, height: number, hostBackground?: boolean }} options
   */
  constructor(container, options) {
    this.send = options.send;
    this.ctx = options.ctx;
    this.width = options.width || 800;
    this.height = options.height || 600;
    // In the desktop program the page colour is the movie's background colour, which the
    // program sets (and changes without loading the page again): the stage stays clear.
    this.hostBackground = Boolean(options.hostBackground);
    /** @type {Element[]} the page's element nodes, child index = element index */
    this.nodes = [];
    /** @type {HTMLElement[]} */
    this.boxes = [];
    /** @type {Animation[]} the text effect started by as_starteffect */
    this.effects = [];
    this.selected = -1;
    /** @type {HTMLElement | null} the selection's frame, with its handles */
    this.frame = null;
    /** @type {HTMLElement[]} */
    this.handles = [];
    this.band = null;
    this.drag = null;
    this.editing = null;
    ensureElementCss();
    if (!document.getElementById('lled-css')) {
      const style = document.createElement('style');
      style.id = 'lled-css';
      style.textContent = EDITOR_CSS;
      document.head.appendChild(style);
    }
    this.view = div('lled-view');
    this.stage = div('lled-stage');
    this.overlay = div('lled-overlay');
    this.view.append(this.stage, this.overlay);
    container.appendChild(this.view);
    this.view.addEventListener('pointerdown', (ev) => this.pointerDown(ev));
    this.view.addEventListener('dblclick', (ev) => this.doubleClick(ev));
    new ResizeObserver(() => this.fit()).observe(this.view);
    this.fit();
  }

  // ---- geometry ------------------------------------------------------------------
  fit() {
    const r = this.view.getBoundingClientRect();
    this.sx = r.width > 0 ? r.width / this.width : 1;
    this.sy = r.height > 0 ? r.height / this.height : 1;
    Object.assign(this.stage.style, {
      width: `${this.width}px`,
      height: `${this.height}px`,
      transform: `scale(${this.sx},${this.sy})`,
    });
    this.showSelection();
  }

  /** A pointer position in canvas units. */
  toCanvas(ev) {
    const r = this.view.getBoundingClientRect();
    return { x: (ev.clientX - r.left) / this.sx, y: (ev.clientY - r.top) / this.sy };
  }

  // ---- the page ------------------------------------------------------------------
  /**
   * @param {string} xml the page element
   * @param {number} [width]
   * @param {number} [height]
   */
  loadPage(xml, width, height) {
    const doc = parseXml(String(xml || ''));
    if (!doc || !/^(page|spreadpage)$/i.test(doc.documentElement.localName))
      throw new Error('the page XML is not readable');
    if (width > 0 && height > 0) {
      this.width = width;
      this.height = height;
    }
    const page = doc.documentElement;
    this.cancelEditing(false);
    this.nodes = Array.from(page.children).filter((c) => !/^(action|effmenter|effenter|effleave)$/i.test(c.localName));
    const bg = Number(page.getAttribute('bgcolor'));
    this.stage.style.backgroundColor =
      Number.isFinite(bg) && !this.hostBackground ? '#' + (bg & 0xffffff).toString(16).padStart(6, '0') : '';
    this.selected = -1;
    this.redrawAll();
    this.fit();
    this.send('de_xmlcomplete');
  }

  redrawAll() {
    this.stage.textContent = '';
    this.boxes = this.nodes.map((n, i) => this.drawBox(n, i));
    this.stage.append(...this.boxes);
  }

  /** @param {Element} node @param {number} index */
  drawBox(node, index) {
    const e = readElement(node, index);
    if (index === 0) {
      // The page picture fills the canvas.
      Object.assign(e, { left: 0, top: 0, width: this.width, height: this.height, rotation: 0, scaleX: 1, scaleY: 1 });
      e.action = null;
      e.hover = null;
    }
    let box;
    try {
      box = drawElement(e, this.ctx);
    } catch {
      box = div('lle-el lle-missing');
      box.dataset.index = String(index);
    }
    box.dataset.index = String(index);
    box.removeAttribute('tabindex');
    if (index === 0) box.classList.add('lled-page');
    return box;
  }

  renumber() {
    this.boxes.forEach((b, i) => (b.dataset.index = String(i)));
  }

  /** @param {string} xml */
  static elementNode(xml) {
    const doc = parseXml(String(xml || ''));
    if (!doc) throw new Error('the element XML is not readable');
    return doc.documentElement;
  }

  /** Adds an element (appends, or inserts at index when one is given) and selects it. */
  add(xml, index) {
    const node = EditorCanvas.elementNode(xml);
    const at = Number.isInteger(index) && index >= 1 && index < this.nodes.length ? index : this.nodes.length;
    this.nodes.splice(at, 0, node);
    const box = this.drawBox(node, at);
    this.stage.insertBefore(box, this.boxes[at] || null);
    this.boxes.splice(at, 0, box);
    this.renumber();
    this.select(at, true);
  }

  modify(xml, index) {
    this.checkIndex(index);
    const node = EditorCanvas.elementNode(xml);
    const before = this.nodes[index];
    this.nodes[index] = node;
    if (movedOnly(before, node) && !(this.editing && this.editing.index === index)) {
      // Only the place changed: the drawn element is moved, not drawn again.
      const e = readElement(node, index);
      const s = this.boxes[index].style;
      s.left = `${e.left}px`;
      s.top = `${e.top}px`;
    } else {
      const box = this.drawBox(node, index);
      this.boxes[index].replaceWith(box);
      this.boxes[index] = box;
    }
    this.showSelection();
  }

  remove(index) {
    this.checkIndex(index);
    if (this.editing && this.editing.index === index) this.cancelEditing(false);
    this.nodes.splice(index, 1);
    this.boxes.splice(index, 1)[0].remove();
    this.renumber();
    if (this.selected === index) this.selected = -1;
    else if (this.selected > index) this.selected--;
    this.showSelection();
  }

  move(from, to) {
    this.checkIndex(from);
    this.checkIndex(to);
    const [node] = this.nodes.splice(from, 1);
    this.nodes.splice(to, 0, node);
    const [box] = this.boxes.splice(from, 1);
    this.boxes.splice(to, 0, box);
    this.stage.insertBefore(box, this.boxes[to + 1] || null);
    this.renumber();
    if (this.selected === from) this.selected = to;
    this.showSelection();
  }

  checkIndex(index) {
    if (!Number.isInteger(index) || index < 1 || index >= this.nodes.length) throw new Error(`no element ${index}`);
  }

  /** Plays the element's entrance effect, then its leave effect; then it shows at rest. */
  startEffect(index) {
    this.checkIndex(index);
    const e = readElement(this.nodes[index], index);
    const box = this.boxes[index];
    for (const a of this.effects) a.cancel();
    this.effects = [];
    const play = (f, leaving, next) => {
      if (!f) return next();
      // A repeat without end plays once here: the editor's page stays editable.
      this.effects = playTextEffect(box, { ...f, loop: f.loop < 0 ? 0 : f.loop }, leaving);
      Promise.all(this.effects.map((a) => a.finished)).then(next, () => {});
    };
    play(e.enter, false, () =>
      play(e.leave, true, () => {
        // At rest again; the animations stay listed until the next effect.
        for (const a of this.effects) a.cancel();
      }),
    );
  }

  // ---- selection -----------------------------------------------------------------
  /** @param {number} index @param {boolean} report */
  select(index, report) {
    if (index >= 1) this.checkIndex(index);
    if (this.editing && this.editing.index !== index) this.cancelEditing(true);
    this.selected = index >= 1 ? index : -1;
    this.showSelection();
    if (report && this.selected >= 1) this.send('de_select', [this.selected]);
  }

  /** The selected element's box in canvas units. */
  geometry(index) {
    const n = this.nodes[index];
    const num = (name, fallback) => {
      const v = Number(n.getAttribute(name));
      return n.hasAttribute(name) && Number.isFinite(v) ? v : fallback;
    };
    return {
      left: num('left', 0),
      top: num('top', 0),
      width: num('width', 0),
      height: num('height', 0),
      rotation: num('rotation', 0),
      scaleX: num('scaleX', 1),
      scaleY: num('scaleY', 1),
    };
  }

  showSelection() {
    // The frame and its handles are made once and placed anew.
    if (!this.frame) {
      this.frame = div('lled-frame');
      this.handles = HANDLES.map(([name, , , edges]) => {
        const h = div('lled-handle');
        h.dataset.handle = name;
        h.dataset.edges = edges;
        return h;
      });
    }
    const shown = this.selected >= 1 && Boolean(this.nodes[this.selected]);
    const want = [...(this.band ? [this.band.el] : []), ...(shown ? [this.frame, ...this.handles] : [])];
    const have = this.overlay.children;
    if (have.length !== want.length || want.some((el, i) => have[i] !== el)) this.overlay.replaceChildren(...want);
    if (!shown) return;
    const g = this.geometry(this.selected);
    const px = (v, s) => `${v * s}px`;
    const f = this.frame.style;
    f.left = px(g.left, this.sx);
    f.top = px(g.top, this.sy);
    f.width = px(g.width, this.sx);
    f.height = px(g.height, this.sy);
    HANDLES.forEach(([, fx, fy], i) => {
      const h = this.handles[i].style;
      h.left = px(g.left + fx * g.width, this.sx);
      h.top = px(g.top + fy * g.height, this.sy);
    });
  }

  // ---- mouse work ----------------------------------------------------------------
  /** The rubber band of an armed insert tool, from a point in canvas units. */
  startBand(x, y) {
    this.cancelEditing(true);
    const el = div('lled-band');
    this.band = { start: { x, y }, end: { x, y }, el };
    this.view.classList.add('lled-armed');
    this.drawBand();
    this.follow(
      (p) => {
        this.band.end = p;
        this.drawBand();
      },
      () => {
        const r = bandRect(this.band.start, this.band.end, this.width, this.height);
        this.band = null;
        this.view.classList.remove('lled-armed');
        this.showSelection();
        this.send('de_mouseup', [r.x, r.y, r.w, r.h]);
      },
    );
  }

  drawBand() {
    const b = this.band;
    const r = bandRect(b.start, b.end, this.width, this.height);
    Object.assign(b.el.style, {
      left: `${r.x * this.sx}px`,
      top: `${r.y * this.sy}px`,
      width: `${r.w * this.sx}px`,
      height: `${r.h * this.sy}px`,
    });
    if (!b.el.parentNode) this.overlay.appendChild(b.el);
  }

  /** Follows the pointer until the button is released (also outside the canvas). */
  follow(onMove, onEnd) {
    this.following = { onMove, onEnd };
    const move = (ev) => onMove(this.toCanvas(ev));
    const up = (ev) => {
      window.removeEventListener('pointermove', move, true);
      window.removeEventListener('pointerup', up, true);
      window.removeEventListener('pointercancel', up, true);
      this.following = null;
      onMove(this.toCanvas(ev));
      onEnd();
    };
    window.addEventListener('pointermove', move, true);
    window.addEventListener('pointerup', up, true);
    window.addEventListener('pointercancel', up, true);
  }

  pointerDown(ev) {
    if (ev.button !== 0 || this.band || this.following) return;
    const target = /** @type {HTMLElement} */ (ev.target);
    if (this.editing && this.editing.box.contains(target)) return;
    const handle = target.closest && target.closest('.lled-handle');
    if (handle && this.selected >= 1) {
      ev.preventDefault();
      this.startDrag(ev, /** @type {HTMLElement} */ (handle).dataset.edges || '');
      return;
    }
    const box = target.closest && /** @type {HTMLElement | null} */ (target.closest('.lle-el'));
    const index = box ? Number(box.dataset.index) : 0;
    if (index >= 1) {
      ev.preventDefault();
      if (index !== this.selected) this.select(index, true);
      this.startDrag(ev, 'move');
      return;
    }
    if (this.editing) this.cancelEditing(true);
    if (this.selected >= 1) {
      this.selected = -1;
      this.showSelection();
      this.send('de_unselect');
    }
  }

  /** Live move ('move') or resize (the edges a handle moves) of the selected element. */
  startDrag(ev, edges) {
    const index = this.selected;
    const from = this.toCanvas(ev);
    const g0 = this.geometry(index);
    let moved = false;
    let last = null;
    this.follow(
      (p) => {
        const dx = p.x - from.x;
        const dy = p.y - from.y;
        if (!moved && Math.abs(dx) * this.sx < 2 && Math.abs(dy) * this.sy < 2) return;
        moved = true;
        const g = { ...g0 };
        if (edges === 'move') {
          g.left = snap(g0.left + dx);
          g.top = snap(g0.top + dy);
        } else {
          let l = g0.left;
          let t = g0.top;
          let r = g0.left + g0.width;
          let b = g0.top + g0.height;
          if (edges.includes('l')) l = Math.min(snap(g0.left + dx), r - 1);
          if (edges.includes('r')) r = Math.max(snap(r + dx), l + 1);
          if (edges.includes('t')) t = Math.min(snap(g0.top + dy), b - 1);
          if (edges.includes('b')) b = Math.max(snap(b + dy), t + 1);
          Object.assign(g, { left: l, top: t, width: r - l, height: b - t });
        }
        if (last && ['left', 'top', 'width', 'height'].every((k) => last[k] === g[k])) return;
        last = g;
        this.applyGeometry(index, g);
        this.send('de_modify', this.geometryArgs(index, g));
      },
      () => {
        if (moved && last) this.send('de_resized', this.geometryArgs(index, last));
      },
    );
  }

  geometryArgs(index, g) {
    return [index, g.left, g.top, g.width, g.height, g.rotation, 0, g.scaleX, g.scaleY];
  }

  applyGeometry(index, g) {
    const n = this.nodes[index];
    for (const k of ['left', 'top', 'width', 'height']) n.setAttribute(k, String(g[k]));
    const s = this.boxes[index].style;
    s.left = `${g.left}px`;
    s.top = `${g.top}px`;
    s.width = `${g.width}px`;
    s.height = `${g.height}px`;
    this.showSelection();
  }

  // ---- text in place -------------------------------------------------------------
  doubleClick(ev) {
    const target = /** @type {HTMLElement} */ (ev.target);
    const box = target.closest && /** @type {HTMLElement | null} */ (target.closest('.lle-el'));
    const index = box ? Number(box.dataset.index) : 0;
    if (index < 1 || (this.editing && this.editing.index === index)) return;
    const kind = box.dataset.kind || '';
    if (TEXT_KINDS.has(kind)) this.startEditing(index);
    else this.send('de_dclick', [index]);
  }

  startEditing(index) {
    this.cancelEditing(true);
    const box = this.boxes[index];
    const body = /** @type {HTMLElement | null} */ (box.querySelector('.lle-text'));
    if (!body) return;
    const html = this.nodes[index].getAttribute('usehtmltext') === 'true';
    if (!html) body.textContent = this.nodes[index].getAttribute('content') || '';
    body.contentEditable = html ? 'true' : 'plaintext-only';
    box.classList.add('lled-editing');
    this.editing = { index, box, body, html };
    // While a text is edited, the program leaves the Delete key to it.
    this.send('de_textedit', [1]);
    body.addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') this.cancelEditing(false);
      else if (ev.key === 'Enter' && (ev.ctrlKey || ev.metaKey)) this.cancelEditing(true);
      ev.stopPropagation();
    });
    body.addEventListener('blur', () => this.cancelEditing(true), { once: true });
    body.focus();
    const range = document.createRange();
    range.selectNodeContents(body);
    const sel = window.getSelection();
    if (sel) {
      sel.removeAllRanges();
      sel.addRange(range);
    }
  }

  /** Ends in-place editing; keep reports the text when it changed. */
  cancelEditing(keep) {
    const ed = this.editing;
    if (!ed) return;
    this.editing = null;
    this.send('de_textedit', [0]);
    const node = this.nodes[ed.index];
    const before = node ? node.getAttribute('content') || '' : '';
    let text = ed.html ? sanitizeHtmlText(ed.body.innerHTML) : ed.body.innerText.replace(/\r\n?/g, '\n');
    if (!ed.html && text.endsWith('\n') && !before.endsWith('\n')) text = text.slice(0, -1);
    ed.body.contentEditable = 'false';
    ed.box.classList.remove('lled-editing');
    if (!node) return;
    if (keep && text !== before) {
      node.setAttribute('content', text);
      this.send('de_txtmodify', [ed.index, text]);
    }
    // Drawn again from the stored text: the editing left its own markup behind.
    const box = this.drawBox(node, ed.index);
    ed.box.replaceWith(box);
    this.boxes[ed.index] = box;
  }
}

/**
 * Starts the canvas for a page-editing movie: binds the movie functions to the bridge.
 * Errors of a movie function reach the host as a failed call.
 * @param {HTMLElement} container
 * @param {{ on: (name: string, fn: (args: any[]) => any) => void, send: (name: string, args?: any[]) => void,
 *   movie: any }} bridge
 * @param {{ width: number, height: number, ctx: import('../elements/draw.js').DrawContext,
 *   hostBackground?: boolean }} options
 */
export function startEditor(container, bridge, options) {
  const canvas = new EditorCanvas(container, {
    send: bridge.send,
    ctx: options.ctx,
    width: options.width,
    height: options.height,
    hostBackground: options.hostBackground,
  });
  const str = (args, i) => (args[i] && args[i].type === 'string' ? args[i].text : '');
  const num = (args, i) => {
    const a = args[i];
    if (!a || a.type !== 'number') return undefined;
    const v = Number(String(a.text).replace(',', '.'));
    if (!Number.isFinite(v)) throw new Error(`not a number: ${a.text}`);
    return v;
  };
  const need = (args, i) => {
    const v = num(args, i);
    if (v === undefined) throw new Error(`argument ${i + 1} must be a number`);
    return v;
  };
  // Unlike the player's functions, a failing editing function is a failed call for the
  // host (the bridge itself answers "" for a failure): the editor then takes its failure branch.
  let failure = null;
  const on = (name, fn) =>
    bridge.on(name, (args) => {
      try {
        return fn(args);
      } catch (e) {
        failure = e;
        throw e;
      }
    });
  on('as_loadxml', (a) => canvas.loadPage(str(a, 0), num(a, 1), num(a, 2)));
  for (const name of ADD_FUNCTIONS) on(name, (a) => canvas.add(str(a, 0), num(a, 1)));
  on('as_modify', (a) => canvas.modify(str(a, 0), need(a, 1)));
  on('as_delete', (a) => canvas.remove(need(a, 0)));
  on('as_move', (a) => canvas.move(need(a, 0), need(a, 1)));
  on('as_select', (a) => canvas.select(need(a, 0), true));
  on('as_unselect', () => canvas.select(-1, false));
  on('as_starteffect', (a) => canvas.startEffect(need(a, 0)));
  on('as_mousedown', (a) => canvas.startBand(need(a, 0), need(a, 1)));
  const movie = bridge.movie;
  const handled = movie.callFunction;
  movie.callFunction = (request) => {
    failure = null;
    const answer = handled(request);
    if (failure) {
      const error = failure;
      failure = null;
      throw error;
    }
    return answer;
  };
  globalThis.leaflineEditor = canvas;
  return canvas;
}
