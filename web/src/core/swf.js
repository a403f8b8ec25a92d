// @ts-check
// Reads the SWF files of this product: the movie files (frame size and the role
// in their Metadata tag) and page or element files (bitmaps and shapes placed
// with matrices). The first frame is drawn into a 2D canvas; a frame that is one
// bitmap filling the whole stage is handed out as that bitmap unchanged.

export class BitReader {
  constructor(bytes, pos = 0) {
    this.b = bytes;
    this.pos = pos;
    this.bit = 0;
  }
  align() {
    if (this.bit) {
      this.bit = 0;
      this.pos++;
    }
  }
  ub(n) {
    let v = 0;
    for (let i = 0; i < n; i++) {
      if (this.pos >= this.b.length) throw new Error('SWF data ends early');
      const bitv = (this.b[this.pos] >> (7 - this.bit)) & 1;
      v = v * 2 + bitv;
      if (++this.bit === 8) {
        this.bit = 0;
        this.pos++;
      }
    }
    return v;
  }
  sb(n) {
    if (n === 0) return 0;
    const v = this.ub(n);
    return v >= 2 ** (n - 1) ? v - 2 ** n : v;
  }
  fb(n) {
    return this.sb(n) / 65536;
  }
  u8() {
    this.align();
    if (this.pos >= this.b.length) throw new Error('SWF data ends early');
    return this.b[this.pos++];
  }
  u16() {
    const a = this.u8();
    return a | (this.u8() << 8);
  }
  u32() {
    return (this.u16() + this.u16() * 65536) >>> 0;
  }
  s16() {
    const v = this.u16();
    return v >= 0x8000 ? v - 0x10000 : v;
  }
  bytes(n) {
    this.align();
    const out = this.b.subarray(this.pos, this.pos + n);
    this.pos += n;
    return out;
  }
  str() {
    this.align();
    let end = this.pos;
    while (end < this.b.length && this.b[end] !== 0) end++;
    const s = new TextDecoder().decode(this.b.subarray(this.pos, end));
    this.pos = end + 1;
    return s;
  }
  rect() {
    this.align();
    const n = this.ub(5);
    const r = { xmin: this.sb(n), xmax: this.sb(n), ymin: this.sb(n), ymax: this.sb(n) };
    this.align();
    return r;
  }
  matrix() {
    this.align();
    const m = { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 };
    if (this.ub(1)) {
      const n = this.ub(5);
      m.a = this.fb(n);
      m.d = this.fb(n);
    }
    if (this.ub(1)) {
      const n = this.ub(5);
      m.b = this.fb(n);
      m.c = this.fb(n);
    }
    const n = this.ub(5);
    m.tx = this.sb(n);
    m.ty = this.sb(n);
    this.align();
    return m;
  }
  cxform(withAlpha) {
    this.align();
    const hasAdd = this.ub(1);
    const hasMult = this.ub(1);
    const n = this.ub(4);
    const c = { ra: 1, ga: 1, ba: 1, aa: 1, rb: 0, gb: 0, bb: 0, ab: 0 };
    if (hasMult) {
      c.ra = this.sb(n) / 256;
      c.ga = this.sb(n) / 256;
      c.ba = this.sb(n) / 256;
      if (withAlpha) c.aa = this.sb(n) / 256;
    }
    if (hasAdd) {
      c.rb = this.sb(n);
      c.gb = this.sb(n);
      c.bb = this.sb(n);
      if (withAlpha) c.ab = this.sb(n);
    }
    this.align();
    return c;
  }
}

async function inflate(bytes) {
  const ds = new DecompressionStream('deflate');
  const stream = new Blob([bytes]).stream().pipeThrough(ds);
  const buf = await new Response(stream).arrayBuffer();
  return new Uint8Array(buf);
}

// Tolerates a truncated zlib stream (a file that lies about its length): what
// could be inflated is returned.
async function inflateLenient(bytes) {
  try {
    return await inflate(bytes);
  } catch {
    const ds = new DecompressionStream('deflate');
    const writer = ds.writable.getWriter();
    writer.write(bytes).catch(() => {});
    writer.close().catch(() => {});
    const reader = ds.readable.getReader();
    const chunks = [];
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
      }
    } catch {
      /* keep what we have */
    }
    const total = chunks.reduce((n, c) => n + c.length, 0);
    const out = new Uint8Array(total);
    let o = 0;
    for (const c of chunks) {
      out.set(c, o);
      o += c.length;
    }
    return out;
  }
}

