// @ts-check
// A small SWF writer for the test fixtures and the benchmark books: page files
// (one bitmap filling the frame) and movie files (a Metadata tag naming the role).
import zlib from 'node:zlib';

class BitWriter {
  constructor() {
    this.bytes = [];
    this.cur = 0;
    this.n = 0;
  }
  ub(v, bits) {
    for (let i = bits - 1; i >= 0; i--) {
      this.cur = (this.cur << 1) | (Math.floor(v / 2 ** i) & 1);
      if (++this.n === 8) {
        this.bytes.push(this.cur);
        this.cur = 0;
        this.n = 0;
      }
    }
  }
  sb(v, bits) {
    this.ub(v < 0 ? 2 ** bits + v : v, bits);
  }
  align() {
    if (this.n) this.ub(0, 8 - this.n);
  }
  u8(v) {
    this.align();
    this.bytes.push(v & 255);
  }
  u16(v) {
    this.u8(v);
    this.u8(v >> 8);
  }
  u32(v) {
    this.u16(v & 0xffff);
    this.u16(Math.floor(v / 65536));
  }
  raw(buf) {
    this.align();
    for (const b of buf) this.bytes.push(b);
  }
  buffer() {
    this.align();
    return Buffer.from(this.bytes);
  }
}

function bitsFor(values) {
  let n = 1;
  for (const v of values) {
    const a = Math.abs(v);
    let b = a === 0 ? 1 : Math.floor(Math.log2(a)) + 2;
    if (v > 0 && 2 ** (b - 1) <= a) b++;
    n = Math.max(n, b);
  }
  return n;
}

function rect(w, xmin, xmax, ymin, ymax) {
  const n = bitsFor([xmin, xmax, ymin, ymax]);
  w.ub(n, 5);
  w.sb(xmin, n);
  w.sb(xmax, n);
  w.sb(ymin, n);
  w.sb(ymax, n);
  w.align();
}

function matrix(w, { a = 1, d = 1, tx = 0, ty = 0 } = {}) {
  if (a !== 1 || d !== 1) {
    w.ub(1, 1);
    const sa = Math.round(a * 65536);
    const sd = Math.round(d * 65536);
    const n = bitsFor([sa, sd]);
    w.ub(n, 5);
    w.sb(sa, n);
    w.sb(sd, n);
  } else w.ub(0, 1);
  w.ub(0, 1);
  const n = tx === 0 && ty === 0 ? 0 : bitsFor([tx, ty]);
  w.ub(n, 5);
  if (n) {
    w.sb(tx, n);
    w.sb(ty, n);
  }
  w.align();
}

export function tag(code, body) {
  const w = new BitWriter();
  if (body.length < 0x3f && code !== 21 && code !== 36 && code !== 35) w.u16((code << 6) | body.length);
  else {
    w.u16((code << 6) | 0x3f);
    w.u32(body.length);
  }
  w.raw(body);
  return w.buffer();
}

export function fileAttributes({ metadata = true } = {}) {
  return tag(69, Buffer.from([metadata ? 0x10 : 0, 0, 0, 0]));
}

export function metadataTag(xml) {
  return tag(77, Buffer.concat([Buffer.from(xml, 'utf8'), Buffer.from([0])]));
}

export function movieMetadata(role) {
  return metadataTag(`<movie xmlns="urn:leafline:movie" role="${role}"/>`);
}

