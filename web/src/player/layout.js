// @ts-check
// layout.xml: the frame around the book (magazine area and its background, the
// navigation bars, title, panels, anchor sets, brand logo).
import { parseXml, root, attr, boolAttr, numAttr, path } from '../core/xml.js';

function bg(el) {
  return el
    ? {
        anchors: attr(el, 'anchors', '0,0,pw,ph'),
        background: attr(el, 'background'),
        repeat: boolAttr(el, 'backgroundrepeat', false),
        alpha: numAttr(el, 'alpha', 1),
        width: numAttr(el, 'width', 0),
        height: numAttr(el, 'height', 0),
      }
    : null;
}

/**
 * Anchor sets of a float element by the state of the side panel.
 * @param {Element | null} el
 * @returns {{ normal?: string, left?: string, leftmini?: string, bottom?: string }}
 */
function anchors(el) {
  return el
    ? { normal: attr(el, 'normal'), left: attr(el, 'left'), leftmini: attr(el, 'leftmini'), bottom: attr(el, 'bottom') }
    : {};
}

function title(el) {
  return el
    ? {
        color: numAttr(el, 'color', 0xffffff),
        font: attr(el, 'font', 'Verdana'),
        size: numAttr(el, 'size', 12),
        bold: boolAttr(el, 'bold', true),
        underline: boolAttr(el, 'underline', false),
        italic: boolAttr(el, 'italic', false),
        url: attr(el, 'url'),
      }
    : null;
}

function panel(el) {
  if (!el) return {};
  const b = (n) => attr(path(el, n), 'background');
  return {
    up: b('btn_up'),
    down: b('btn_down'),
    contents: b('contents'),
    content: attr(path(el, 'content', 'up'), 'background'),
    contentOver: attr(path(el, 'content', 'over'), 'background'),
  };
}

export function parseBrand(el) {
  return el
    ? {
        alpha: numAttr(el, 'alpha', 0),
        background: attr(el, 'background'),
        anchors: attr(el, 'anchors', 'pw-20-w, ph-20-h, pw-20, ph-20'),
        url: attr(el, 'url'),
        target: attr(el, 'target'),
        width: numAttr(el, 'width', 100),
        height: numAttr(el, 'height', 100),
      }
    : null;
}

/** @typedef {{ normal?: string, left?: string, leftmini?: string, bottom?: string }} AnchorSet */
/** @typedef {{ anchors: string, background: string, repeat?: boolean, alpha: number, width?: number, height?: number }} Backdrop */

export const DEFAULT_LAYOUT = {
  name: 'normal',
  category: 'float',
  magazineTitle: null,
  /** @type {Backdrop} */
  magazineBg: { anchors: '0,0,pw,ph', background: 'gradient(linear-v,0xE8E8E8,0xA9A9A9)', repeat: false, alpha: 1 },
  navTitle: { color: 0x333333, font: 'Verdana', size: 14, bold: true, underline: false, italic: false, url: '' },
  navTop: { anchors: '0,0,pw,36', background: 'color(0xFFFFFF)', alpha: 0.8 },
  navBottom: { anchors: '0,ph-48,pw,ph', background: 'color(0xFFFFFF)', alpha: 0.8 },
  navButton: { width: 28, height: 28 },
  panels: {},
  /** @type {Record<'magazine' | 'innerbg' | 'topbar' | 'bottombar', AnchorSet>} */
  float: {
    magazine: { normal: '20,46,pw-20,ph-58' },
    innerbg: {},
    topbar: { normal: '0,0,pw,36' },
    bottombar: { normal: '0,ph-48,pw,ph' },
  },
  mzanchors: {},
  brand: null,
};

export function parseLayout(xmlText) {
  const doc = parseXml(xmlText);
  if (!doc) return null;
  const el = root(doc);
  const L = structuredClone(DEFAULT_LAYOUT);
  L.name = attr(el, 'name', L.name);
  L.category = attr(el, 'category', L.category);
  L.magazineTitle = title(path(el, 'megazine', 'title'));
  L.magazineBg = bg(path(el, 'megazine', 'megazinebg')) || L.magazineBg;
  L.navTitle = title(path(el, 'navigation', 'title')) || L.navTitle;
  L.navTop = bg(path(el, 'navigation', 'navtopbar')) || L.navTop;
  L.navBottom = bg(path(el, 'navigation', 'navbottombar')) || L.navBottom;
  const nb = path(el, 'navigation', 'navbutton');
  if (nb) L.navButton = { width: numAttr(nb, 'width', 28) || 28, height: numAttr(nb, 'height', 28) || 28 };
  for (const p of ['thumbnails', 'toc', 'search', 'bookmarks', 'bookcase']) L.panels[p] = panel(path(el, p));
  const fa = path(el, 'floatanchors');
  if (fa) {
    L.float = {
      magazine: anchors(path(fa, 'magazine')),
      innerbg: anchors(path(fa, 'innerbg')),
      topbar: anchors(path(fa, 'topbar')),
      bottombar: anchors(path(fa, 'bottombar')),
    };
  }
  L.mzanchors = anchors(path(el, 'anchorsinfo', 'mzanchors'));
  L.brand = parseBrand(path(el, 'brand'));
  return L;
}