// Parses the container: signature, version, frame size and the tag list.
export async function readSwf(bytes) {
  if (!bytes || bytes.length < 8) throw new Error('not a SWF file');
  const sig = String.fromCharCode(bytes[0], bytes[1], bytes[2]);
  if (sig !== 'FWS' && sig !== 'CWS') throw new Error('not a SWF file');
  const version = bytes[3];
  const declaredLength = (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24)) >>> 0;
  let body;
  if (sig === 'CWS') body = await inflateLenient(bytes.subarray(8));
  else body = bytes.subarray(8, Math.min(bytes.length, Math.max(8, declaredLength)));
  const r = new BitReader(body);
  const frame = r.rect();
  r.u8(); // frame rate, fractional part
  const frameRate = r.u8();
  const frameCount = r.u16();
  const tags = [];
  while (r.pos + 2 <= body.length) {
    const head = r.u16();
    const code = head >> 6;
    let len = head & 0x3f;
    if (len === 0x3f) {
      if (r.pos + 4 > body.length) break;
      len = r.u32();
    }
    const end = Math.min(body.length, r.pos + len);
    tags.push({ code, data: body.subarray(r.pos, end) });
    r.pos = end;
    if (code === 0) break;
  }
  const meta = tags.find((t) => t.code === 77);
  const metadata = meta ? new TextDecoder().decode(meta.data).replace(/\0+$/, '') : '';
  const roleMatch = /\brole\s*=\s*"([^"]*)"/.exec(metadata);
  return {
    signature: sig,
    version,
    declaredLength,
    frame,
    width: (frame.xmax - frame.xmin) / 20,
    height: (frame.ymax - frame.ymin) / 20,
    frameRate,
    frameCount,
    tags,
    metadata,
    role: roleMatch ? roleMatch[1] : '',
  };
}

// ---------------------------------------------------------------------------
// Characters of the first frame

function stripJpegHeader(data) {
  // Old writers put an erroneous EOI+SOI pair in front of the JPEG data.
  if (data.length > 4 && data[0] === 0xff && data[1] === 0xd9 && data[2] === 0xff && data[3] === 0xd8) {
    return data.subarray(4);
  }
  return data;
}

function joinJpeg(tables, data) {
  if (!tables || tables.length < 4) return stripJpegHeader(data);
  let t = stripJpegHeader(tables);
  if (t[t.length - 2] === 0xff && t[t.length - 1] === 0xd9) t = t.subarray(0, t.length - 2);
  let d = stripJpegHeader(data);
  if (d[0] === 0xff && d[1] === 0xd8) d = d.subarray(2);
  const out = new Uint8Array(t.length + d.length);
  out.set(t, 0);
  out.set(d, t.length);
  return out;
}

function imageMime(data) {
  if (data[0] === 0x89 && data[1] === 0x50) return 'image/png';
  if (data[0] === 0x47 && data[1] === 0x49) return 'image/gif';
  return 'image/jpeg';
}

async function decodeImage(data, mime) {
  return createImageBitmap(new Blob([data], { type: mime }));
}

// The pixel size a JPEG, PNG or GIF picture declares in its header, read without decoding the
// picture; null when the header does not tell.
function encodedSize(data, mime) {
  const u16 = (i) => (data[i] << 8) | data[i + 1];
  if (mime === 'image/png') {
    if (data.length < 24) return null;
    return sizeOrNull(
      ((data[16] << 24) | (data[17] << 16) | u16(18)) >>> 0,
      ((data[20] << 24) | (data[21] << 16) | u16(22)) >>> 0,
    );
  }
  if (mime === 'image/gif')
    return data.length < 10 ? null : sizeOrNull(data[6] | (data[7] << 8), data[8] | (data[9] << 8));
  // JPEG: the first start-of-frame segment (any coding but the tables and arithmetic markers).
  for (let i = 2; i + 9 < data.length;) {
    if (data[i] !== 0xff) return null;
    const marker = data[i + 1];
    if (marker === 0xff) {
      i++;
      continue;
    }
    if (marker === 0xd8 || (marker >= 0xd0 && marker <= 0xd7)) {
      i += 2;
      continue;
    }
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
      return sizeOrNull(u16(i + 7), u16(i + 5));
    if (marker === 0xd9 || marker === 0xda) return null;
    i += 2 + u16(i + 2);
  }
  return null;
}

