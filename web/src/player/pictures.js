// @ts-check
// Page pictures: a SWF page file is read and drawn by the runtime, any other
// source is a picture the browser shows. Only pages near the open spread are
// kept; the rest are released so memory stays bounded in long books.
import { renderSwf } from '../core/swf.js';

export function isSwf(p) {
  return /\.swf$/i.test(String(p).split(/[?#]/)[0]);
}

// The links of a page to other pages kept in its SWF file's metadata (<link page x y width
// height/> in the units of the movie's frame), as fractions of the page.
export function pageLinks(swf) {
  const meta = swf && swf.metadata;
  if (!meta || !swf.width || !swf.height) return [];
  const links = [];
  for (const m of meta.matchAll(/<link\b([^>]*)>/g)) {
    const a = {};
    for (const [, k, v] of m[1].matchAll(/(\w+)\s*=\s*"([^"]*)"/g)) a[k] = Number(v);
    const link = {
      page: a.page,
      x: a.x / swf.width,
      y: a.y / swf.height,
      width: a.width / swf.width,
      height: a.height / swf.height,
    };
    if (
      Number.isInteger(link.page) &&
      link.page > 0 &&
      [link.x, link.y, link.width, link.height].every(Number.isFinite)
    )
      links.push(link);
  }
  return links;
}

export class PictureCache {
  constructor(loader, { limit = 16 } = {}) {
    this.loader = loader;
    this.limit = limit;
    this.entries = new Map(); // path -> {promise, result, used}
    this.clock = 0;
    this.lastKeep = [];
  }

  // Resolves to {url, width, height} (an image URL to show and its size in pixels) or null
  // when missing.
  get(pathText) {
    if (!pathText) return Promise.resolve(null);
    let e = this.entries.get(pathText);
    if (!e) {
      e = { used: 0, result: null };
      const finish = (r) => {
        e.result = r;
        e.done = true;
        if (e.abandoned) {
          if (r && r.owned) URL.revokeObjectURL(r.url);
          return r;
        }
        // Pictures that arrive after their page went out of view are let go.
        if (this.entries.size > this.limit) this.trim(this.lastKeep);
        return r;
      };
      e.promise = this.load(pathText).then(finish, () => finish(null));
      this.entries.set(pathText, e);
    }
    e.used = ++this.clock;
    return e.promise;
  }

  async load(p) {
    if (!isSwf(p)) {
      const url = this.loader.url(p);
      const img = new Image();
      await new Promise((resolve, reject) => {
        img.onload = resolve;
        img.onerror = reject;
        img.src = url;
      });
      return { url, width: img.naturalWidth, height: img.naturalHeight };
    }
    const bytes = await this.loader.bytes(p);
    if (!bytes) return null;
    const r = await renderSwf(bytes);
    const links = pageLinks(r.swf);
    // A page that is one picture: its own size (which may differ from the movie's frame), read
    // from its header; it is decoded where it is shown.
    if (r.blob) return { url: URL.createObjectURL(r.blob), owned: true, width: r.width, height: r.height, links };
    // A vector page drawn into a canvas is kept as a picture, so that every view (page,
    // zoom, thumbnails, print) shows it by its address like any other page picture.
    const canvas = /** @type {HTMLCanvasElement} */ (/** @type {unknown} */ (r.canvas));
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!blob) return null;
    return { url: URL.createObjectURL(blob), owned: true, width: r.width, height: r.height, links };
  }

  // Keeps the given paths, releases the least recently used beyond the limit.
  trim(keep = []) {
    this.lastKeep = keep;
    if (this.entries.size <= this.limit) return;
    const keepSet = new Set(keep);
    const order = [...this.entries.entries()].filter(([k]) => !keepSet.has(k)).sort((a, b) => a[1].used - b[1].used);
    for (const [k, e] of order) {
      if (this.entries.size <= this.limit) break;
      if (!e.done) {
        // Still loading for a page that went out of view: dropped on arrival.
        e.abandoned = true;
        this.entries.delete(k);
        continue;
      }
      if (e.result && e.result.owned) URL.revokeObjectURL(e.result.url);
      this.entries.delete(k);
    }
  }

  get size() {
    return this.entries.size;
  }
}
