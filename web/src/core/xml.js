// @ts-check
// Small helpers over the browser's XML parser. Names from the book's files are
// matched without regard to letter case, as the desktop program writes them.

export function parseXml(text) {
  if (typeof text !== 'string' || text.trim() === '') return null;
  // DOMParser never fetches external entities or DTDs.
  const doc = new DOMParser().parseFromString(stripBom(text), 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0) return null;
  return doc.documentElement ? doc : null;
}

function stripBom(text) {
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

export function root(doc) {
  return doc ? doc.documentElement : null;
}

// Per element: its attribute names by their lower-case form, for the lookups that miss the
// exact name (an element is asked for many attributes it does not have; scanning its
// attributes for each of them made reading a page of many elements slow). Read anew when the
// element's number of attributes changed.
const namesOf = new WeakMap();

function lowerNames(el) {
  let entry = namesOf.get(el);
  if (!entry || entry.count !== el.attributes.length) {
    const names = new Map();
    for (const n of el.getAttributeNames()) {
      const lower = n.toLowerCase();
      if (!names.has(lower)) names.set(lower, n);
    }
    entry = { count: el.attributes.length, names };
    namesOf.set(el, entry);
  }
  return entry.names;
}

export function attr(el, name, fallback = '') {
  if (!el || !el.attributes) return fallback;
  // Most files spell names as written: the exact lookup first.
  const exact = el.getAttribute(name);
  if (exact !== null) return exact;
  if (typeof el.getAttributeNames !== 'function') {
    const wanted = name.toLowerCase();
    for (const a of el.attributes) if (a.name.toLowerCase() === wanted) return a.value;
    return fallback;
  }
  const spelled = lowerNames(el).get(name.toLowerCase());
  const value = spelled === undefined ? null : el.getAttribute(spelled);
  return value === null ? fallback : value;
}

export function hasAttr(el, name) {
  return attr(el, name, null) !== null;
}

export function boolAttr(el, name, fallback) {
  return boolValue(attr(el, name, null), fallback);
}

export function numAttr(el, name, fallback) {
  return numValue(attr(el, name, null), fallback);
}

/** @param {string | null | undefined} v */
export function boolValue(v, fallback) {
  if (v === null || v === undefined) return fallback;
  const t = v.trim().toLowerCase();
  if (t === 'true') return true;
  if (t === 'false') return false;
  return fallback;
}

/** @param {string | null | undefined} v */
export function numValue(v, fallback) {
  if (v === null || v === undefined || v.trim() === '') return fallback;
  const n = Number(v.trim());
  return Number.isFinite(n) ? n : fallback;
}

// An element's attribute values by the lower-case form of their names, read in one pass (for
// elements of which many are read, each for several names it mostly does not have); a name
// spelled in lower case wins over other spellings of it, as in attr().
export function attributeValues(el) {
  /** @type {Map<string, string>} */
  const values = new Map();
  for (const name of el.getAttributeNames()) {
    const lower = name.toLowerCase();
    if (name === lower || !values.has(lower)) values.set(lower, el.getAttribute(name));
  }
  return values;
}

export function elements(el, name) {
  if (!el) return [];
  const out = [];
  const wanted = name ? name.toLowerCase() : null;
  for (let c = el.firstElementChild; c; c = c.nextElementSibling) {
    if (!wanted || c.localName.toLowerCase() === wanted) out.push(c);
  }
  return out;
}

export function element(el, name) {
  return elements(el, name)[0] || null;
}

// Element at a path of child names: path(layout, 'navigation', 'title').
export function path(el, ...names) {
  let cur = el;
  for (const n of names) {
    cur = element(cur, n);
    if (!cur) return null;
  }
  return cur;
}

export function text(el) {
  return el ? el.textContent : '';
}

// An XML text with the content of the elements named one of `names` cut out: `outline`, a
// document of its own in which those elements are empty and which reads quickly whatever their
// content, and `parts`, each cut element's whole text, in the order of the elements of those
// names in the outline (null for an element whose content stays: an empty one, or one holding
// another element of those names). Null when the text declares a document type (whose entities
// the parts would miss). The outline and each part are checked when they are read.
export function outlineXml(xmlText, names) {
  if (/<!DOCTYPE/i.test(xmlText)) return null;
  const name = `(?:${names.join('|')})\\b`;
  const special = '<!\\[CDATA\\[[\\s\\S]*?\\]\\]>|<!--[\\s\\S]*?-->|<\\?[\\s\\S]*?\\?>';
  // What such an element may hold to be cut: text, CDATA, comments, instructions, and tags of
  // other elements (in a well-formed text, every "<" outside CDATA and comments opens a tag).
  const content = `(?:[^<]|<(?![!?/]|${name})|</(?!${name})|${special})*`;
  const tokens = new RegExp(
    `${special}|<(${name})((?:[^>"']|"[^"]*"|'[^']*')*?)(/?)>(?:(${content})</\\1\\s*>)?`,
    'gi',
  );
  /** @type {(string | null)[]} */
  const parts = [];
  try {
    const outline = xmlText.replace(tokens, (whole, tag, attributes, empty, inner) => {
      if (!tag) return whole;
      if (empty || inner === undefined) {
        parts.push(null);
        return whole;
      }
      parts.push(whole);
      return `<${tag}${attributes}/>`;
    });
    return { outline, parts };
  } catch {
    return null; // content beyond what the expression engine takes in one piece
  }
}

// The root element's start tag of an XML text that may still be arriving, as an element of its
// own (`<book a="1"></book>`): the root's attributes read before the rest is there. Null until
// the tag has arrived whole, and when a document type comes first (its entities may be used).
export function xmlRootStart(xmlText) {
  const tags = /<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!|<([A-Za-z_][\w.:-]*)(?:[^>"']|"[^"]*"|'[^']*')*?(\/?)>/g;
  for (const m of xmlText.matchAll(tags)) {
    if (m[0] === '<!') return null;
    if (m[1]) return m[2] ? m[0] : `${m[0]}</${m[1]}>`;
  }
  return null;
}

// The start of an XML text up to the end of its `count`-th element named one of `names`
// (lower case), with the elements still open there closed: a document of its own that reads
// the first elements without the rest. Null when the text has no more than `count` such
// elements (reading it whole is as quick) or its start does not read.
export function xmlHead(xmlText, names, count) {
  if (!(count >= 1)) return null;
  const alt = names.join('|');
  const ends = new RegExp(`</(?:${alt})\\s*>|<(?:${alt})\\b(?:[^>"']|"[^"]*"|'[^']*')*/>`, 'gi');
  let end = -1;
  for (let n = 0; n < count + 1; n++) {
    const m = ends.exec(xmlText);
    if (!m) return null;
    if (n < count) end = m.index + m[0].length;
  }
  const head = xmlText.slice(0, end);
  // The elements still open where the head stops, closed in turn.
  const open = [];
  const tags =
    /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<[?!][^>]*>|<(\/?)([A-Za-z_][\w.:-]*)((?:[^>"']|"[^"]*"|'[^']*')*?)(\/?)>/g;
  for (const m of head.matchAll(tags)) {
    if (!m[2] || m[4]) continue;
    if (m[1]) {
      if (open[open.length - 1] !== m[2]) return null;
      open.pop();
    } else open.push(m[2]);
  }
  if (open.length === 0) return null;
  return (
    head +
    open
      .reverse()
      .map((name) => `</${name}>`)
      .join('')
  );
}