function sizeOrNull(width, height) {
  return width > 0 && height > 0 ? { width, height } : null;
}

// A picture kept in its encoded form, decoded now or (`later`, when its header tells its size)
// by decodeBitmaps once it is to be drawn.
async function encodedBitmap(data, mime, later) {
  const size = later ? encodedSize(data, mime) : null;
  if (size) return { data, mime, image: null, ...size };
  const image = await decodeImage(data, mime);
  return { data, mime, image, width: image.width, height: image.height };
}

// Decodes the pictures of a frame read with `decode: false`; one that does not decode is left
// out, as a damaged picture tag is.
async function decodeBitmaps(frame) {
  for (const [id, bmp] of frame.bitmaps) {
    if (bmp.image || !bmp.data) continue;
    try {
      bmp.image = await decodeImage(bmp.data, bmp.mime);
    } catch {
      frame.bitmaps.delete(id);
    }
  }
}

async function losslessBitmap(data, withAlpha) {
  const r = new BitReader(data);
  r.u16(); // id
  const format = r.u8();
  const width = r.u16();
  const height = r.u16();
  const tableSize = format === 3 ? r.u8() + 1 : 0;
  const pixels = await inflateLenient(data.subarray(r.pos));
  const out = new Uint8ClampedArray(width * height * 4);
  if (format === 3) {
    const entry = withAlpha ? 4 : 3;
    const rowBytes = (width + 3) & ~3;
    const table = pixels.subarray(0, tableSize * entry);
    const idx = pixels.subarray(tableSize * entry);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const i = idx[y * rowBytes + x] * entry;
        const o = (y * width + x) * 4;
        out[o] = table[i];
        out[o + 1] = table[i + 1];
        out[o + 2] = table[i + 2];
        out[o + 3] = withAlpha ? table[i + 3] : 255;
      }
    }
  } else if (format === 5) {
    for (let p = 0, o = 0; p + 3 < pixels.length && o < out.length; p += 4, o += 4) {
      const a = withAlpha ? pixels[p] : 255;
      // ARGB with premultiplied colour when there is alpha.
      const k = withAlpha && a > 0 && a < 255 ? 255 / a : 1;
      out[o] = pixels[p + 1] * k;
      out[o + 1] = pixels[p + 2] * k;
      out[o + 2] = pixels[p + 3] * k;
      out[o + 3] = a;
    }
  } else if (format === 4) {
    const rowBytes = (width * 2 + 3) & ~3;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const v = (pixels[y * rowBytes + x * 2] << 8) | pixels[y * rowBytes + x * 2 + 1];
        const o = (y * width + x) * 4;
        out[o] = ((v >> 10) & 31) * 8.23;
        out[o + 1] = ((v >> 5) & 31) * 8.23;
        out[o + 2] = (v & 31) * 8.23;
        out[o + 3] = 255;
      }
    }
  }
  if (width === 0 || height === 0) return null;
  const image = await createImageBitmap(new ImageData(out, width, height));
  return { image, width, height };
}

async function jpegWithAlpha(jpeg, alphaZ) {
  const image = await decodeImage(jpeg, 'image/jpeg');
  const alpha = await inflateLenient(alphaZ);
  const canvas = makeCanvas(image.width, image.height);
  const ctx = canvas.getContext('2d');
  ctx.drawImage(image, 0, 0);
  const img = ctx.getImageData(0, 0, image.width, image.height);
  for (let i = 0; i < alpha.length && i * 4 + 3 < img.data.length; i++) img.data[i * 4 + 3] = alpha[i];
  return { image: await createImageBitmap(img), width: image.width, height: image.height };
}

/**
 * @param {number} w
 * @param {number} h
 * @returns {{ width: number, height: number, getContext(kind: '2d'): CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D }}
 */
function makeCanvas(w, h) {
  if (typeof OffscreenCanvas !== 'undefined' && typeof document === 'undefined') return new OffscreenCanvas(w, h);
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  return c;
}

