// @ts-check
// Drawing of page elements: one absolutely placed box per element in page units
// (the layer is scaled with the page by whoever shows it). Drawing binds no
// interaction: the book player and the HTML5 reader add it with interact.js, the
// page editor's canvas adds its own. Book text is always shown as text; the one
// exception, HTML text, is rebuilt from a short list of formatting tags.
import { parseXml } from '../core/xml.js';
import { renderSwf } from '../core/swf.js';
import { readGallery, readPlaylist, youtubeId, vimeoId } from './model.js';
import { ELEMENT_CSS } from './styles.js';
import { styleBehind, metaRect, metaColor, placeIn, markPlainStyle } from './styleart.js';

/**
 * @typedef {object} DrawContext
 * @property {(path: string) => string} url the address of a book file
 * @property {(path: string) => Promise<string | null>} text a book file's text
 * @property {(path: string) => Promise<Uint8Array | null>} bytes a book file's bytes
 */

/** @typedef {import('./model.js').PageElement} PageElement */

let cssDone = false;
/** Puts the elements' style sheet into the document once. */
export function ensureElementCss() {
  if (cssDone || typeof document === 'undefined') return;
  const style = document.createElement('style');
  style.textContent = ELEMENT_CSS;
  style.dataset.leaflineElements = '';
  document.head.appendChild(style);
  cssDone = true;
}

/**
 * @param {string} tag
 * @param {string} [cls]
 * @param {string} [txt]
 */
function make(tag, cls, txt) {
  const el = document.createElement(tag);
  if (cls) el.className = cls;
  if (txt !== undefined) el.textContent = txt;
  return el;
}

/** @param {number} c */
export function cssColor(c) {
  return '#' + ((Number(c) >>> 0) & 0xffffff).toString(16).padStart(6, '0');
}

