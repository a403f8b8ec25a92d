// @ts-check
// The value forms of the book's description files: anchor expressions over
// pw, ph, w, h and the background forms image(...), color(...), gradient(...).
// Expressions are evaluated by a small parser, never by the script engine.

function tokenize(src) {
  const tokens = [];
  let i = 0;
  while (i < src.length) {
    const ch = src[i];
    if (/\s/.test(ch)) {
      i++;
      continue;
    }
    if ('+-*/()'.includes(ch)) {
      tokens.push(ch);
      i++;
      continue;
    }
    const num = /^(?:\d+\.?\d*|\.\d+)/.exec(src.slice(i));
    if (num) {
      tokens.push(Number(num[0]));
      i += num[0].length;
      continue;
    }
    const name = /^[A-Za-z_]\w*/.exec(src.slice(i));
    if (name) {
      tokens.push({ name: name[0].toLowerCase() });
      i += name[0].length;
      continue;
    }
    throw new Error('bad character in expression');
  }
  return tokens;
}

export function evalExpr(src, vars) {
  const tokens = tokenize(String(src));
  let pos = 0;
  const peek = () => tokens[pos];
  const next = () => tokens[pos++];
  function primary() {
    const t = next();
    if (t === undefined) throw new Error('unexpected end');
    if (typeof t === 'number') return t;
    if (t === '(') {
      const v = sum();
      if (next() !== ')') throw new Error('missing )');
      return v;
    }
    if (t === '-') return -primary();
    if (t === '+') return primary();
    if (typeof t === 'object') {
      if (!(t.name in vars)) throw new Error('unknown name ' + t.name);
      return vars[t.name];
    }
    throw new Error('unexpected token');
  }
  function product() {
    let v = primary();
    while (peek() === '*' || peek() === '/') {
      const op = next();
      const r = primary();
      v = op === '*' ? v * r : r === 0 ? 0 : v / r;
    }
    return v;
  }
  function sum() {
    let v = product();
    while (peek() === '+' || peek() === '-') {
      const op = next();
      const r = product();
      v = op === '+' ? v + r : v - r;
    }
    return v;
  }
  const v = sum();
  if (pos !== tokens.length) throw new Error('trailing tokens');
  return v;
}

// Splits at commas that are not inside parentheses.
export function splitTop(text) {
  const parts = [];
  let depth = 0;
  let cur = '';
  for (const ch of String(text)) {
    if (ch === '(') depth++;
    if (ch === ')') depth--;
    if (ch === ',' && depth === 0) {
      parts.push(cur.trim());
      cur = '';
      continue;
    }
    cur += ch;
  }
  parts.push(cur.trim());
  return parts;
}

// "l,t[,r,b]" over the parent's size (pw, ph) and the own size (w, h).
// Returns {x, y, width, height} or null when the text does not parse.
export function evalAnchors(text, pw, ph, w = 0, h = 0) {
  if (!text || !String(text).trim()) return null;
  const parts = splitTop(text);
  if (parts.length !== 2 && parts.length !== 4) return null;
  try {
    const vars = { pw, ph, w, h };
    const x = evalExpr(parts[0], vars);
    const y = evalExpr(parts[1], vars);
    let width = w;
    let height = h;
    if (parts.length === 4) {
      width = evalExpr(parts[2], vars) - x;
      height = evalExpr(parts[3], vars) - y;
    }
    if (![x, y, width, height].every(Number.isFinite)) return null;
    return { x, y, width: Math.max(0, width), height: Math.max(0, height) };
  } catch {
    return null;
  }
}

// A colour number of the files (decimal, 0x hex or #hex; alpha in the high
// byte when present) as a CSS colour.
export function parseColor(text, fallback = null) {
  if (text === null || text === undefined) return fallback;
  const t = String(text).trim();
  let n;
  if (/^0x[0-9a-f]+$/i.test(t)) n = parseInt(t.slice(2), 16);
  else if (/^#[0-9a-f]{6}$/i.test(t)) n = parseInt(t.slice(1), 16);
  else if (/^-?\d+$/.test(t)) n = Number(t);
  else return fallback;
  if (!Number.isFinite(n)) return fallback;
  if (n < 0) n += 0x100000000;
  return colorFromNumber(n);
}

export function colorFromNumber(n, withAlpha = n > 0xffffff) {
  const r = Math.floor(n / 65536) % 256;
  const g = Math.floor(n / 256) % 256;
  const b = n % 256;
  if (withAlpha) {
    const a = Math.floor(n / 16777216) % 256;
    return `rgba(${r},${g},${b},${+(a / 255).toFixed(3)})`;
  }
  return `rgb(${r},${g},${b})`;
}

// Background forms: image(path) | color(n) | gradient(style,c1,c2[,...,alphas]).
export function parseBackground(text) {
  const t = String(text || '').trim();
  const m = /^(image|color|colour|gradient)\s*\(([\s\S]*)\)\s*$/i.exec(t);
  if (!m) return t ? { kind: 'unknown', text: t } : { kind: 'none' };
  const kind = m[1].toLowerCase();
  const body = m[2].trim();
  if (kind === 'image') return body ? { kind: 'image', path: body } : { kind: 'none' };
  if (kind === 'color' || kind === 'colour') {
    const c = parseColor(body);
    return c ? { kind: 'color', color: c } : { kind: 'none' };
  }
  const parts = splitTop(body);
  const style = (parts.shift() || 'linear-v').toLowerCase();
  const colors = [];
  const alphas = [];
  for (const p of parts) {
    if (/^0x|^#/i.test(p) || (/^-?\d+$/.test(p) && (colors.length < 2 || Number(p) > 1))) {
      const c = parseColor(p);
      if (c) colors.push(c);
    } else if (p !== '' && Number.isFinite(Number(p))) {
      alphas.push(Math.max(0, Math.min(1, Number(p))));
    }
  }
  if (colors.length === 0) return { kind: 'none' };
  if (colors.length === 1) colors.push(colors[0]);
  return { kind: 'gradient', style, colors, alphas };
}

function withAlpha(css, a) {
  if (a === undefined) return css;
  const m = /^rgba?\((\d+),(\d+),(\d+)/.exec(css);
  return m ? `rgba(${m[1]},${m[2]},${m[3]},${a})` : css;
}

// CSS background for a parsed background; resolveUrl turns a path into a URL.
export function cssBackground(bg, resolveUrl, { repeat = false, center = false } = {}) {
  switch (bg.kind) {
    case 'color':
      return { backgroundColor: bg.color, backgroundImage: 'none' };
    case 'gradient': {
      const cols = bg.colors.map((c, i) => withAlpha(c, bg.alphas[i]));
      const stops = cols.join(', ');
      let image;
      if (bg.style.startsWith('radial')) image = `radial-gradient(circle at center, ${stops})`;
      else if (bg.style === 'linear-h' || bg.style.startsWith('linear-hor'))
        image = `linear-gradient(to right, ${stops})`;
      else image = `linear-gradient(to bottom, ${stops})`;
      return { backgroundColor: 'transparent', backgroundImage: image };
    }
    case 'image': {
      const url = resolveUrl(bg.path);
      return {
        backgroundColor: 'transparent',
        backgroundImage: `url("${String(url).replace(/["\\]/g, '\\$&')}")`,
        backgroundRepeat: repeat ? 'repeat' : 'no-repeat',
        backgroundSize: repeat ? 'auto' : center ? 'auto' : '100% 100%',
        backgroundPosition: center ? 'center' : '0 0',
      };
    }
    default:
      return { backgroundColor: 'transparent', backgroundImage: 'none' };
  }
}