function readFillStyles(r, shapeVersion) {
  let count = r.u8();
  if (count === 0xff && shapeVersion >= 2) count = r.u16();
  const fills = [];
  for (let i = 0; i < count; i++) fills.push(readFillStyle(r, shapeVersion));
  return fills;
}

function readColor(r, withAlpha) {
  const c = { r: r.u8(), g: r.u8(), b: r.u8(), a: 255 };
  if (withAlpha) c.a = r.u8();
  return c;
}

function readFillStyle(r, v) {
  const type = r.u8();
  if (type === 0x00) return { type: 'solid', color: readColor(r, v >= 3) };
  if (type === 0x10 || type === 0x12 || type === 0x13) {
    const matrix = r.matrix();
    r.align();
    r.ub(2);
    r.ub(2);
    const n = r.ub(4);
    const stops = [];
    for (let i = 0; i < n; i++) stops.push({ ratio: r.u8(), color: readColor(r, v >= 3) });
    if (type === 0x13) r.u16();
    return { type: type === 0x10 ? 'linear' : 'radial', matrix, stops };
  }
  if (type >= 0x40 && type <= 0x43) {
    const id = r.u16();
    const matrix = r.matrix();
    return { type: 'bitmap', id, matrix, repeat: type === 0x40 || type === 0x42, smooth: type < 0x42 };
  }
  throw new Error('unknown fill style');
}

function readLineStyles(r, v) {
  let count = r.u8();
  if (count === 0xff) count = r.u16();
  const lines = [];
  for (let i = 0; i < count; i++) {
    const width = r.u16();
    if (v === 4) {
      r.ub(2);
      const join = r.ub(2);
      const hasFill = r.ub(1);
      r.ub(1);
      r.ub(1);
      r.ub(1);
      r.ub(5);
      r.ub(1);
      r.ub(2);
      if (join === 2) r.u16();
      if (hasFill) {
        const f = readFillStyle(r, v);
        lines.push({ width, color: f.type === 'solid' ? f.color : { r: 0, g: 0, b: 0, a: 255 } });
      } else lines.push({ width, color: readColor(r, true) });
    } else {
      lines.push({ width, color: readColor(r, v >= 3) });
    }
  }
  return lines;
}

// Parses DefineShape1-4 into groups of styles with their edges.
export function parseShape(data, code) {
  const v = code === 2 ? 1 : code === 22 ? 2 : code === 32 ? 3 : 4;
  const r = new BitReader(data);
  const id = r.u16();
  const bounds = r.rect();
  if (v === 4) {
    r.rect();
    r.u8();
  }
  let fills = readFillStyles(r, v);
  let lines = readLineStyles(r, v);
  r.align();
  let fillBits = r.ub(4);
  let lineBits = r.ub(4);
  const groups = [];
  let group = { fills, lines, edges: [] };
  groups.push(group);
  let x = 0;
  let y = 0;
  let f0 = 0;
  let f1 = 0;
  let ln = 0;
  for (;;) {
    const isEdge = r.ub(1);
    if (!isEdge) {
      const flags = r.ub(5);
      if (flags === 0) break;
      if (flags & 1) {
        const n = r.ub(5);
        x = r.sb(n);
        y = r.sb(n);
      }
      if (flags & 2) f0 = r.ub(fillBits);
      if (flags & 4) f1 = r.ub(fillBits);
      if (flags & 8) ln = r.ub(lineBits);
      if (flags & 16) {
        fills = readFillStyles(r, v);
        lines = readLineStyles(r, v);
        r.align();
        fillBits = r.ub(4);
        lineBits = r.ub(4);
        group = { fills, lines, edges: [] };
        groups.push(group);
      }
      continue;
    }
    const straight = r.ub(1);
    const n = r.ub(4) + 2;
    if (straight) {
      let dx = 0;
      let dy = 0;
      if (r.ub(1)) {
        dx = r.sb(n);
        dy = r.sb(n);
      }
      // eslint-disable-next-line no-dupe-else-if -- each test reads the next bit of the edge record
      else if (r.ub(1)) dy = r.sb(n);
      else dx = r.sb(n);
      group.edges.push({ x0: x, y0: y, x1: x + dx, y1: y + dy, f0, f1, ln });
      x += dx;
      y += dy;
    } else {
      const cx = x + r.sb(n);
      const cy = y + r.sb(n);
      const ax = cx + r.sb(n);
      const ay = cy + r.sb(n);
      group.edges.push({ x0: x, y0: y, cx, cy, x1: ax, y1: ay, f0, f1, ln });
      x = ax;
      y = ay;
    }
  }
  return { id, bounds, groups };
}