export function backgroundColor(rgb) {
  return tag(9, Buffer.from([(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255]));
}

export function defineBitsJpeg2(id, jpeg) {
  const w = new BitWriter();
  w.u16(id);
  w.raw(jpeg);
  return tag(21, w.buffer());
}

// A rectangle of w x h twips filled by a bitmap of imgW x imgH pixels, stretched.
export function defineBitmapRect(id, bitmapId, wTw, hTw, imgW, imgH) {
  const w = new BitWriter();
  w.u16(id);
  rect(w, 0, wTw, 0, hTw);
  w.u8(1);
  w.u8(0x41);
  w.u16(bitmapId);
  matrix(w, { a: wTw / imgW, d: hTw / imgH });
  w.u8(0);
  w.ub(1, 4);
  w.ub(0, 4);
  // style change: move to 0,0 and fill1 = 1
  w.ub(0, 1);
  w.ub(0b00101, 5);
  const n = bitsFor([0]);
  w.ub(n, 5);
  w.sb(0, n);
  w.sb(0, n);
  w.ub(1, 1);
  const edge = (dx, dy) => {
    const nb = bitsFor([dx, dy]);
    w.ub(1, 1);
    w.ub(1, 1);
    w.ub(nb - 2, 4);
    if (dx !== 0 && dy !== 0) {
      w.ub(1, 1);
      w.sb(dx, nb);
      w.sb(dy, nb);
    } else if (dx === 0) {
      w.ub(0, 1);
      w.ub(1, 1);
      w.sb(dy, nb);
    } else {
      w.ub(0, 1);
      w.ub(0, 1);
      w.sb(dx, nb);
    }
  };
  edge(wTw, 0);
  edge(0, hTw);
  edge(-wTw, 0);
  edge(0, -hTw);
  w.ub(0, 1);
  w.ub(0, 5);
  return tag(2, w.buffer());
}

// A solid rectangle shape (movie art).
export function defineSolidRect(id, x, y, wTw, hTw, rgb) {
  const w = new BitWriter();
  w.u16(id);
  rect(w, x, x + wTw, y, y + hTw);
  w.u8(1);
  w.u8(0);
  w.u8((rgb >> 16) & 255);
  w.u8((rgb >> 8) & 255);
  w.u8(rgb & 255);
  w.u8(0);
  w.ub(1, 4);
  w.ub(0, 4);
  w.ub(0, 1);
  w.ub(0b00101, 5);
  const n = bitsFor([x, y]);
  w.ub(n, 5);
  w.sb(x, n);
  w.sb(y, n);
  w.ub(1, 1);
  const edge = (dx, dy) => {
    const nb = bitsFor([dx, dy]);
    w.ub(1, 1);
    w.ub(1, 1);
    w.ub(nb - 2, 4);
    if (dx === 0) {
      w.ub(0, 1);
      w.ub(1, 1);
      w.sb(dy, nb);
    } else {
      w.ub(0, 1);
      w.ub(0, 1);
      w.sb(dx, nb);
    }
  };
  edge(wTw, 0);
  edge(0, hTw);
  edge(-wTw, 0);
  edge(0, -hTw);
  w.ub(0, 1);
  w.ub(0, 5);
  return tag(2, w.buffer());
}

export function placeObject2(depth, id, m) {
  const w = new BitWriter();
  w.u8(m ? 0x06 : 0x02);
  w.u16(depth);
  w.u16(id);
  if (m) matrix(w, m);
  return tag(26, w.buffer());
}

export const showFrame = () => tag(1, Buffer.alloc(0));
export const endTag = () => tag(0, Buffer.alloc(0));

export function swfFile({ width, height, frameRate = 24, frames = 1, tags, compress = false, version = 10 }) {
  const w = new BitWriter();
  rect(w, 0, Math.round(width * 20), 0, Math.round(height * 20));
  w.u8(0);
  w.u8(frameRate);
  w.u16(frames);
  const body = Buffer.concat([w.buffer(), ...tags]);
  const head = Buffer.alloc(8);
  head.write(compress ? 'CWS' : 'FWS', 0, 'latin1');
  head[3] = version;
  head.writeUInt32LE(body.length + 8, 4);
  return Buffer.concat([head, compress ? zlib.deflateSync(body) : body]);
}

// A page file: the picture (JPEG bytes) filling a frame of width x height pixels.
export function pageSwf(jpeg, imgW, imgH, width, height, { compress = false } = {}) {
  const wTw = Math.round(width * 20);
  const hTw = Math.round(height * 20);
  return swfFile({
    width,
    height,
    compress,
    tags: [
      fileAttributes({ metadata: false }),
      defineBitsJpeg2(1, jpeg),
      defineBitmapRect(2, 1, wTw, hTw, imgW, imgH),
      placeObject2(1, 2),
      showFrame(),
      endTag(),
    ],
  });
}

// A movie file: its role in the Metadata tag and a little vector art.
export function movieSwf(role, width, height, { color = 0x336699 } = {}) {
  return swfFile({
    width,
    height,
    tags: [
      fileAttributes(),
      movieMetadata(role),
      backgroundColor(0xffffff),
      defineSolidRect(1, 0, 0, width * 20, height * 20, color),
      placeObject2(1, 1),
      showFrame(),
      endTag(),
    ],
  });
}
