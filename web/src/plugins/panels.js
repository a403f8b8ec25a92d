// @ts-check
// Player plug-ins (files/plugins/panels.js): the panels and windows opened from
// the toolbar — contents, thumbnails, bookmarks, search, print, share,
// drawing, about, bookcase and the language switch (selecting text is a mode of
// the book itself: web/src/text/). Loaded after the first spread is on screen.
import { h, icon, clear, safeUrl } from '../player/dom.js';
import { ICONS } from '../player/icons.js';
import { pickSource } from '../player/book.js';
import { colorFromNumber } from '../core/expr.js';

function closeSide(player) {
  if (player.sideOpen === 'search' && player.text) player.text.setQuery('');
  player.sidePanel.hidden = true;
  player.sideOpen = null;
  clear(player.sidePanel);
  player.place();
  if (player.view) player.view.resize();
}

function side(player, name, titleKey, body) {
  if (player.sideOpen === name) {
    closeSide(player);
    return null;
  }
  clear(player.sidePanel);
  const close = h(
    'button',
    { type: 'button', class: 'll-btn', title: player.t('LNG_CLOSE'), 'aria-label': player.t('LNG_CLOSE') },
    icon(ICONS.close),
  );
  close.addEventListener('click', () => closeSide(player));
  player.sidePanel.append(h('div', { class: 'll-side-head' }, h('span', { text: player.t(titleKey) }), close), body);
  player.sidePanel.hidden = false;
  player.sidePanel.dataset.panel = name;
  player.sideOpen = name;
  player.place();
  if (player.view) player.view.resize();
  return body;
}

function dialog(player, name, title, ...content) {
  closeDialogs(player);
  const close = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_CLOSE') });
  const box = h(
    'div',
    { class: 'll-dialog', role: 'dialog', 'data-dialog': name },
    h('h2', { text: title }),
    ...content,
    h('div', { style: { marginTop: '12px', textAlign: 'right' } }, close),
  );
  const shade = h('div', { class: 'll-shade ll-dialog-shade' }, box);
  shade.addEventListener('click', (e) => {
    if (e.target === shade) shade.remove();
  });
  close.addEventListener('click', () => shade.remove());
  player.overlay.appendChild(shade);
  return box;
}

function closeDialogs(player) {
  for (const d of player.overlay.querySelectorAll('.ll-dialog-shade')) d.remove();
}

function entry(label, pageNo, onClick, extraClass = '') {
  const b = h(
    'button',
    { type: 'button', class: 'll-entry ' + extraClass },
    h('span', { class: 'll-entry-title', text: label }),
    pageNo ? h('span', { class: 'll-entry-page', text: String(pageNo) }) : null,
  );
  b.addEventListener('click', onClick);
  return b;
}

// Contents: toc.xml entries (1-based pages), nested.
async function toc(player) {
  const body = side(player, 'toc', 'LNG_TOC', h('div', { class: 'll-side-body ll-toc' }));
  if (!body) return;
  const contents = player.contents || (await player.loadContents());
  const walk = (list) =>
    h(
      'ul',
      { class: 'll-list' },
      list.map((c) =>
        h(
          'li',
          {},
          entry(c.title, c.page > 0 ? c.page : '', () => {
            if (c.page > 0) player.goToPage(c.page - 1);
          }),
          c.children.length ? walk(c.children) : null,
        ),
      ),
    );
  body.appendChild(walk(contents));
}