function reverseEdge(e) {
  return e.cx === undefined
    ? { x0: e.x1, y0: e.y1, x1: e.x0, y1: e.y0 }
    : { x0: e.x1, y0: e.y1, cx: e.cx, cy: e.cy, x1: e.x0, y1: e.y0 };
}

// Joins the edges of one fill style into closed contours.
export function contours(edges) {
  const byStart = new Map();
  const key = (x, y) => x + ',' + y;
  edges.forEach((e, i) => {
    const k = key(e.x0, e.y0);
    if (!byStart.has(k)) byStart.set(k, []);
    byStart.get(k).push(i);
  });
  const used = new Uint8Array(edges.length);
  const out = [];
  for (let i = 0; i < edges.length; i++) {
    if (used[i]) continue;
    const contour = [];
    let cur = i;
    while (cur !== undefined && !used[cur]) {
      used[cur] = 1;
      const e = edges[cur];
      contour.push(e);
      const list = byStart.get(key(e.x1, e.y1)) || [];
      cur = list.find((j) => !used[j]);
    }
    out.push(contour);
  }
  return out;
}

function cssColor(c, cx) {
  let { r, g, b, a } = c;
  if (cx) {
    r = r * cx.ra + cx.rb;
    g = g * cx.ga + cx.gb;
    b = b * cx.ba + cx.bb;
    a = a * cx.aa + cx.ab;
  }
  const cl = (v) => Math.max(0, Math.min(255, Math.round(v)));
  return `rgba(${cl(r)},${cl(g)},${cl(b)},${(cl(a) / 255).toFixed(3)})`;
}

function tracePath(ctx, list) {
  ctx.beginPath();
  for (const contour of list) {
    ctx.moveTo(contour[0].x0, contour[0].y0);
    for (const e of contour) {
      if (e.cx === undefined) ctx.lineTo(e.x1, e.y1);
      else ctx.quadraticCurveTo(e.cx, e.cy, e.x1, e.y1);
    }
  }
}

function fillStyleFor(ctx, fill, bitmaps, cx) {
  if (fill.type === 'solid') return { style: cssColor(fill.color, cx) };
  if (fill.type === 'linear' || fill.type === 'radial') {
    const g =
      fill.type === 'linear'
        ? ctx.createLinearGradient(-16384, 0, 16384, 0)
        : ctx.createRadialGradient(0, 0, 0, 0, 0, 16384);
    for (const s of fill.stops) g.addColorStop(s.ratio / 255, cssColor(s.color, cx));
    return { style: g, matrix: fill.matrix };
  }
  return null;
}

function drawShape(ctx, shape, bitmaps, cx) {
  for (const group of shape.groups) {
    for (let fi = 1; fi <= group.fills.length; fi++) {
      const fill = group.fills[fi - 1];
      const own = [];
      for (const e of group.edges) {
        if (e.f1 === fi) own.push(e);
        if (e.f0 === fi) own.push(reverseEdge(e));
      }
      if (own.length === 0) continue;
      const list = contours(own);
      ctx.save();
      tracePath(ctx, list);
      if (fill.type === 'bitmap') {
        const bmp = bitmaps.get(fill.id);
        if (bmp && bmp.image) {
          ctx.clip('evenodd');
          const m = fill.matrix;
          ctx.transform(m.a, m.b, m.c, m.d, m.tx, m.ty);
          ctx.imageSmoothingEnabled = fill.smooth;
          if (cx && cx.aa < 1) ctx.globalAlpha = Math.max(0, cx.aa);
          ctx.drawImage(bmp.image, 0, 0);
        }
      } else {
        const fs = fillStyleFor(ctx, fill, bitmaps, cx);
        if (fs && fs.matrix) {
          ctx.clip('evenodd');
          const m = fs.matrix;
          ctx.transform(m.a, m.b, m.c, m.d, m.tx, m.ty);
          ctx.fillStyle = fs.style;
          ctx.fillRect(-16384, -16384, 32768, 32768);
        } else if (fs) {
          ctx.fillStyle = fs.style;
          ctx.fill('evenodd');
        }
      }
      ctx.restore();
    }
    for (let li = 1; li <= group.lines.length; li++) {
      const line = group.lines[li - 1];
      const own = group.edges.filter((e) => e.ln === li);
      if (own.length === 0) continue;
      ctx.save();
      ctx.beginPath();
      for (const e of own) {
        ctx.moveTo(e.x0, e.y0);
        if (e.cx === undefined) ctx.lineTo(e.x1, e.y1);
        else ctx.quadraticCurveTo(e.cx, e.cy, e.x1, e.y1);
      }
      ctx.lineWidth = Math.max(20, line.width);
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
      ctx.strokeStyle = cssColor(line.color, cx);
      ctx.stroke();
      ctx.restore();
    }
  }
}