/** A colour written as decimal, 0x hex or #hex; null when it is none of them. */
function colorText(v) {
  const s = String(v || '').trim();
  if (/^#[0-9a-f]{6}$/i.test(s)) return s;
  const n = /^0x[0-9a-f]+$/i.test(s) ? parseInt(s, 16) : /^\d+$/.test(s) ? Number(s) : NaN;
  return Number.isFinite(n) ? cssColor(n) : null;
}

/** A font family list from a book's font name (quotes and separators removed). */
function fontFamily(name) {
  const clean = String(name || '')
    .replace(/["';,\\{}<>]/g, '')
    .trim();
  return clean ? `"${clean}", sans-serif` : 'sans-serif';
}

/** Shows the element as a placeholder: its file is missing or cannot be drawn. */
export function markMissing(box) {
  box.classList.add('lle-missing');
  box.replaceChildren(make('span', 'lle-missing-mark', '!'));
}

/**
 * A picture of a book file inside box; a file that does not load leaves a placeholder.
 * @param {HTMLElement} box
 * @param {string} url
 * @param {boolean} keepAspect
 */
function picture(box, url, keepAspect) {
  if (!url) {
    markMissing(box);
    return;
  }
  const img = /** @type {HTMLImageElement} */ (make('img', 'lle-pic'));
  img.alt = '';
  img.draggable = false;
  img.decoding = 'async';
  img.loading = 'lazy';
  if (keepAspect) img.style.objectFit = 'contain';
  img.addEventListener('error', () => markMissing(box), { once: true });
  img.src = url;
  box.appendChild(img);
}

/**
 * A SWF file drawn by the runtime's renderer: a picture (a movie of one bitmap) or a
 * canvas; null when the file is missing or cannot be read.
 * @param {Uint8Array | null} bytes
 * @returns {Promise<HTMLImageElement | HTMLCanvasElement | null>}
 */
export async function swfImage(bytes) {
  if (!bytes) return null;
  try {
    const r = await renderSwf(bytes);
    if (r.blob) {
      const img = /** @type {HTMLImageElement} */ (make('img'));
      img.alt = '';
      img.src = URL.createObjectURL(r.blob);
      return img;
    }
    return r.canvas ? /** @type {HTMLCanvasElement} */ (/** @type {unknown} */ (r.canvas)) : null;
  } catch {
    return null;
  }
}

/**
 * A SWF file drawn into box.
 * @param {HTMLElement} box
 * @param {string} path
 * @param {DrawContext} ctx
 * @param {boolean} keepAspect
 */
async function swfPicture(box, path, ctx, keepAspect) {
  const pic = await swfImage(path ? await ctx.bytes(path).catch(() => null) : null);
  if (!pic) {
    markMissing(box);
    return;
  }
  pic.className = 'lle-pic';
  if (keepAspect) pic.style.objectFit = 'contain';
  box.appendChild(pic);
}

/**
 * A mask (a picture or a SWF shape) over the element's box.
 * @param {HTMLElement} box
 * @param {string} path
 * @param {DrawContext} ctx
 */
async function applyMask(box, path, ctx) {
  let url = '';
  let drawn = true;
  if (/\.swf$/i.test(path)) {
    const pic = await swfImage(await ctx.bytes(path).catch(() => null));
    if (pic instanceof HTMLImageElement) url = pic.src;
    else if (pic) {
      const blob = await new Promise((res) => pic.toBlob(res));
      if (blob) url = URL.createObjectURL(blob);
    } else drawn = false;
  } else url = ctx.url(path);
  if (!url || !drawn) {
    // The picture stays unmasked and says why.
    markPlainStyle(box, path);
    return;
  }
  const value = `url("${url.replace(/["\\]/g, '\\$&')}")`;
  box.style.setProperty('mask-image', value);
  box.style.setProperty('-webkit-mask-image', value);
  box.classList.add('lle-masked');
}

const HTML_TAGS = new Set(['b', 'strong', 'i', 'em', 'u', 'br', 'p', 'font', 'a', 'span', 'li', 'ul', 'textformat']);

/**
 * HTML text of a text element rebuilt as DOM: the formatting tags of the desktop
 * player's HTML text (b, i, u, br, p with align, font with color/size/face, links to
 * web and mail addresses, lists); every other tag is dropped, its text kept.
 * @param {string} html
 */
export function htmlText(html) {
  const out = document.createDocumentFragment();
  const doc = new DOMParser().parseFromString(`<body>${String(html)}</body>`, 'text/html');
  const walk = (from, into) => {
    for (const n of Array.from(from.childNodes)) {
      if (n.nodeType === 3) {
        into.appendChild(document.createTextNode(n.nodeValue || ''));
        continue;
      }
      if (n.nodeType !== 1) continue;
      const src = /** @type {Element} */ (n);
      const tag = src.localName;
      if (tag === 'script' || tag === 'style') continue;
      if (!HTML_TAGS.has(tag)) {
        walk(src, into);
        continue;
      }
      let el;
      if (tag === 'font' || tag === 'textformat') {
        el = make('span');
        const color = colorText((src.getAttribute('color') || '').replace(/^#/, '0x'));
        if (color) el.style.color = color;
        const size = Number(src.getAttribute('size'));
        if (size > 0 && size < 500) el.style.fontSize = `${size}px`;
        if (src.getAttribute('face')) el.style.fontFamily = fontFamily(src.getAttribute('face'));
      } else if (tag === 'a') {
        el = make('a');
        const href = (src.getAttribute('href') || '').trim();
        if (/^(https?:|mailto:)/i.test(href)) {
          el.setAttribute('href', href);
          el.setAttribute('target', '_blank');
          el.setAttribute('rel', 'noopener noreferrer');
        }
      } else {
        el = make(tag === 'li' || tag === 'ul' || tag === 'br' ? tag : tag === 'p' ? 'div' : tag);
        const align = (src.getAttribute('align') || '').toLowerCase();
        if (tag === 'p' && ['left', 'right', 'center', 'justify'].includes(align)) el.style.textAlign = align;
      }
      if (tag !== 'br') walk(src, el);
      into.appendChild(el);
    }
  };
  walk(doc.body, out);
  return out;
}

/**
 * A text element's words: letters in their own spans when an entrance or leave effect
 * runs over them one after another.
 * @param {PageElement} e
 */
function textBody(e) {
  const body = make('div', 'lle-text');
  const s = body.style;
  s.color = cssColor(e.color);
  s.fontFamily = fontFamily(e.font);
  s.fontSize = `${e.size}px`;
  if (e.bold) s.fontWeight = 'bold';
  if (e.italic) s.fontStyle = 'italic';
  if (e.underline) s.textDecoration = 'underline';
  if (['left', 'right', 'center', 'justify'].includes(e.align)) s.textAlign = e.align;
  if (e.leading) s.lineHeight = `${Math.max(0, e.size * 1.15 + e.leading)}px`;
  if (e.letterspacing) s.letterSpacing = `${e.letterspacing}px`;
  if (e.selectable) body.classList.add('lle-selectable');
  const staggered = [e.enter, e.leave].some((f) => f && f.stagger > 0);
  if (e.html) body.appendChild(htmlText(e.content));
  else if (staggered && e.content.length <= 2000) {
    for (const ch of Array.from(e.content)) {
      if (ch === '\n') body.appendChild(make('br'));
      else body.appendChild(make('span', 'lle-ch', ch));
    }
  } else body.textContent = e.content;
  return body;
}

/**
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
function drawText(box, e, ctx) {
  box.appendChild(textBody(e));
  if (e.kind === 'dytxt' && e.content2) {
    const second = make('div', 'lle-text lle-text2', e.content2);
    second.style.color = cssColor(e.color);
    second.style.fontFamily = fontFamily(e.font);
    second.style.fontSize = `${Math.max(1, Math.round(e.size * 0.6))}px`;
    box.appendChild(second);
  }
  if (e.kind === 'butxt') {
    const c = colorText(e.bubblecolor);
    if (c) box.style.setProperty('--lle-bubble', c);
  }
  if ((e.kind === 'butxt' || e.kind === 'dytxt') && e.src) styledText(box, e, ctx);
}

/**
 * A bubble or a dynamic text style drawn behind the text, the text inside the style's
 * text box; a bubble colour of the element fills the bubble.
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
async function styledText(box, e, ctx) {
  box.classList.add('lle-styled');
  const fill = e.kind === 'butxt' ? colorText(e.bubblecolor) : null;
  const art = await styleBehind(box, e.src, ctx, e, fill ? { fill } : undefined);
  if (!art) return;
  const rect = metaRect(art, 'text');
  if (!rect) return;
  const inner = make('div', 'lle-style-text');
  placeIn(inner, rect);
  inner.append(...Array.from(box.querySelectorAll(':scope > .lle-text')));
  box.appendChild(inner);
}

/**
 * A click-to-load frame for a clip of a video site: the drawing shows a poster and
 * names the address in data-embed; the site is contacted only once the reader
 * clicks (interact.js).
 * @param {HTMLElement} box
 * @param {string} site
 * @param {string} embed
 */
function embedPoster(box, site, embed) {
  if (!embed) {
    markMissing(box);
    return;
  }
  const button = /** @type {HTMLButtonElement} */ (make('button', 'lle-embed-play'));
  button.type = 'button';
  button.dataset.embed = embed;
  button.setAttribute('aria-label', `Play the ${site} video`);
  button.appendChild(make('span', 'lle-play-icon'));
  button.appendChild(make('span', 'lle-embed-site', site));
  box.appendChild(button);
}

/**
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
async function drawGallery(box, e, ctx) {
  const doc = parseXml((e.xml && (await ctx.text(e.xml).catch(() => null))) || '');
  const photos = readGallery(doc);
  if (photos.length === 0) {
    markMissing(box);
    return;
  }
  box.dataset.photos = String(photos.length);
  box.dataset.photo = '0';
  const stage = make('div', 'lle-gal-stage');
  photos.forEach((p, i) => {
    const img = /** @type {HTMLImageElement} */ (make('img', 'lle-pic lle-gal-photo'));
    img.alt = p.title || '';
    img.loading = 'lazy';
    img.hidden = i !== 0;
    img.src = ctx.url(p.filename);
    stage.appendChild(img);
  });
  const bar = make('div', 'lle-gal-bar');
  const skinned = e.src ? skinPlayer(box, e, e.src, ctx, stage, bar) : null;
  const prev = make('button', 'lle-gal-step', '‹');
  prev.dataset.step = '-1';
  prev.setAttribute('aria-label', 'Previous photo');
  const next = make('button', 'lle-gal-step', '›');
  next.dataset.step = '1';
  next.setAttribute('aria-label', 'Next photo');
  const count = make('span', 'lle-gal-count', `1 / ${photos.length}`);
  bar.append(prev, count, next);
  box.append(stage, bar);
  await skinned;
}

/**
 * A player skin (gallery, video or music player) drawn as the element's frame: its art
 * behind, the content in the skin's stage, the controls below the stage in the skin's
 * colours. Without a readable skin the player keeps its plain look.
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {string} skin
 * @param {DrawContext} ctx
 * @param {HTMLElement} stage
 * @param {HTMLElement | null} bar
 */
async function skinPlayer(box, e, skin, ctx, stage, bar) {
  box.classList.add('lle-styled');
  const art = await styleBehind(box, skin, ctx, e);
  if (!art) return;
  const rect = metaRect(art, 'stage') || { left: 0, top: 0, width: 1, height: 1 };
  placeIn(stage, rect);
  const color = metaColor(art, 'text', '');
  if (color) box.style.color = color;
  const button = metaColor(art, 'button', '');
  if (button) box.style.setProperty('--lle-skin-button', button);
  if (bar) {
    const top = rect.top + rect.height;
    placeIn(bar, { left: rect.left, top, width: rect.width, height: Math.max(0, 1 - top) });
    bar.classList.add('lle-skin-bar');
  }
}

/**
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
async function drawPlaylist(box, e, ctx) {
  const doc = parseXml((e.src && (await ctx.text(e.src).catch(() => null))) || '');
  const tracks = readPlaylist(doc);
  if (tracks.length === 0) {
    markMissing(box);
    return;
  }
  const player = playlistPlayer(tracks, ctx);
  box.replaceChildren(player);
  const skin = doc && doc.documentElement ? (doc.documentElement.getAttribute('skin') || '').trim() : '';
  if (skin) await skinPlayer(box, e, skin, ctx, player, null);
}

/**
 * An audio player of a track list: the browser's controls and one button per track.
 * @param {{ src: string, name: string }[]} tracks
 * @param {DrawContext} ctx
 */
export function playlistPlayer(tracks, ctx) {
  const wrap = make('div', 'lle-playlist');
  const audio = /** @type {HTMLAudioElement} */ (make('audio', 'lle-audio'));
  audio.controls = true;
  audio.preload = 'none';
  audio.src = ctx.url(tracks[0].src);
  const list = make('ol', 'lle-tracks');
  tracks.forEach((t, i) => {
    const li = make('li');
    const b = make('button', 'lle-track', t.name || t.src.split('/').pop());
    b.dataset.track = ctx.url(t.src);
    if (i === 0) b.classList.add('lle-current');
    li.appendChild(b);
    list.appendChild(li);
  });
  wrap.append(audio, list);
  return wrap;
}

/**
 * A video file with the browser's controls.
 * @param {string} url
 * @param {{ loop?: boolean, poster?: string }} [options]
 */
export function videoPlayer(url, { loop = false, poster = '' } = {}) {
  const v = /** @type {HTMLVideoElement} */ (make('video', 'lle-video'));
  v.controls = true;
  v.preload = 'metadata';
  v.playsInline = true;
  v.loop = loop;
  if (poster) v.poster = poster;
  v.src = url;
  return v;
}

/**
 * A shape drawn from its style file in the element's colours: fill, border colour and
 * alpha; the border is a fifth of borderside wide (the editor's 20 gives the art's own
 * line of 4 units). Without a readable style file the plain box stays.
 * @param {HTMLElement} box
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
async function styledShape(box, e, ctx) {
  const keep = box.style.cssText;
  box.classList.add('lle-styled');
  box.style.backgroundColor = '';
  box.style.border = '';
  box.style.borderRadius = '';
  const c = e.bordercolor >>> 0;
  const line = `rgba(${(c >> 16) & 255},${(c >> 8) & 255},${c & 255},${e.borderalpha})`;
  const art = await styleBehind(box, e.src, ctx, e, {
    fill: cssColor(e.color),
    line,
    lineWidth: e.borderside > 0 ? Math.min(e.borderside, 200) / 5 : 0,
  });
  if (!art) box.style.cssText = keep;
}

/** @param {PageElement} e */
function shapeRound(e) {
  const name = e.src.split(/[\\/]/).pop() || '';
  if (/ellipse|circle|oval/i.test(name)) return '50%';
  if (/round/i.test(name)) return '12%';
  return '';
}

/**
 * One element's box with its content (some content arrives later: SWF pictures,
 * galleries, playlists).
 * @param {PageElement} e
 * @param {DrawContext} ctx
 */
export function drawElement(e, ctx) {
  const box = make('div', `lle-el lle-${e.kind}`);
  box.dataset.kind = e.kind;
  box.dataset.index = String(e.index);
  const s = box.style;
  s.left = `${e.left}px`;
  s.top = `${e.top}px`;
  s.width = `${e.width}px`;
  s.height = `${e.height}px`;
  if (e.alpha < 1) s.opacity = String(e.alpha);
  const t = [];
  if (e.rotation) t.push(`rotate(${e.rotation}deg)`);
  if (e.scaleX !== 1 || e.scaleY !== 1) t.push(`scale(${e.scaleX},${e.scaleY})`);
  if (t.length) s.transform = t.join(' ');
  if (e.hover) {
    box.dataset.hover = String(e.hover.id);
    const width = Number(e.hover.param1);
    const color = colorText(e.hover.param2);
    if (e.hover.id === 1) {
      s.setProperty('--lle-border', `${width > 0 && width < 100 ? width : 3}px`);
      if (color) s.setProperty('--lle-border-color', color);
    } else if (e.hover.id === 2) {
      const z = Number(String(e.hover.param1).replace(',', '.'));
      s.setProperty('--lle-zoom', String(z > 0 && z < 10 ? z : 1.2));
    } else if (e.hover.id === 4) {
      s.setProperty('--lle-glow', `${width > 0 && width < 100 ? width * 3 : 6}px`);
      if (color) s.setProperty('--lle-glow-color', color);
    }
  }
  if (e.action) {
    box.dataset.action = String(e.action.id);
    box.tabIndex = 0;
    box.setAttribute('role', e.action.id === 2 ? 'link' : 'button');
    if (e.caption) box.setAttribute('aria-label', e.caption);
  }
  switch (e.kind) {
    case 'txt':
    case 'dytxt':
    case 'butxt':
      drawText(box, e, ctx);
      break;
    case 'image':
    case 'flickr':
    case 'gif':
      if (/\.swf$/i.test(e.src)) swfPicture(box, e.src, ctx, e.kar);
      else picture(box, e.src ? ctx.url(e.src) : '', e.kar);
      if (e.mask) applyMask(box, e.mask, ctx);
      break;
    case 'swf':
      swfPicture(box, e.src, ctx, e.kar);
      break;
    case 'youtube': {
      const id = youtubeId(e.src);
      embedPoster(box, 'YouTube', id ? `https://www.youtube-nocookie.com/embed/${id}?autoplay=1` : '');
      break;
    }
    case 'vim': {
      const id = vimeoId(e.src);
      embedPoster(box, 'Vimeo', id ? `https://player.vimeo.com/video/${id}?autoplay=1&dnt=1` : '');
      break;
    }
    case 'vid':
      if (e.src) {
        const v = videoPlayer(ctx.url(e.src), { loop: e.loop, poster: e.preview && ctx.url(e.preview) });
        v.addEventListener('error', () => markMissing(box), { once: true });
        box.appendChild(v);
        if (e.gui) skinPlayer(box, e, e.gui, ctx, v, null);
      } else markMissing(box);
      if (e.autoplay) box.dataset.autoplay = '';
      break;
    case 'gal':
      drawGallery(box, e, ctx);
      break;
    case 'snds':
      drawPlaylist(box, e, ctx);
      break;
    case 'area': {
      s.backgroundColor = cssColor(e.color);
      if (e.borderside > 0) {
        const c = e.bordercolor >>> 0;
        const a = e.borderalpha;
        s.border = `${Math.min(e.borderside, 200)}px solid rgba(${(c >> 16) & 255},${(c >> 8) & 255},${c & 255},${a})`;
      }
      const round = shapeRound(e);
      if (round) s.borderRadius = round;
      if (/\.swf$/i.test(e.src)) styledShape(box, e, ctx);
      break;
    }
    default:
      // An element of a kind this runtime does not know is left out.
      box.hidden = true;
  }
  return box;
}

/**
 * The element layer of a page: the boxes in paint order inside one box of the page's
 * size (page units). Built off-document in one pass, so a page of many elements costs
 * one layout.
 * @param {PageElement[]} list
 * @param {number} width
 * @param {number} height
 * @param {DrawContext} ctx
 */
export function drawLayer(list, width, height, ctx) {
  ensureElementCss();
  const layer = make('div', 'lle-layer');
  layer.style.width = `${width}px`;
  layer.style.height = `${height}px`;
  const frag = document.createDocumentFragment();
  for (const e of list) {
    try {
      frag.appendChild(drawElement(e, ctx));
    } catch {
      // A damaged element is left out; the rest of the page still shows.
    }
  }
  layer.appendChild(frag);
  return layer;
}