async function thumbnails(player) {
  const body = side(player, 'thumbnails', 'LNG_THUMBNAILS', h('div', { class: 'll-side-body' }));
  if (!body) return;
  const grid = h('div', { class: 'll-thumbs' });
  body.appendChild(grid);
  const ratio = (player.settings.pagewidth || 3) / (player.settings.pageheight || 4);
  const observer = new IntersectionObserver(
    (items) => {
      for (const it of items) {
        if (!it.isIntersecting) continue;
        observer.unobserve(it.target);
        drawThumb(player, it.target);
      }
    },
    { root: body, rootMargin: '200px' },
  );
  for (const page of player.book.pages) {
    const pic = h('div', { class: 'll-thumb-pic', style: { '--ll-ratio': String(ratio) } });
    pic.dataset.index = String(page.index);
    const b = h(
      'button',
      { type: 'button', class: 'll-thumb', title: String(page.index + 1) },
      pic,
      h('span', { text: String(page.index + 1) }),
    );
    b.addEventListener('click', () => player.goToPage(page.index));
    grid.appendChild(b);
    observer.observe(pic);
  }
}

// Thumbnails are drawn small from the page picture; the big picture is not kept.
async function drawThumb(player, el) {
  const page = player.book.pages[Number(el.dataset.index)];
  const src = pickSource(page, player.langs.current);
  if (!src) return;
  const pic = await player.pictures.get(src);
  if (!pic) {
    el.textContent = '?';
    return;
  }
  const img = new Image();
  img.src = pic.url;
  try {
    await img.decode();
  } catch {
    return;
  }
  const c = document.createElement('canvas');
  const w = 120;
  c.width = w;
  c.height = Math.max(1, Math.round((w * img.naturalHeight) / Math.max(1, img.naturalWidth)));
  c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
  clear(el).appendChild(c);
  c.style.width = '100%';
  c.style.height = '100%';
  c.style.objectFit = 'contain';
}

function bookmarks(player) {
  const body = side(player, 'bookmarks', 'LNG_BOOKMARKS', h('div', { class: 'll-side-body' }));
  if (!body) return;
  const render = () => {
    clear(body);
    const add = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_ADD_BOOKMARK') });
    add.addEventListener('click', () => {
      const p = player.currentPage();
      player.book.bookmarks.push({ page: p, title: player.t('LNG_SEARCH_PAGE', p + 1), color: 0xcc3333, own: true });
      player.saveBookmarks();
      render();
    });
    body.appendChild(add);
    const list = h('ul', { class: 'll-list' });
    player.book.bookmarks.forEach((b, i) => {
      const e = entry(b.title, b.page + 1, () => player.goToPage(b.page));
      e.style.borderLeft = `4px solid ${colorFromNumber((b.color >>> 0) & 0xffffff)}`;
      const li = h('li', {}, e);
      if (b.own) {
        const rm = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_REMOVE_BOOKMARK') });
        rm.addEventListener('click', () => {
          player.book.bookmarks.splice(i, 1);
          player.saveBookmarks();
          render();
        });
        li.appendChild(rm);
      }
      list.appendChild(li);
    });
    body.appendChild(list);
  };
  render();
}

function snippet(text, word) {
  const i = text.toLowerCase().indexOf(word.toLowerCase());
  const start = Math.max(0, i - 30);
  const end = Math.min(text.length, i + word.length + 30);
  return h(
    'span',
    { class: 'll-hit' },
    (start > 0 ? '…' : '') + text.slice(start, i),
    h('mark', { text: text.slice(i, i + word.length) }),
    text.slice(i + word.length, end) + (end < text.length ? '…' : ''),
  );
}