function readPlace(tag) {
  const r = new BitReader(tag.data);
  if (tag.code === 4) {
    const id = r.u16();
    const depth = r.u16();
    const matrix = r.matrix();
    let cx = null;
    if (r.pos < tag.data.length) {
      try {
        cx = r.cxform(false);
      } catch {
        cx = null;
      }
    }
    return { depth, id, matrix, cx, move: false };
  }
  const flags = r.u8();
  let flags2 = 0;
  if (tag.code === 70) flags2 = r.u8();
  const depth = r.u16();
  if (tag.code === 70 && (flags2 & 0x08 || (flags2 & 0x10 && flags & 0x02))) r.str();
  const p = { depth, move: !!(flags & 0x01) };
  if (flags & 0x02) p.id = r.u16();
  if (flags & 0x04) p.matrix = r.matrix();
  if (flags & 0x08) p.cx = r.cxform(true);
  return p;
}

// The display list of the first frame, characters decoded.
// `decode: false` keeps the pictures whose size their header tells undecoded (see decodeBitmaps).
export async function firstFrame(swf, { decode = true } = {}) {
  const later = !decode;
  const bitmaps = new Map();
  const shapes = new Map();
  const display = new Map();
  let jpegTables = null;
  let background = null;
  for (const tag of swf.tags) {
    try {
      switch (tag.code) {
        case 9:
          background = { r: tag.data[0], g: tag.data[1], b: tag.data[2], a: 255 };
          break;
        case 8:
          jpegTables = tag.data;
          break;
        case 6: {
          const id = tag.data[0] | (tag.data[1] << 8);
          const jpeg = joinJpeg(jpegTables, tag.data.subarray(2));
          bitmaps.set(id, await encodedBitmap(jpeg, 'image/jpeg', later));
          break;
        }
        case 21: {
          const id = tag.data[0] | (tag.data[1] << 8);
          const img = stripJpegHeader(tag.data.subarray(2));
          bitmaps.set(id, await encodedBitmap(img, imageMime(img), later));
          break;
        }
        case 35:
        case 90: {
          const r = new BitReader(tag.data);
          const id = r.u16();
          const off = r.u32();
          if (tag.code === 90) r.u16();
          const img = stripJpegHeader(tag.data.subarray(r.pos, r.pos + off));
          const alpha = tag.data.subarray(r.pos + off);
          const mime = imageMime(img);
          const plain = alpha.length === 0 || mime !== 'image/jpeg';
          bitmaps.set(id, plain ? await encodedBitmap(img, mime, later) : await jpegWithAlpha(img, alpha));
          break;
        }
        case 20:
        case 36: {
          const id = tag.data[0] | (tag.data[1] << 8);
          const bmp = await losslessBitmap(tag.data, tag.code === 36);
          if (bmp) bitmaps.set(id, bmp);
          break;
        }
        case 2:
        case 22:
        case 32:
        case 83: {
          const s = parseShape(tag.data, tag.code);
          shapes.set(s.id, s);
          break;
        }
        case 4:
        case 26:
        case 70: {
          const p = readPlace(tag);
          const prev = display.get(p.depth);
          if (p.move && prev)
            display.set(p.depth, {
              ...prev,
              ...Object.fromEntries(Object.entries(p).filter(([, v]) => v !== undefined)),
            });
          else if (p.id !== undefined) display.set(p.depth, { id: p.id, matrix: p.matrix || null, cx: p.cx || null });
          break;
        }
        case 5:
        case 28: {
          const r = new BitReader(tag.data);
          if (tag.code === 5) r.u16();
          display.delete(r.u16());
          break;
        }
        default:
          break;
      }
    } catch {
      // A damaged tag is skipped; the rest of the frame is still drawn.
    }
    if (tag.code === 1 || tag.code === 0) break;
  }
  const list = [...display.entries()].sort((a, b) => a[0] - b[0]).map(([, v]) => v);
  return { bitmaps, shapes, list, background };
}

