// @ts-check
// Live design settings sent by the desktop program ("as_bookprop", name and
// value), applied to the running player without reloading the book.
import { parseButtonConfig } from './book.js';
import { attr, boolAttr, numAttr } from '../core/xml.js';

const SEP = '###';

function argText(a) {
  return a ? (a.type === 'boolean' ? String(a.value) : a.text) : '';
}
function argBool(a) {
  if (!a) return false;
  if (a.type === 'boolean') return a.value;
  return String(a.text).trim().toLowerCase() === 'true';
}
function argNum(a, fallback = 0) {
  const n = Number(String(argText(a)).trim());
  return Number.isFinite(n) ? n : fallback;
}

function rebuild(player) {
  const leaf = player.view ? player.view.currentLeaf() : 0;
  player.buildBook(leaf);
}

const FILL_TYPES = { tile: 'tile', stretch: 'stretch', center: 'center' };

export function applyBookProp(player, name, args) {
  const s = player.settings;
  const v = args[0];
  const L = player.layout;
  switch (String(name)) {
    case 'booktitle':
      s.title = argText(v);
      player.applyTitle();
      break;
    case 'title': {
      const el = player.parseXmlText(argText(v));
      if (el) {
        L.navTitle = {
          font: attr(el, 'font', 'Verdana'),
          size: numAttr(el, 'size', 12),
          bold: boolAttr(el, 'bold', false),
          italic: boolAttr(el, 'italic', false),
          underline: boolAttr(el, 'underline', false),
          color: numAttr(el, 'color', 0),
          url: attr(el, 'url'),
        };
        player.applyTitle();
      }
      break;
    }
    case 'refreshbuttonxml':
      player.buttonCfg = parseButtonConfig(argText(v));
      player.buildToolbar();
      break;
    case 'background':
      L.magazineBg = { ...(L.magazineBg || {}), background: argText(v) };
      player.applyBackground();
      break;
    case 'backgroundfilltype': {
      const t = FILL_TYPES[argText(v).trim().toLowerCase()] || 'stretch';
      L.magazineBg = {
        ...(L.magazineBg || {}),
        repeat: t === 'tile',
        anchors: t === 'center' ? '(pw-w)/2,(ph-h)/2' : '0,0,pw,ph',
      };
      player.applyBackground();
      player.place();
      break;
    }
    case 'backgroundalpha':
      L.magazineBg = { ...(L.magazineBg || {}), alpha: Math.max(0, Math.min(1, argNum(v, 1))) };
      player.applyBackground();
      break;
    case 'hardcover':
      player.hardCover = argBool(v);
      rebuild(player);
      break;
    case 'hardpage':
      player.hardPage = argBool(v);
      rebuild(player);
      break;
    case 'minimode': {
      const [on, w, hgt] = argText(v).split(SEP);
      s.miniwidth = Number(w) || s.miniwidth;
      s.miniheight = Number(hgt) || s.miniheight;
      s.minimode = String(on).trim().toLowerCase() === 'true';
      player.miniActive = s.minimode;
      player.miniForced = null;
      player.resize();
      break;
    }
    case 'password': {
      const text = argText(v);
      const i = text.lastIndexOf(SEP);
      s.password = i >= 0 ? text.slice(0, i) : text;
      s.pwstart = i >= 0 ? Number(text.slice(i + SEP.length)) || 0 : 0;
      player.unlocked = !s.password;
      break;
    }
    case 'startpage':
      s.startpage = argNum(v, 1);
      player.goToPage(Math.max(0, s.startpage - 1), false);
      break;
    case 'centercovers':
      s.centercovers = argBool(v);
      player.view && player.view.decorate();
      break;
    case 'cornerhint':
      s.cornerhint = argBool(v);
      if (s.cornerhint) player.cornerHint();
      break;
    case 'dragarea':
      s.dragarea = argText(v);
      break;
    case 'spinecurvature':
      s.spinecurvature = argNum(v, s.spinecurvature);
      player.view && player.view.decorate();
      break;
    case 'spinecolor':
      s.spinecolor = argNum(v, s.spinecolor);
      player.view && player.view.decorate();
      break;
    case 'pagethickness':
      s.pagethickness = argNum(v, s.pagethickness);
      player.view && player.view.decorate();
      break;
    case 'dragspeed':
      s.dragspeed = argNum(v, s.dragspeed);
      rebuild(player);
      break;
    case 'foldfx':
      s.foldfx = argNum(v, s.foldfx);
      s.shadows = Math.max(0.05, s.foldfx / 2);
      rebuild(player);
      break;
    case 'bgsound':
      player.setupMusic(argText(v));
      break;
    case 'pagesounds':
      s.pagesounds = argBool(v);
      break;
    case 'zoomsnap':
      s.zoomsnap = argText(v);
      break;
    case 'slidedelay':
      s.slidedelay = argNum(v, s.slidedelay);
      if (player.slideshow) player.play(true);
      break;
    case 'sliderepeat':
      s.sliderepeat = argBool(v);
      break;
    case 'slidestart':
      s.slidestart = argBool(v);
      player.play(s.slidestart);
      break;
    case 'reflection':
      s.reflection = argBool(v);
      s.reflectionfade = s.reflection;
      player.view && player.view.decorate();
      break;
    case 'reflectionalpha':
      s.reflectionalpha = argNum(v, s.reflectionalpha);
      player.view && player.view.decorate();
      break;
    case 'reflectionoffset':
      s.reflectionoffset = argNum(v, s.reflectionoffset);
      player.view && player.view.decorate();
      break;
    case 'refreshLang':
      player.langs.cache.clear();
      return player.setLanguage(player.langs.current);
    case 'refreshFlag':
      s.lang = argText(v);
      player.langs.setCodes(s.lang);
      player.buildToolbar();
      if (!player.langs.codes.includes(player.langs.current)) return player.setLanguage(player.langs.codes[0]);
      break;
    case 'addBookmark': {
      const [page, title, color] = argText(v).split(SEP);
      player.book.bookmarks.push({ page: Number(page) || 0, title: title || '', color: Number(color) || 0 });
      player.notify('bookmarks');
      break;
    }
    case 'insertBookmark': {
      const [page, title, color, after] = argText(v).split(SEP);
      const i = Math.max(0, Math.min(player.book.bookmarks.length, (Number(after) || 0) + 1));
      player.book.bookmarks.splice(i, 0, { page: Number(page) || 0, title: title || '', color: Number(color) || 0 });
      player.notify('bookmarks');
      break;
    }
    case 'removeBookmark': {
      const i = argNum(v, -1);
      if (i >= 0 && i < player.book.bookmarks.length) player.book.bookmarks.splice(i, 1);
      player.notify('bookmarks');
      break;
    }
    case 'updateBookmark': {
      const [page, title, color, index] = argText(v).split(SEP);
      const b = player.book.bookmarks[Number(index)];
      if (b)
        Object.assign(b, { page: Math.max(0, (Number(page) || 1) - 1), title: title || '', color: Number(color) || 0 });
      player.notify('bookmarks');
      break;
    }
    case 'refreshTOC':
      return player.loadContents();
    case 'refreshpagebg': {
      const n = argNum(v, NaN);
      if (Number.isFinite(n)) {
        s.bgcolor = n;
        for (const p of player.book.pages) p.bgcolor = n;
        if (player.view) for (const leaf of player.leaves) player.view.styleLeaf(leaf);
      }
      break;
    }
    case 'bookcase':
      player.notify('bookcase');
      break;
    case 'logo':
      player.applyBrand(player.parseBrandXml(argText(v)));
      break;
    case 'edgeperspective':
      s.edgeperspective = argNum(v, s.edgeperspective);
      player.view && player.view.decorate();
      break;
    case 'edgecolor':
      s.edgecolor = argNum(v, s.edgecolor);
      player.view && player.view.decorate();
      break;
    case 'about':
      player.notify('about');
      break;
    case 'download':
      s.download = argText(v);
      player.buildToolbar();
      break;
    case 'bggradient':
      s.bggradient = argBool(v);
      player.view && player.view.decorate();
      break;
    case 'gotopage':
      player.goToPage(argNum(v, 0), false);
      break;
    default:
      return undefined;
  }
  return undefined;
}

