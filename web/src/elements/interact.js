// @ts-check
// What page elements do for the reader: the click action of each kind (by actionid),
// hover effects (CSS inside a live layer), entrance and leave effects of texts,
// clips of video sites loaded only after a click, galleries and track lists.
// One listener per layer serves all its elements, so a page of a thousand elements
// binds one handler.
import { parseXml } from '../core/xml.js';
import { readGallery, readPlaylist } from './model.js';
import { playlistPlayer, swfImage, videoPlayer } from './draw.js';

/** @typedef {import('./model.js').PageElement} PageElement */
/** @typedef {import('./model.js').ElementAction} ElementAction */
/** @typedef {import('./draw.js').DrawContext} DrawContext */

/**
 * @typedef {object} ElementHost
 * @property {(pageIndex: number) => void} goToPage turns to a page (0-based)
 * @property {(name: string) => boolean} [command] runs a built-in function of the viewer
 *   ('thumbnails', 'next', 'zoomin', ...); false when the viewer has none of that name
 * @property {HTMLElement} [windowRoot] the parent of pop-up windows (document.body)
 * @property {(url: string, target: string) => void} [openUrl] opens a checked address
 */

/** Built-in functions of the action dialog and the viewer command each one runs. */
export const BUILT_IN = {
  go_thumbnails: 'thumbnails',
  go_bookmarks: 'bookmarks',
  go_search: 'search',
  go_toc: 'toc',
  go_bookcase: 'bookcase',
  go_share: 'share',
  go_about: 'about',
  go_print: 'print',
  go_exit: 'exit',
  go_slideshow: 'slideshow',
  go_select: 'select',
  go_draw: 'draw',
  go_fullscreen: 'fullscreen',
  go_mute: 'mute',
  go_download: 'download',
  go_zoomin: 'zoomin',
  go_zoomout: 'zoomout',
  gotonextpage: 'next',
  gotopreviouspage: 'prev',
  gotofirstpage: 'first',
  gotolastpage: 'last',
};

/**
 * A link address the reader may follow: web, mail and telephone addresses and
 * addresses relative to the book; '' for anything else (script, data and file
 * addresses among them).
 * @param {string} url
 */
export function followableUrl(url) {
  const u = String(url || '').trim();
  // eslint-disable-next-line no-control-regex -- control characters make an address invalid
  if (!u || /[\u0000-\u001f]/.test(u)) return '';
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(u);
  if (!scheme) return /^www\./i.test(u) ? 'https://' + u : u;
  return /^(https?|mailto|tel|ftp)$/i.test(scheme[1]) ? u : '';
}

/**
 * A call of the page's own script function: a plain name and literal arguments
 * (numbers, quoted texts, true/false); null when the text is anything else.
 * @param {string} call
 */