const IDENTITY = { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 };

// When the frame is one shape filled by one unrotated bitmap that covers the
// stage, the bitmap itself is the picture of the page.
export function wholeFrameBitmap(swf, frame) {
  if (frame.list.length !== 1) return null;
  const item = frame.list[0];
  const shape = frame.shapes.get(item.id);
  if (!shape || shape.groups.length !== 1 || shape.groups[0].fills.length !== 1) return null;
  const fill = shape.groups[0].fills[0];
  if (fill.type !== 'bitmap' || (item.cx && item.cx.aa < 1)) return null;
  const bmp = frame.bitmaps.get(fill.id);
  if (!bmp || !bmp.data) return null;
  const m = fill.matrix;
  const pm = item.matrix || IDENTITY;
  if (Math.abs(m.b) > 1e-6 || Math.abs(m.c) > 1e-6 || Math.abs(pm.b) > 1e-6 || Math.abs(pm.c) > 1e-6) return null;
  const sx = m.a * pm.a;
  const sy = m.d * pm.d;
  const left = pm.a * m.tx + pm.tx;
  const top = pm.d * m.ty + pm.ty;
  const right = left + bmp.width * sx;
  const bottom = top + bmp.height * sy;
  const f = swf.frame;
  const tol = 40;
  const b = shape.bounds;
  const covers =
    Math.abs(left - f.xmin) <= tol &&
    Math.abs(top - f.ymin) <= tol &&
    Math.abs(right - f.xmax) <= tol &&
    Math.abs(bottom - f.ymax) <= tol &&
    b.xmin * pm.a + pm.tx <= f.xmin + tol &&
    b.ymin * pm.d + pm.ty <= f.ymin + tol;
  return covers ? bmp : null;
}

// Draws the first frame into a canvas of the given pixel size.
export function drawFrame(swf, frame, canvas) {
  const ctx = canvas.getContext('2d');
  const sx = canvas.width / Math.max(1, swf.frame.xmax - swf.frame.xmin);
  const sy = canvas.height / Math.max(1, swf.frame.ymax - swf.frame.ymin);
  ctx.save();
  if (frame.background) {
    ctx.fillStyle = cssColor(frame.background);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  }
  ctx.setTransform(sx, 0, 0, sy, -swf.frame.xmin * sx, -swf.frame.ymin * sy);
  for (const item of frame.list) {
    const shape = frame.shapes.get(item.id);
    const bmp = !shape && frame.bitmaps.get(item.id);
    const m = item.matrix || IDENTITY;
    ctx.save();
    ctx.transform(m.a, m.b, m.c, m.d, m.tx, m.ty);
    if (shape) drawShape(ctx, shape, frame.bitmaps, item.cx);
    else if (bmp && bmp.image) {
      ctx.scale(20, 20);
      ctx.drawImage(bmp.image, 0, 0);
    }
    ctx.restore();
  }
  ctx.restore();
}

// The page picture of a SWF file: {blob} for a whole-frame bitmap or {canvas}.
export async function renderSwf(bytes, maxSide = 1600) {
  const swf = await readSwf(bytes);
  // A page that is one picture is shown as that picture: it is decoded once, where it is shown.
  const frame = await firstFrame(swf, { decode: false });
  const whole = wholeFrameBitmap(swf, frame);
  if (whole)
    return { swf, blob: new Blob([whole.data], { type: whole.mime }), width: whole.width, height: whole.height };
  await decodeBitmaps(frame);
  const scale = Math.min(1, maxSide / Math.max(1, swf.width, swf.height)) || 1;
  const w = Math.max(1, Math.round(swf.width * scale));
  const h = Math.max(1, Math.round(swf.height * scale));
  const canvas = makeCanvas(w, h);
  drawFrame(swf, frame, canvas);
  return { swf, canvas, width: w, height: h };
}