async function search(player, initial = '') {
  const body = side(player, 'search', 'LNG_SEARCH', h('div', { class: 'll-side-body' }));
  if (!body) return;
  const input = h('input', {
    type: 'search',
    class: 'll-search-input',
    'aria-label': player.t('LNG_SEARCH'),
    value: initial,
  });
  const form = h(
    'form',
    { class: 'll-search-form' },
    input,
    h('button', { type: 'submit', class: 'll-textbtn', text: player.t('LNG_SEARCH_BUTTON') }),
  );
  const results = h('ul', { class: 'll-list ll-search-results' });
  // Previous and next match: from page to page of the matches, the matches on
  // the shown pages marked over their text.
  const step = (dir, key, ic) => {
    const b = h(
      'button',
      { type: 'button', class: 'll-btn ll-search-step', title: player.t(key), 'aria-label': player.t(key) },
      icon(ICONS[ic]),
    );
    b.addEventListener('click', () => move(dir));
    return b;
  };
  const steps = h(
    'div',
    { class: 'll-search-steps' },
    step(-1, 'LNG_SEARCH_PREV', 'previous'),
    step(1, 'LNG_SEARCH_NEXT', 'next'),
  );
  body.append(form, steps, results);
  input.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') e.stopPropagation();
  });
  let hits = [];
  let at = -1;
  let done = '';
  const move = (dir) => {
    if (hits.length === 0) return;
    const here = player.currentPage();
    if (at < 0) at = 0;
    else if (dir > 0) {
      const after = hits.findIndex((p) => p > Math.max(here, hits[at]));
      at = after >= 0 ? after : 0;
    } else {
      const before = hits.findLastIndex((p) => p < Math.min(here, hits[at]));
      at = before >= 0 ? before : hits.length - 1;
    }
    player.goToPage(hits[at]);
  };
  const run = async () => {
    const word = input.value.trim();
    if (word && word === done && hits.length) {
      move(1);
      return;
    }
    done = word;
    clear(results);
    hits = [];
    at = -1;
    if (player.text) player.text.setQuery(word);
    if (!word) return;
    const texts = await player.loadSearchTexts();
    const wanted = word.replace(/\s+/g, ' ').toLowerCase();
    texts.forEach((t, i) => {
      if (t && t.replace(/\s+/g, ' ').toLowerCase().includes(wanted)) hits.push(i);
    });
    if (hits.length === 0)
      results.appendChild(h('li', { class: 'll-noresult', text: player.t('LNG_SEARCH_NO_RESULT') }));
    for (const i of hits) {
      const e = entry('', i + 1, () => {
        at = hits.indexOf(i);
        player.goToPage(i);
      });
      e.querySelector('.ll-entry-title').appendChild(snippet(texts[i], word));
      results.appendChild(h('li', {}, e));
    }
    move(1);
  };
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    run();
  });
  setTimeout(() => input.focus(), 0);
  if (initial) run();
}

async function print(player) {
  const run = async (pages) => {
    closeDialogs(player);
    const area = h('div', { class: 'll-print-area' });
    // Each page with its elements.
    for (const p of pages) area.appendChild(await player.printPage(p));
    document.body.appendChild(area);
    document.body.classList.add('ll-printing');
    const done = () => {
      document.body.classList.remove('ll-printing');
      area.remove();
      window.removeEventListener('afterprint', done);
    };
    window.addEventListener('afterprint', done);
    window.print();
    setTimeout(done, 1000);
  };
  const cur = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_PRINT_CURRENT') });
  cur.addEventListener('click', () => run(player.visiblePages()));
  const all = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_PRINT_ALL') });
  all.addEventListener('click', () => run(player.book.pages.map((p) => p.index)));
  dialog(player, 'print', player.t('LNG_PRINT'), h('div', { style: { display: 'flex', gap: '8px' } }, cur, all));
}

