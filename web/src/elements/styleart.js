// @ts-check
// Style files of page elements: the bubbles, dynamic text styles, shapes, masks and the
// gallery, video and music players are small SWF movies whose Metadata tag names their
// role and what the player needs of them (the text's box, the player's stage and colours),
// and whose art is ordinary SWF shapes. This module reads them once per file and paints
// their art at an element's size; an element whose style file is missing or does not read
// keeps its plain look.
import { readSwf, firstFrame, drawFrame } from '../core/swf.js';

/**
 * @typedef {object} StyleArt
 * @property {any} swf
 * @property {any} frame
 * @property {string} role
 * @property {Record<string, string>} meta the metadata element's attributes
 */

/** @type {Map<string, Promise<StyleArt | null>>} */
const cache = new Map();

/** The attributes of the metadata element. @param {string} text */
function metaAttributes(text) {
  /** @type {Record<string, string>} */
  const out = {};
  const head = /<movie\b([^>]*)>/.exec(text);
  if (!head) return out;
  for (const m of head[1].matchAll(/([A-Za-z_][\w.-]*)\s*=\s*"([^"]*)"/g)) out[m[1]] = m[2];
  return out;
}

/**
 * A style file's art; null when it is missing, no SWF, or holds no shape.
 * @param {string} path
 * @param {{ bytes: (path: string) => Promise<Uint8Array | null> }} ctx
 * @returns {Promise<StyleArt | null>}
 */
export function loadStyle(path, ctx) {
  if (!path || !/\.swf$/i.test(path)) return Promise.resolve(null);
  let p = cache.get(path);
  if (!p) {
    p = (async () => {
      try {
        const bytes = await ctx.bytes(path);
        if (!bytes) return null;
        const swf = await readSwf(bytes);
        const frame = await firstFrame(swf);
        if (frame.list.length === 0 || swf.width <= 0 || swf.height <= 0) return null;
        const meta = metaAttributes(swf.metadata);
        return { swf, frame, role: meta.role || '', meta };
      } catch {
        return null;
      }
    })();
    cache.set(path, p);
    // A file that did not read may be there the next time (the editor adds files).
    p.then((v) => {
      if (!v) cache.delete(path);
    });
  }
  return p;
}

/**
 * A rectangle of the metadata ("x,y,w,h" in the style's pixels) as fractions of its frame.
 * @param {StyleArt} art
 * @param {string} name
 * @returns {{ left: number, top: number, width: number, height: number } | null}
 */
export function metaRect(art, name) {
  const parts = String(art.meta[name] || '')
    .split(',')
    .map(Number);
  if (parts.length !== 4 || parts.some((n) => !Number.isFinite(n)) || parts[2] <= 0 || parts[3] <= 0) return null;
  const w = art.swf.width;
  const h = art.swf.height;
  return { left: parts[0] / w, top: parts[1] / h, width: parts[2] / w, height: parts[3] / h };
}

/** A colour of the metadata ("#rrggbb"); fallback when it is not one. */
export function metaColor(art, name, fallback) {
  const v = String(art.meta[name] || '');
  return /^#[0-9a-f]{6}$/i.test(v) ? v : fallback;
}

/**
 * Places el over the part rect (fractions) of its box.
 * @param {HTMLElement} el
 * @param {{ left: number, top: number, width: number, height: number }} rect
 */
export function placeIn(el, rect) {
  const s = el.style;
  s.position = 'absolute';
  s.left = `${rect.left * 100}%`;
  s.top = `${rect.top * 100}%`;
  s.width = `${rect.width * 100}%`;
  s.height = `${rect.height * 100}%`;
}

/** @param {string} css a colour "#rrggbb" or "rgba(...)" */
function parseCss(css) {
  const hex = /^#([0-9a-f]{6})$/i.exec(css);
  if (hex) {
    const n = parseInt(hex[1], 16);
    return { r: (n >> 16) & 255, g: (n >> 8) & 255, b: n & 255, a: 255 };
  }
  const m = /^rgba?\((\d+),(\d+),(\d+)(?:,([\d.]+))?\)$/.exec(css.replace(/\s/g, ''));
  if (!m) return null;
  return { r: +m[1], g: +m[2], b: +m[3], a: Math.round((m[4] === undefined ? 1 : +m[4]) * 255) };
}

/**
 * The frame with every fill (a solid colour or a gradient) and every line in the given
 * colours; the line width in twips when given.
 * @param {any} frame
 * @param {{ fill?: string, line?: string, lineTwips?: number }} recolor
 */
function recolored(frame, recolor) {
  const fill = recolor.fill ? parseCss(recolor.fill) : null;
  const line = recolor.line ? parseCss(recolor.line) : null;
  const shapes = new Map();
  for (const [id, shape] of frame.shapes) {
    shapes.set(id, {
      ...shape,
      groups: shape.groups.map((g) => ({
        ...g,
        fills: g.fills.map((f) => (fill && f.type !== 'bitmap' ? { type: 'solid', color: fill } : f)),
        lines: g.lines.map((l) => ({
          width: recolor.lineTwips !== undefined ? recolor.lineTwips : l.width,
          color: line || l.color,
        })),
      })),
    });
  }
  return { ...frame, shapes };
}

/**
 * The art painted at width x height (page units), sharp at twice that size; the canvas fills
 * its box. A line width is given in page units.
 * @param {StyleArt} art
 * @param {number} width
 * @param {number} height
 * @param {{ fill?: string, line?: string, lineWidth?: number }} [recolor]
 */
export function paintStyle(art, width, height, recolor) {
  const k = Math.min(2, 2048 / Math.max(1, width, height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(width * k));
  canvas.height = Math.max(1, Math.round(height * k));
  canvas.className = 'lle-style-art';
  let frame = art.frame;
  if (recolor) {
    const twipsPerUnit = Math.min(
      (art.swf.frame.xmax - art.swf.frame.xmin) / Math.max(1, width),
      (art.swf.frame.ymax - art.swf.frame.ymin) / Math.max(1, height),
    );
    const lineTwips = recolor.lineWidth === undefined ? undefined : Math.max(0, recolor.lineWidth) * twipsPerUnit;
    frame = recolored(frame, { fill: recolor.fill, line: recolor.line, lineTwips });
  }
  drawFrame(art.swf, frame, canvas);
  return canvas;
}

/**
 * Tells that an element's style file is missing or does not read: the element keeps its
 * plain look, says so to assistive technology and in its hint.
 * @param {HTMLElement} box
 * @param {string} path
 */
export function markPlainStyle(box, path) {
  box.classList.remove('lle-styled');
  box.classList.add('lle-style-missing');
  box.dataset.styleMissing = path;
  const name = path.split(/[\\/]/).pop() || path;
  box.title = `Style not available: ${name}`;
}

/**
 * Draws box with its style file behind its content: resolves to the art, or to null after
 * marking the box plain.
 * @param {HTMLElement} box
 * @param {string} path
 * @param {{ bytes: (path: string) => Promise<Uint8Array | null> }} ctx
 * @param {{ width: number, height: number }} size
 * @param {{ fill?: string, line?: string, lineWidth?: number }} [recolor]
 */
export async function styleBehind(box, path, ctx, size, recolor) {
  const art = await loadStyle(path, ctx);
  if (!art) {
    markPlainStyle(box, path);
    return null;
  }
  box.classList.add('lle-styled');
  box.dataset.style = art.role;
  box.insertBefore(paintStyle(art, size.width, size.height, recolor), box.firstChild);
  return art;
}
