// @ts-check
// Page elements as the book describes them (book.xml's page children, the HTML5
// edition's data/elements.xml): every kind of the document model read into one
// plain object per element. Nothing here draws; a value that does not read keeps
// its default, so a damaged element still gives an object.
import { attr, boolAttr, numAttr, elements, element, text } from '../core/xml.js';

/**
 * @typedef {object} ElementAction
 * @property {number} id actionid: 0 none, 1 page, 2 link, 3 e-mail, 4 pop-up, 5 built-in
 *   function, 6 page-script function, 7 video, 8 music, 9 SWF, 10 gallery
 * @property {number} page
 * @property {string} url
 * @property {string} target
 * @property {string} email
 * @property {string} wintitle
 * @property {string} wincontents
 * @property {number} widthpop
 * @property {number} heightpop
 * @property {string} fscommand
 * @property {string} jsfunction
 * @property {string} src
 * @property {string} gui
 * @property {string} galxml
 */

/**
 * @typedef {object} HoverEffect
 * @property {number} id 0 none, 1 border, 2 zoom, 3 shake, 4 glow, 5 brighten, 6 shadow
 * @property {string} param1
 * @property {string} param2
 */

/**
 * @typedef {object} TextEffect
 * @property {string} funname
 * @property {number} delay seconds
 * @property {number} loop repeats; -1 without end
 * @property {boolean} rollback
 * @property {number} loopdelay seconds
 * @property {number} speed seconds
 * @property {number} stagger seconds between letters
 */

/**
 * @typedef {object} PageElement
 * @property {string} kind txt, dytxt, butxt, image, swf, youtube, flickr, gif, gal, vid, vim,
 *   snds, area, or unknown
 * @property {string} tag the element name as written
 * @property {number} index position among the page's elements (paint order)
 * @property {number} left
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {number} alpha
 * @property {number} rotation
 * @property {number} scaleX
 * @property {number} scaleY
 * @property {boolean} kar keeps the aspect ratio
 * @property {string} caption
 * @property {string} src the element's file: picture, SWF, clip, style, playlist
 * @property {string} mask
 * @property {string} content
 * @property {string} content2
 * @property {number} color 0xRRGGBB
 * @property {number} size
 * @property {string} font
 * @property {string} align
 * @property {boolean} bold
 * @property {boolean} italic
 * @property {boolean} underline
 * @property {boolean} selectable
 * @property {boolean} html
 * @property {number} leading
 * @property {number} letterspacing
 * @property {string} bubblecolor
 * @property {string} xml gallery document
 * @property {boolean} autoplay
 * @property {boolean} loop
 * @property {string} preview poster picture
 * @property {string} gui a video's player skin
 * @property {number} bordercolor
 * @property {number} borderside
 * @property {number} borderalpha
 * @property {ElementAction | null} action
 * @property {HoverEffect | null} hover
 * @property {TextEffect | null} enter
 * @property {TextEffect | null} leave
 */

const IMAGE_KINDS = ['image', 'swf', 'youtube', 'flickr', 'gif'];
const KNOWN = new Set(['txt', 'dytxt', 'butxt', 'img', 'gif', 'gal', 'vid', 'vim', 'snds', 'area']);
const CHILDREN = new Set(['action', 'effmenter', 'effenter', 'effleave', 'src', 'wincontents']);

/** A number of any written form: decimal, 0x hex, or a colour above 24 bits. */
function colorAttr(el, name, fallback) {
  const v = attr(el, name, '').trim();
  if (!v) return fallback;
  const n = /^0x[0-9a-f]+$/i.test(v)
    ? parseInt(v, 16)
    : /^#[0-9a-f]{6}$/i.test(v)
      ? parseInt(v.slice(1), 16)
      : Number(v);
  return Number.isFinite(n) ? Number(BigInt.asUintN(24, BigInt(Math.trunc(n)))) : fallback;
}

function readAction(el) {
  if (!el) return null;
  const a = {
    id: numAttr(el, 'actionid', 0),
    page: numAttr(el, 'page', 0),
    url: attr(el, 'url').trim(),
    target: attr(el, 'target').trim(),
    email: attr(el, 'email').trim(),
    wintitle: attr(el, 'wintitle'),
    wincontents: text(element(el, 'wincontents')),
    widthpop: numAttr(el, 'widthpop', 400),
    heightpop: numAttr(el, 'heightpop', 300),
    fscommand: attr(el, 'fscommand').trim(),
    jsfunction: attr(el, 'jsfunction').trim(),
    src: attr(el, 'src').trim(),
    gui: attr(el, 'gui').trim(),
    galxml: attr(el, 'galxml').trim(),
  };
  return a.id > 0 && a.id <= 10 ? a : null;
}

function readHover(el) {
  if (!el) return null;
  const id = numAttr(el, 'id', 0);
  return id > 0 && id <= 6 ? { id, param1: attr(el, 'Param1'), param2: attr(el, 'Param2') } : null;
}