function share(player) {
  const url = location.href.replace(/#.*$/, '') + '#page=' + (player.currentPage() + 1);
  const field = h('input', {
    type: 'text',
    readonly: true,
    value: url,
    class: 'll-share-url',
    style: { width: '100%' },
  });
  const copy = h('button', { type: 'button', class: 'll-textbtn', text: player.t('LNG_SHARE_COPY') });
  copy.addEventListener('click', async () => {
    field.select();
    try {
      await navigator.clipboard.writeText(url);
    } catch {
      document.execCommand && document.execCommand('copy');
    }
  });
  const mail = h('a', {
    class: 'll-textbtn',
    href: 'mailto:?subject=' + encodeURIComponent(player.settings.title || '') + '&body=' + encodeURIComponent(url),
    text: player.t('LNG_SHARE_MAIL'),
  });
  dialog(
    player,
    'share',
    player.t('LNG_SHARE'),
    field,
    h('div', { style: { display: 'flex', gap: '8px', marginTop: '8px' } }, copy, mail),
  );
}

function draw(player) {
  const old = player.magazine.querySelector('.ll-draw');
  if (old) {
    old.remove();
    return;
  }
  const canvas = h('canvas', { class: 'll-draw' });
  const wrap = player.magazine;
  canvas.width = wrap.clientWidth;
  canvas.height = wrap.clientHeight;
  const ctx = canvas.getContext('2d');
  ctx.strokeStyle = '#d22';
  ctx.lineWidth = 3;
  ctx.lineCap = 'round';
  let down = false;
  canvas.addEventListener('pointerdown', (e) => {
    down = true;
    ctx.beginPath();
    ctx.moveTo(e.offsetX, e.offsetY);
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (down) {
      ctx.lineTo(e.offsetX, e.offsetY);
      ctx.stroke();
    }
  });
  canvas.addEventListener('pointerup', () => {
    down = false;
  });
  canvas.addEventListener('dblclick', () => canvas.remove());
  wrap.appendChild(canvas);
}

async function about(player) {
  const a = await player.loadAbout();
  const box = dialog(
    player,
    'about',
    a.title || player.t('LNG_ABOUT'),
    h('div', { class: 'll-about-text', style: { whiteSpace: 'pre-wrap' }, text: a.content }),
  );
  box.style.width = `${Math.min(window.innerWidth * 0.9, a.width)}px`;
  box.style.minHeight = `${Math.min(window.innerHeight * 0.8, a.height) - 60}px`;
}

async function bookcase(player) {
  const items = await player.loadBookcase();
  const list = h('div', { class: 'll-bookcase', style: { display: 'flex', flexWrap: 'wrap', gap: '12px' } });
  for (const it of items) {
    const url = safeUrl(it.url);
    const a = h(
      'a',
      {
        class: 'll-bookcase-item',
        href: url ? player.loader.url(url) : undefined,
        target: it.target || '_blank',
        rel: 'noopener',
        style: { width: '110px', textAlign: 'center', color: 'inherit' },
      },
      it.thumbnail
        ? h('img', {
            src: player.loader.url(it.thumbnail),
            alt: '',
            style: { width: '100px', height: '130px', objectFit: 'contain', display: 'block', margin: 'auto' },
          })
        : null,
      h('span', { text: it.title }),
    );
    list.appendChild(a);
  }
  dialog(player, 'bookcase', player.t('LNG_BOOKCASE'), list);
}

async function lang(player) {
  const list = h('div', { class: 'll-langs', style: { display: 'flex', flexDirection: 'column', gap: '4px' } });
  for (const code of player.langs.codes) {
    const name = await player.langs.displayName(code);
    const img = h('img', { src: player.langs.flagUrl(code), alt: '' });
    img.addEventListener(
      'error',
      () => {
        img.src = player.loader.url(player.langs.flagPath + 'none.png');
      },
      { once: true },
    );
    const b = h(
      'button',
      { type: 'button', class: 'll-entry', 'data-lang': code },
      h('span', { style: { display: 'flex', alignItems: 'center', gap: '8px' } }, img, h('span', { text: name })),
    );
    if (code === player.langs.current) b.style.fontWeight = 'bold';
    b.addEventListener('click', async () => {
      closeDialogs(player);
      await player.setLanguage(code);
    });
    list.appendChild(b);
  }
  dialog(player, 'lang', player.t('LNG_LANGUAGE'), list);
}

const PANELS = { toc, thumbnails, bookmarks, search, print, share, draw, about, bookcase, lang };

globalThis.LeaflinePlugins = {
  open(player, name, ...args) {
    const fn = PANELS[name];
    return fn ? fn(player, ...args) : null;
  },
  closeAll(player) {
    closeDialogs(player);
    if (player.sideOpen) closeSide(player);
  },
};