// What the player shows now, for checks from the desktop program's tests.
export function readBookProp(player, name) {
  const s = player.settings;
  switch (String(name)) {
    case 'booktitle':
      return player.titleEl.textContent;
    case 'title':
      return JSON.stringify({
        font: player.titleEl.style.fontFamily,
        size: player.titleEl.style.fontSize,
        color: player.titleEl.style.color,
      });
    case 'hardcover':
      return String(!!player.hardCover);
    case 'hardpage':
      return String(!!player.hardPage);
    case 'background':
      return player.bgLayer.style.backgroundImage !== 'none' && player.bgLayer.style.backgroundImage
        ? player.bgLayer.style.backgroundImage
        : player.bgLayer.style.backgroundColor;
    case 'buttons':
      return [...player.buttons.keys()].join(',');
    case 'page':
      return String(player.currentPage());
    case 'pages':
      return player.visiblePages().join(',');
    case 'lang':
      return player.langs.current;
    case 'minimode':
      return String(player.isMini());
    case 'logo':
      return player.brandEl.hidden ? '' : (player.brandEl.querySelector('img') || {}).src || '';
    case 'bookmarks':
      return JSON.stringify(player.book.bookmarks);
    case 'contents':
      return JSON.stringify(player.contents || []);
    case 'chapters':
      return player.book.chapters.map((c) => c.count).join(',');
    case 'landscapepages':
      return player.book.pages
        .map((p, i) => (p.landscape ? i : -1))
        .filter((i) => i >= 0)
        .join(',');
    case 'pagepictures':
      return player.book.pages
        .map((p) => {
          const first = p.picture && p.picture.sources[0];
          return first ? first.path.replace(/^.*[\\/]/, '') : '';
        })
        .join(',');
    default:
      return s[name] === undefined ? '' : String(s[name]);
  }
}