function readTextEffect(el) {
  if (!el) return null;
  const funname = attr(el, 'funname').trim() || attr(el, 'value').trim();
  if (!funname || /^none$/i.test(funname)) return null;
  const num = (name, fallback) => Math.max(-1, numAttr(el, name, fallback));
  return {
    funname,
    delay: Math.max(0, num('delay', 0)),
    loop: Math.round(num('loop', 0)),
    rollback: boolAttr(el, 'rollback', false),
    loopdelay: Math.max(0, num('loopdelay', 0)),
    speed: Math.max(0, num('speed', 0)),
    stagger: Math.max(0, num('stagger', 0)),
  };
}

/** The kind of a picture element by its filetype (and yt flag). */
function imageKind(el) {
  if (boolAttr(el, 'yt', false)) return 'youtube';
  const filetype = numAttr(el, 'filetype', 0);
  const kind = IMAGE_KINDS[filetype];
  if (kind) return kind;
  return 'unknown';
}

/**
 * One element of a page.
 * @param {Element} el
 * @param {number} index
 * @returns {PageElement}
 */
export function readElement(el, index = 0) {
  const tag = el.localName.toLowerCase();
  let kind = KNOWN.has(tag) ? tag : 'unknown';
  if (tag === 'img') kind = imageKind(el);
  const first = element(el, 'src');
  const fileOf = () => (first ? text(first).trim() : '') || attr(el, 'src').trim();
  const num = (name, fallback) => numAttr(el, name, fallback);
  return {
    kind,
    tag,
    index,
    left: num('left', 0),
    top: num('top', 0),
    width: Math.max(0, num('width', 0)),
    height: Math.max(0, num('height', 0)),
    alpha: Math.max(0, Math.min(1, num('alpha', 1))),
    rotation: num('rotation', 0),
    scaleX: num('scaleX', 1) || 1,
    scaleY: num('scaleY', 1) || 1,
    kar: boolAttr(el, 'kar', false),
    caption: attr(el, 'caption'),
    src: tag === 'img' || tag === 'gif' ? fileOf() : attr(el, 'src').trim(),
    mask: attr(el, 'mask').trim(),
    content: attr(el, 'content'),
    content2: attr(el, 'content2'),
    color: colorAttr(el, 'color', 0),
    size: Math.max(1, Math.min(500, num('size', 12))),
    font: attr(el, 'font', 'tahoma'),
    align: attr(el, 'align', 'left').toLowerCase(),
    bold: boolAttr(el, 'bold', false),
    italic: boolAttr(el, 'italic', false),
    underline: boolAttr(el, 'underline', false),
    selectable: boolAttr(el, 'selectable', false),
    html: boolAttr(el, 'usehtmltext', false),
    leading: num('leading', 0),
    letterspacing: num('letterspacing', 0),
    bubblecolor: attr(el, 'bubblecolor').trim(),
    xml: attr(el, 'xml').trim(),
    autoplay: boolAttr(el, 'autoplay', true),
    loop: boolAttr(el, 'loop', true),
    preview: attr(el, 'preview').trim(),
    gui: attr(el, 'gui').trim(),
    bordercolor: colorAttr(el, 'bordercolor', 0),
    borderside: Math.max(0, num('borderside', 0)),
    borderalpha: Math.max(0, Math.min(1, num('borderalpha', 1))),
    action: readAction(element(el, 'action')),
    hover: readHover(element(el, 'effmenter')),
    enter: readTextEffect(element(el, 'effenter')),
    leave: readTextEffect(element(el, 'effleave')),
  };
}

/**
 * The elements of a page element (its children in paint order, action and effect
 * children left aside).
 * @param {Element | null} pageEl
 */
export function readElements(pageEl) {
  return elements(pageEl)
    .filter((c) => !CHILDREN.has(c.localName.toLowerCase()))
    .map((c, i) => readElement(c, i));
}

/** A YouTube clip's id from the stored address (embed, watch or short form) or a bare id. */
export function youtubeId(src) {
  const s = String(src || '').trim();
  const m =
    /[?&]v=([A-Za-z0-9_-]{6,20})/.exec(s) ||
    /\/(?:v|embed|shorts)\/([A-Za-z0-9_-]{6,20})/.exec(s) ||
    /youtu\.be\/([A-Za-z0-9_-]{6,20})/.exec(s) ||
    /^([A-Za-z0-9_-]{6,20})$/.exec(s);
  return m ? m[1] : '';
}

/** A Vimeo clip's numeric id from the stored id or an address. */
export function vimeoId(src) {
  const m = /(?:^|\/)(\d{1,15})\/?$/.exec(String(src || '').trim());
  return m ? m[1] : '';
}

/**
 * A gallery document's photos (file names, titles).
 * @param {Document | null} doc
 */
export function readGallery(doc) {
  if (!doc) return [];
  return elements(doc.documentElement, 'photo')
    .map((p) => ({ filename: attr(p, 'filename').trim(), title: attr(p, 'title') }))
    .filter((p) => p.filename);
}

/**
 * A playlist's tracks.
 * @param {Document | null} doc
 */
export function readPlaylist(doc) {
  if (!doc) return [];
  return elements(doc.documentElement, 'music')
    .map((m) => ({ src: attr(m, 'src').trim(), name: attr(m, 'name') }))
    .filter((m) => m.src);
}
