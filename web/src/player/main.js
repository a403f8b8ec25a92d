// @ts-check
// Entry of the runtime. A published book's index.html calls Leafline.start()
// on its element (data-movie, data-width, data-height); the desktop program
// opens js/movie.html?movie=<file URL of the SWF>&host=qt. The movie file names
// the role: a preloader (which then plays the book beside it), the player, or a
// page-editing movie.
import { Player } from './player.js';
import { createBridge } from './bridge.js';
import { applyBookProp, readBookProp } from './props.js';
import { Loader } from '../core/loader.js';
import { readSwf } from '../core/swf.js';
import { zipTail, readZip } from '../core/zip.js';
import { h } from './dom.js';
import { PLAYER_CSS } from './styles.js';
import { startEditor } from '../editor/canvas.js';
import { startEffectPreview } from '../editor/effectpreview.js';

const PRELOADERS = {
  ring: () => h('div', { class: 'll-ring' }),
  bar: () => h('div', { class: 'll-barload' }),
  pages: () => h('div', { class: 'll-pagesload' }, h('i'), h('i'), h('i')),
  bookcase: () => h('div', { class: 'll-shelf' }, h('i'), h('i'), h('i'), h('i')),
};

function preloaderKind(role, movieName) {
  const m = /^preloader[.:-]?(\w+)?/i.exec(role || '');
  const kind = (m && m[1]) || (/bookcase/i.test(movieName) ? 'bookcase' : 'ring');
  return PRELOADERS[kind] ? kind : 'ring';
}

async function movieInfo(movieUrl) {
  const base = new URL('.', movieUrl).href;
  const name = decodeURIComponent(new URL(movieUrl).pathname.split('/').pop() || '');
  try {
    const bytes = await new Loader(base).bytes(name);
    if (!bytes) return { role: '', width: 0, height: 0, name };
    // Only the header and the tags are needed; readSwf does not decode pictures.
    const swf = await readSwf(bytes);
    const tail = zipTail(bytes);
    return { role: swf.role, width: swf.width, height: swf.height, name, archive: tail ? readZip(tail) : null };
  } catch {
    return { role: '', width: 0, height: 0, name };
  }
}

export async function start(el, options = {}) {
  const q = new URLSearchParams(location.search);
  const container =
    el || document.getElementById('leafline-book') || document.body.appendChild(h('div', { id: 'leafline-book' }));
  const ds = container.dataset || {};
  const movie = options.movie || q.get('movie') || ds.movie || 'book.swf';
  const hostKind = options.host || q.get('host') || '';
  const movieUrl = new URL(movie, location.href).href;
  const baseUrl = new URL('.', movieUrl).href;
  document.documentElement.classList.add('ll-html');
  if (!document.getElementById('ll-base-css')) {
    document.head.appendChild(
      h('style', {
        id: 'll-base-css',
        text:
          'html.ll-html,html.ll-html body{margin:0;height:100%;overflow:hidden;} #leafline-book{position:absolute;inset:0;}' +
          PLAYER_CSS,
      }),
    );
  }
  const bridge = createBridge(hostKind);
  performance.mark('ll-start');
  const mini = q.get('mini') === '1' ? true : null;
  const makePlayer = (/** @type {Loader} */ loader) =>
    new Player(h('div', { class: 'll-holder', style: { position: 'absolute', inset: '0' } }), {
      baseUrl,
      width: Number(ds.width) || 0,
      height: Number(ds.height) || 0,
      events: (name, args) => bridge.send(name, args),
      mini,
      loader,
      remember: hostKind !== 'qt',
    });
  // A published book's description is asked for beside its movie file, and the frame's files
  // and the first spread's pictures as soon as its start has arrived, not after the movie has
  // been read.
  let early = null;
  if (hostKind !== 'qt') {
    const player = makePlayer(new Loader(baseUrl));
    const text = player.loader.text('book.xml', { partial: (t) => player.readAhead(t) }).then((t) => {
      if (t) player.prefetchEarly(t);
      return t;
    });
    early = { player, text };
  }
  const info = await movieInfo(movieUrl);
  performance.mark('ll-movie-read');
  const role = (info.role || 'preloader').toLowerCase();
  container.dataset.role = role;

  if (/^pageeditor/.test(role)) {
    // The page editor's canvas: the page arrives from the program.
    const loader = new Loader(baseUrl);
    startEditor(container, bridge, {
      width: info.width,
      height: info.height,
      hostBackground: hostKind === 'qt',
      ctx: { url: (p) => (p ? loader.url(p) : ''), text: (p) => loader.text(p), bytes: (p) => loader.bytes(p) },
    });
    bridge.send('de_complete');
    return null;
  }
  if (/^texteffect/.test(role)) {
    // The text-effect dialog's preview: the text arrives from the program.
    startEffectPreview(container, bridge, { width: info.width, height: info.height });
    bridge.send('de_complete');
    return null;
  }
  if (/^(texteffect|skin|style)/.test(role)) {
    container.appendChild(h('div', { class: 'll-movie-note', text: role }));
    bridge.send('de_complete');
    return null;
  }

  const pre = h('div', { class: 'll-preloader' }, PRELOADERS[preloaderKind(role, info.name)]());
  container.appendChild(pre);
  let player;
  let bookText;
  if (early && !info.archive) {
    player = early.player;
    bookText = await early.text;
  } else {
    // A standalone SWF carries its book in the ZIP at its tail.
    const loader = new Loader(baseUrl);
    if (info.archive) loader.useArchive(info.archive);
    bookText = await loader.text('book.xml');
    player = makePlayer(loader);
  }
  performance.mark('ll-book-fetched');
  const fromPage = !options.movie && !q.get('movie');
  if (bookText === null && role.startsWith('preloader') && !fromPage) {
    // A preloader on its own (the preloader chooser): it only animates.
    pre.appendChild(h('div', { class: 'll-preloader-text', text: info.name.replace(/\.swf$/i, '') }));
    bridge.send('de_complete');
    return null;
  }
  player.preloadedBook = bookText;
  container.insertBefore(player.container, pre);
  globalThis.leaflinePlayer = player;
  bridge.on('as_bookprop', (args) => applyBookProp(player, args[0] ? args[0].text : '', args.slice(1)));
  bridge.on('as_getbookprop', (args) => readBookProp(player, args[0] ? args[0].text : ''));
  bridge.on('dispose', () => {
    player.play(false);
    if (player.music) player.music.audio.pause();
  });
  bridge.movie.getBookProp = (name) => readBookProp(player, name);
  await player.start();
  pre.classList.add('ll-done');
  setTimeout(() => pre.remove(), 500);
  bridge.send('de_complete');
  return player;
}

export { Player };