export function parseFunctionCall(call) {
  const m = /^\s*([A-Za-z_$][\w$]*)\s*(?:\((.*)\))?\s*;?\s*$/s.exec(String(call || ''));
  if (!m) return null;
  const args = [];
  const rest = (m[2] || '').trim();
  if (rest) {
    const re = /\s*("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|-?\d+(?:\.\d+)?|true|false)\s*(,|$)/gy;
    let at = 0;
    while (at < rest.length) {
      re.lastIndex = at;
      const a = re.exec(rest);
      if (!a) return null;
      const v = a[1];
      if (v[0] === '"' || v[0] === "'") args.push(v.slice(1, -1).replace(/\\(.)/g, '$1'));
      else if (v === 'true' || v === 'false') args.push(v === 'true');
      else args.push(Number(v));
      at = re.lastIndex;
      if (!a[2]) break;
    }
    if (at < rest.length) return null;
  }
  return { name: m[1], args };
}

/**
 * A pop-up window over the viewer: a title, a close button, Escape closes it.
 * @param {HTMLElement} root
 * @param {string} title
 * @param {Node} body
 * @param {{ width?: number, height?: number, media?: boolean }} [size]
 */
export function openWindow(root, title, body, { width = 400, height = 300, media = false } = {}) {
  const shade = document.createElement('div');
  shade.className = 'lle-window-shade';
  const win = document.createElement('div');
  win.className = 'lle-window';
  win.setAttribute('role', 'dialog');
  win.setAttribute('aria-modal', 'true');
  win.setAttribute('aria-label', title || 'Window');
  if (width > 0) win.style.width = `${Math.min(width, 4000)}px`;
  if (height > 0) win.style.height = `${Math.min(height, 4000)}px`;
  const head = document.createElement('div');
  head.className = 'lle-window-head';
  const t = document.createElement('span');
  t.className = 'lle-window-title';
  t.textContent = title;
  const close = document.createElement('button');
  close.className = 'lle-window-close';
  close.type = 'button';
  close.textContent = '×';
  close.setAttribute('aria-label', 'Close');
  head.append(t, close);
  const content = document.createElement('div');
  content.className = 'lle-window-body' + (media ? ' lle-media' : '');
  content.appendChild(body);
  win.append(head, content);
  shade.appendChild(win);
  const done = () => {
    for (const m of shade.querySelectorAll('video,audio')) /** @type {HTMLMediaElement} */ (m).pause();
    shade.remove();
    document.removeEventListener('keydown', onKey, true);
  };
  const onKey = (ev) => {
    if (ev.key === 'Escape') {
      ev.stopPropagation();
      done();
    }
  };
  close.addEventListener('click', done);
  shade.addEventListener('click', (ev) => {
    if (ev.target === shade) done();
  });
  shade.addEventListener('pointerdown', (ev) => ev.stopPropagation());
  document.addEventListener('keydown', onKey, true);
  root.appendChild(shade);
  close.focus();
  return { element: shade, close: done };
}

// The text effects of the effect catalogue (TextEffect.xml) by their stored name
// (funname, compared without case). Each lists its key frames in the direction it is
// named for: an entrance effect from hidden to shown, a leave effect from shown to hidden;
// played the other way round (a leave effect chosen as entrance) they run backwards.
const HIDDEN = { opacity: 0 };
const SHOWN = { opacity: 1, transform: 'none', filter: 'none' };
/** @type {Record<string, { leaves: boolean, frames: Keyframe[], easing?: string }>} */
const TEXT_EFFECTS = {
  fadein: { leaves: false, frames: [{ ...HIDDEN }, { opacity: 1 }] },
  flyinleft: { leaves: false, frames: [{ transform: 'translateX(-120%)', opacity: 0 }, SHOWN] },
  flyinright: { leaves: false, frames: [{ transform: 'translateX(120%)', opacity: 0 }, SHOWN] },
  flyintop: { leaves: false, frames: [{ transform: 'translateY(-120%)', opacity: 0 }, SHOWN] },
  flyinbottom: { leaves: false, frames: [{ transform: 'translateY(120%)', opacity: 0 }, SHOWN] },
  zoomin: { leaves: false, frames: [{ transform: 'scale(0.1)', opacity: 0 }, SHOWN] },
  shrinkin: { leaves: false, frames: [{ transform: 'scale(3)', opacity: 0 }, SHOWN] },
  rotatein: { leaves: false, frames: [{ transform: 'rotate(-180deg) scale(0.3)', opacity: 0 }, SHOWN] },
  blurin: { leaves: false, frames: [{ filter: 'blur(12px)', opacity: 0 }, SHOWN] },
  typein: { leaves: false, frames: [{ opacity: 0 }, { opacity: 1 }], easing: 'steps(1, end)' },
  dropin: {
    leaves: false,
    frames: [
      { transform: 'translateY(-150%)', opacity: 0 },
      { transform: 'translateY(8%)', opacity: 1, offset: 0.7 },
      { transform: 'translateY(-4%)', opacity: 1, offset: 0.85 },
      SHOWN,
    ],
  },
  flipin: { leaves: false, frames: [{ transform: 'perspective(400px) rotateX(90deg)', opacity: 0 }, SHOWN] },
  spiralin: { leaves: false, frames: [{ transform: 'rotate(-540deg) scale(0)', opacity: 0 }, SHOWN] },
  wavein: {
    leaves: false,
    frames: [
      { transform: 'translateY(60%)', opacity: 0 },
      { transform: 'translateY(-20%)', opacity: 1, offset: 0.6 },
      SHOWN,
    ],
  },
  stretchin: { leaves: false, frames: [{ transform: 'scaleX(0)', opacity: 0 }, SHOWN] },
  fadeout: { leaves: true, frames: [{ opacity: 1 }, { ...HIDDEN }] },
  flyoutleft: { leaves: true, frames: [SHOWN, { transform: 'translateX(-120%)', opacity: 0 }] },
  flyoutright: { leaves: true, frames: [SHOWN, { transform: 'translateX(120%)', opacity: 0 }] },
  flyouttop: { leaves: true, frames: [SHOWN, { transform: 'translateY(-120%)', opacity: 0 }] },
  flyoutbottom: { leaves: true, frames: [SHOWN, { transform: 'translateY(120%)', opacity: 0 }] },
  zoomout: { leaves: true, frames: [SHOWN, { transform: 'scale(0.1)', opacity: 0 }] },
  growout: { leaves: true, frames: [SHOWN, { transform: 'scale(3)', opacity: 0 }] },
  rotateout: { leaves: true, frames: [SHOWN, { transform: 'rotate(180deg) scale(0.3)', opacity: 0 }] },
  blurout: { leaves: true, frames: [SHOWN, { filter: 'blur(12px)', opacity: 0 }] },
  typeout: { leaves: true, frames: [{ opacity: 1 }, { opacity: 0 }], easing: 'steps(1, end)' },
  dropout: {
    leaves: true,
    frames: [
      SHOWN,
      { transform: 'translateY(-10%) rotate(-4deg)', opacity: 1, offset: 0.25 },
      { transform: 'translateY(160%) rotate(12deg)', opacity: 0 },
    ],
    easing: 'ease-in',
  },
  flipout: { leaves: true, frames: [SHOWN, { transform: 'perspective(400px) rotateX(-90deg)', opacity: 0 }] },
  spiralout: { leaves: true, frames: [SHOWN, { transform: 'rotate(540deg) scale(0)', opacity: 0 }] },
  waveout: {
    leaves: true,
    frames: [
      SHOWN,
      { transform: 'translateY(-20%)', opacity: 1, offset: 0.4 },
      { transform: 'translateY(60%)', opacity: 0 },
    ],
  },
  stretchout: { leaves: true, frames: [SHOWN, { transform: 'scaleX(0)', opacity: 0 }] },
};

/** The stored names the effect engine plays by their own animation (lower case). */
export const TEXT_EFFECT_NAMES = Object.keys(TEXT_EFFECTS);

/**
 * Key frames played backwards: their order and offsets turned round.
 * @param {Keyframe[]} frames
 */
function reversed(frames) {
  return frames
    .slice()
    .reverse()
    .map((f) => (typeof f.offset === 'number' ? { ...f, offset: 1 - f.offset } : { ...f }));
}

/**
 * The animation of an entrance or leave effect by its name. The names of the effect
 * catalogue have their own; other names (books made elsewhere) are guessed from their
 * words: fades, flights from a side, zooms, turns, drops and typing; an unknown name fades.
 * @param {string} name
 * @param {boolean} leaving
 * @returns {Keyframe[]}
 */
export function effectFrames(name, leaving) {
  const n = String(name).toLowerCase();
  const known = TEXT_EFFECTS[n];
  if (known) return known.leaves === leaving ? known.frames.map((f) => ({ ...f })) : reversed(known.frames);
  let from;
  if (/left/.test(n)) from = { transform: 'translateX(-120%)', opacity: 0 };
  else if (/right/.test(n)) from = { transform: 'translateX(120%)', opacity: 0 };
  else if (/top|down|drop/.test(n)) from = { transform: 'translateY(-120%)', opacity: 0 };
  else if (/bottom|up|rise/.test(n)) from = { transform: 'translateY(120%)', opacity: 0 };
  else if (/zoom|scale|grow|pop/.test(n)) from = { transform: 'scale(0.1)', opacity: 0 };
  else if (/rotat|spin|turn/.test(n)) from = { transform: 'rotate(-180deg) scale(0.3)', opacity: 0 };
  else if (/blur/.test(n)) from = { filter: 'blur(12px)', opacity: 0 };
  else if (/type|write/.test(n)) from = { opacity: 0, transform: 'translateY(0.2em)' };
  else from = { opacity: 0 };
  const rest = { transform: 'none', opacity: 1, filter: 'none' };
  const start = { ...rest, ...Object.fromEntries(Object.keys(from).map((k) => [k, rest[k]])) };
  const a = { ...from };
  const b = Object.fromEntries(Object.keys(from).map((k) => [k, start[k]]));
  return leaving ? [b, a] : [a, b];
}

/**
 * Plays a text effect on a drawn text element (or its letters, one after another): the
 * one effect engine of the published player, the reader, the editor's canvas and the
 * effect preview. speed is one pass in seconds, stagger the start of each next letter,
 * loop the repeats (-1 without end) with loopdelay seconds between them, rollback plays
 * every pass forth and back.
 * @param {HTMLElement} box the element's box (from drawElement)
 * @param {import('./model.js').TextEffect} f
 * @param {boolean} leaving
 * @returns {Animation[]}
 */
export function playTextEffect(box, f, leaving) {
  if (typeof box.animate !== 'function') return [];
  const frames = effectFrames(f.funname, leaving);
  const known = TEXT_EFFECTS[String(f.funname).toLowerCase()];
  const duration = Math.max(50, (f.speed || 0.6) * 1000);
  const iterations = f.loop < 0 ? Infinity : 1 + Math.max(0, f.loop);
  const options = {
    duration,
    delay: f.delay * 1000,
    endDelay: f.loopdelay * 1000,
    iterations: f.rollback ? iterations * 2 : iterations,
    direction: /** @type {PlaybackDirection} */ (f.rollback ? 'alternate' : 'normal'),
    fill: /** @type {FillMode} */ ('both'),
    easing: (known && known.easing) || 'ease-out',
  };
  const letters = f.stagger > 0 ? Array.from(box.querySelectorAll('.lle-ch')) : [];
  const targets = letters.length ? letters : [/** @type {HTMLElement} */ (box.querySelector('.lle-text')) || box];
  return targets.map((t, i) => {
    const a = /** @type {HTMLElement} */ (t).animate(frames, {
      ...options,
      delay: options.delay + i * f.stagger * 1000,
    });
    a.id = `${leaving ? 'leave' : 'enter'}:${f.funname}`;
    return a;
  });
}

/**
 * Makes a drawn element layer live.
 * @param {HTMLElement} layer from drawLayer
 * @param {PageElement[]} list the elements drawn into it
 * @param {ElementHost} host
 * @param {DrawContext} ctx
 */
export function bindLayer(layer, list, host, ctx) {
  layer.classList.add('lle-live');
  const byIndex = new Map(list.map((e) => [String(e.index), e]));
  const root = () => host.windowRoot || document.body;
  /** @type {Animation[]} */
  let running = [];

  const openUrl = (url, target) => {
    const u = followableUrl(url);
    if (!u) return false;
    if (host.openUrl) host.openUrl(u, target);
    else window.open(u, /^_(self|parent|top)$/.test(target) ? target : '_blank', 'noopener');
    return true;
  };

  const photoWindow = async (a) => {
    const doc = parseXml((a.galxml && (await ctx.text(a.galxml).catch(() => null))) || '');
    const photos = readGallery(doc);
    if (!photos.length) return;
    const body = document.createElement('div');
    body.className = 'lle-el lle-gal';
    body.style.cssText = 'position:relative;width:100%;height:100%';
    body.dataset.photos = String(photos.length);
    body.dataset.photo = '0';
    const stage = document.createElement('div');
    stage.className = 'lle-gal-stage';
    photos.forEach((p, i) => {
      const img = document.createElement('img');
      img.className = 'lle-pic lle-gal-photo';
      img.alt = p.title || '';
      img.hidden = i !== 0;
      img.src = ctx.url(p.filename);
      stage.appendChild(img);
    });
    const bar = document.createElement('div');
    bar.className = 'lle-gal-bar';
    for (const [step, label] of [
      ['-1', '‹'],
      ['1', '›'],
    ]) {
      const b = document.createElement('button');
      b.className = 'lle-gal-step';
      b.dataset.step = step;
      b.textContent = label;
      bar.appendChild(b);
    }
    const count = document.createElement('span');
    count.className = 'lle-gal-count';
    count.textContent = `1 / ${photos.length}`;
    bar.insertBefore(count, bar.lastChild);
    body.append(stage, bar);
    body.addEventListener('click', (ev) => galleryStep(body, ev));
    openWindow(root(), a.wintitle, body, { width: a.widthpop || 640, height: a.heightpop || 480, media: true });
  };

  const swfWindow = async (a) => {
    const body = await swfImage(a.src ? await ctx.bytes(a.src).catch(() => null) : null);
    if (!body) return;
    body.className = 'lle-pic';
    body.style.objectFit = 'contain';
    openWindow(root(), a.wintitle, body, { width: a.widthpop, height: a.heightpop, media: true });
  };

  const musicWindow = async (a) => {
    const tracks = readPlaylist(parseXml((a.src && (await ctx.text(a.src).catch(() => null))) || ''));
    if (!tracks.length) return;
    const player = playlistPlayer(tracks, ctx);
    player.addEventListener('click', (ev) => trackChoice(player, ev));
    openWindow(root(), a.wintitle, player, { width: 360, height: 240 });
    const audio = player.querySelector('audio');
    if (audio) audio.play().catch(() => {});
  };

  /**
   * Runs an element's click action.
   * @param {ElementAction} a
   */
  const act = (a) => {
    switch (a.id) {
      case 1:
        if (a.page > 0) host.goToPage(a.page - 1);
        return;
      case 2:
        openUrl(a.url, a.target);
        return;
      case 3:
        if (/^[^\s@<>"(),;:]+@[^\s@<>"(),;:]+$/.test(a.email)) openUrl('mailto:' + a.email, '_self');
        return;
      case 4: {
        const body = document.createElement('div');
        body.className = 'lle-window-text';
        body.textContent = a.wincontents;
        openWindow(root(), a.wintitle, body, { width: a.widthpop, height: a.heightpop });
        return;
      }
      case 5: {
        const call = /^\s*([A-Za-z_]\w*)\s*\(\s*(\d*)\s*\)\s*;?\s*$/.exec(a.fscommand);
        if (!call) return;
        const name = call[1].toLowerCase();
        if (name === 'gotopage') {
          if (call[2]) host.goToPage(Number(call[2]) - 1);
        } else if (BUILT_IN[name] && host.command) host.command(BUILT_IN[name]);
        return;
      }
      case 6: {
        // The hosting page offers its functions in window.leaflineFunctions; a book
        // never runs script text of its own.
        const call = parseFunctionCall(a.jsfunction);
        if (!call) return;
        window.dispatchEvent(new CustomEvent('leaflinefunction', { detail: call }));
        const table = /** @type {any} */ (window).leaflineFunctions;
        const fn = table && Object.prototype.hasOwnProperty.call(table, call.name) ? table[call.name] : null;
        if (typeof fn === 'function') fn(...call.args);
        return;
      }
      case 7: {
        if (!a.src) return;
        const v = videoPlayer(ctx.url(a.src));
        openWindow(root(), a.wintitle, v, { width: a.widthpop || 640, height: a.heightpop || 360, media: true });
        v.play().catch(() => {});
        return;
      }
      case 8:
        musicWindow(a);
        return;
      case 9:
        swfWindow(a);
        return;
      case 10:
        photoWindow(a);
        return;
      default:
    }
  };

  const galleryStep = (gal, ev) => {
    const step = /** @type {HTMLElement} */ (ev.target).closest('[data-step]');
    if (!step) return false;
    ev.stopPropagation();
    const n = Number(gal.dataset.photos) || 0;
    if (!n) return true;
    const at = (Number(gal.dataset.photo) + Number(/** @type {HTMLElement} */ (step).dataset.step) + n) % n;
    gal.dataset.photo = String(at);
    gal.querySelectorAll('.lle-gal-photo').forEach((img, i) => {
      /** @type {HTMLElement} */ (img).hidden = i !== at;
    });
    const count = gal.querySelector('.lle-gal-count');
    if (count) count.textContent = `${at + 1} / ${n}`;
    return true;
  };

  const trackChoice = (player, ev) => {
    const b = /** @type {HTMLElement} */ (ev.target).closest('[data-track]');
    if (!b) return false;
    ev.stopPropagation();
    const audio = /** @type {HTMLAudioElement | null} */ (player.querySelector('audio'));
    if (audio) {
      audio.src = /** @type {HTMLElement} */ (b).dataset.track || '';
      audio.play().catch(() => {});
    }
    player.querySelectorAll('.lle-track').forEach((t) => t.classList.toggle('lle-current', t === b));
    return true;
  };

  const onClick = (ev) => {
    const target = /** @type {HTMLElement} */ (ev.target);
    const box = /** @type {HTMLElement | null} */ (target.closest('.lle-el'));
    if (!box || !layer.contains(box)) return;
    const e = byIndex.get(box.dataset.index || '');
    if (!e) return;
    const play = /** @type {HTMLElement | null} */ (target.closest('[data-embed]'));
    if (play) {
      ev.stopPropagation();
      const frame = document.createElement('iframe');
      frame.className = 'lle-embed';
      frame.src = play.dataset.embed || '';
      frame.allow = 'autoplay; encrypted-media; fullscreen; picture-in-picture';
      frame.allowFullscreen = true;
      frame.referrerPolicy = 'strict-origin-when-cross-origin';
      frame.title = e.kind === 'vim' ? 'Vimeo' : 'YouTube';
      play.replaceWith(frame);
      return;
    }
    if (e.kind === 'gal' && galleryStep(box, ev)) return;
    if (e.kind === 'snds' && trackChoice(box, ev)) return;
    if (/^(VIDEO|AUDIO|A)$/.test(target.tagName)) {
      ev.stopPropagation();
      return;
    }
    if (!e.action) return;
    ev.stopPropagation();
    ev.preventDefault();
    act(e.action);
  };
  const onKey = (ev) => {
    if (ev.key !== 'Enter' && ev.key !== ' ') return;
    const box = /** @type {HTMLElement} */ (ev.target);
    if (!box.classList || !box.classList.contains('lle-el') || !box.dataset.action) return;
    onClick(ev);
  };
  // Clicks on elements are theirs, not the book's (no turn, no zoom).
  const stopDown = (ev) => {
    const box = /** @type {HTMLElement | null} */ (/** @type {HTMLElement} */ (ev.target).closest('.lle-el'));
    if (box && (box.dataset.action || /^(gal|snds|vid|youtube|vim)$/.test(box.dataset.kind || '')))
      ev.stopPropagation();
  };
  layer.addEventListener('click', onClick);
  layer.addEventListener('keydown', onKey);
  layer.addEventListener('pointerdown', stopDown);
  layer.addEventListener('mousedown', stopDown);
  layer.addEventListener('touchstart', stopDown, { passive: true });

  const boxOf = (e) => /** @type {HTMLElement | null} */ (layer.querySelector(`.lle-el[data-index="${e.index}"]`));

  return {
    act,
    /** The page came into view: entrance effects run, videos set to play start. */
    enter() {
      for (const a of running) a.cancel();
      running = [];
      for (const e of list) {
        if (e.enter) {
          const box = boxOf(e);
          if (box) running.push(...playTextEffect(box, e.enter, false));
        }
        if (e.kind === 'vid' && e.autoplay) {
          const v = /** @type {HTMLVideoElement | null} */ (boxOf(e)?.querySelector('video'));
          if (v) v.play().catch(() => {});
        }
      }
    },
    /** The page goes out of view: leave effects run, media stops. */
    leave() {
      for (const a of running) a.cancel();
      running = [];
      for (const e of list) {
        if (e.leave) {
          const box = boxOf(e);
          if (box) running.push(...playTextEffect(box, e.leave, true));
        }
      }
      for (const m of layer.querySelectorAll('video,audio')) /** @type {HTMLMediaElement} */ (m).pause();
    },
    destroy() {
      for (const a of running) a.cancel();
      layer.removeEventListener('click', onClick);
      layer.removeEventListener('keydown', onKey);
      layer.removeEventListener('pointerdown', stopDown);
      layer.removeEventListener('mousedown', stopDown);
      layer.removeEventListener('touchstart', stopDown);
    },
  };
}
