// @ts-check
// Reads the book's files relative to its root folder. Over HTTP and inside the
// desktop program a plain request works; a book opened straight from disk
// (file://) cannot read files, so the loader falls back to the script copies the
// publisher writes: files/data/bookdata.js (texts of the description files) and,
// for a binary file F, the script F + ".js" (its bytes in base64).
import { base64ToBytes } from './base64.js';
import { entryBytes } from './zip.js';

const MIME = {
  js: 'text/javascript',
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  svg: 'image/svg+xml',
  css: 'text/css',
  mp3: 'audio/mpeg',
  wav: 'audio/wav',
  mp4: 'video/mp4',
  xml: 'application/xml',
  swf: 'application/x-shockwave-flash',
};

const OFFLINE_TEXTS = 'LeaflineBookFiles';

function ensureOfflineHooks() {
  const g = globalThis;
  if (!g.__leaflineOfflineBinary) g.__leaflineOfflineBinary = new Map();
  if (!g.LeaflineOffline) {
    g.LeaflineOffline = (key, b64) => {
      g.__leaflineOfflineBinary.set(normKey(key), b64);
    };
  }
}

export function normKey(p) {
  let s = String(p).replace(/\\/g, '/');
  while (s.startsWith('./')) s = s.slice(2);
  return s.replace(/\/{2,}/g, '/');
}

export function isAbsolutePath(p) {
  return /^[a-z][a-z0-9+.-]*:\/\//i.test(p) || /^\//.test(p) || /^[a-z]:[\\/]/i.test(p) || /^\\\\/.test(p);
}

// A path of the book's files as a URL: relative paths below the root, absolute
// file-system paths (the design preview's working folder holds those) as file
// URLs, URLs unchanged.
export function toUrl(p, baseUrl) {
  const s = String(p).trim();
  if (/^(https?|file|blob|data):/i.test(s)) return s;
  if (/^[a-z]:[\\/]/i.test(s)) return 'file:///' + encodePath(s.replace(/\\/g, '/'));
  if (/^\\\\/.test(s)) return 'file:' + encodePath(s.replace(/\\/g, '/'));
  if (s.startsWith('/')) {
    // An absolute path: a file-system path when the book itself is on disk.
    if (String(baseUrl).startsWith('file:')) return 'file://' + encodePath(s);
    return new URL(encodePath(s), baseUrl).href;
  }
  return new URL(encodePath(normKey(s)), baseUrl).href;
}

function encodePath(p) {
  return p
    .split('/')
    .map((seg) => encodeURIComponent(decodeSafe(seg)).replace(/%3A/gi, ':'))
    .join('/');
}

function decodeSafe(seg) {
  try {
    return decodeURIComponent(seg);
  } catch {
    return seg;
  }
}

// `partial`: called with the text received so far while a text is still arriving (not once it
// has arrived whole).
function request(url, type, partial = null) {
  return new Promise((resolve) => {
    let xhr;
    try {
      xhr = new XMLHttpRequest();
      xhr.open('GET', url, true);
      xhr.responseType = type;
      if (partial) {
        xhr.onprogress = (e) => {
          const complete = e.lengthComputable && e.loaded >= e.total;
          if (!complete && xhr.status >= 200 && xhr.status < 300) partial(xhr.responseText);
        };
      }
      xhr.onload = () => {
        const ok = (xhr.status >= 200 && xhr.status < 300) || (xhr.status === 0 && xhr.response);
        // A missing file answers 404: nothing to fall back to. No answer at all
        // (a blocked file:// request) means the transport failed.
        resolve({ data: ok ? xhr.response : null, failed: !ok && xhr.status === 0 });
      };
      xhr.onerror = () => resolve({ data: null, failed: true });
      xhr.onabort = () => resolve({ data: null, failed: true });
      xhr.send();
    } catch {
      resolve({ data: null, failed: true });
    }
  });
}

export function loadScript(url) {
  return new Promise((resolve) => {
    const s = document.createElement('script');
    s.src = url;
    s.async = true;
    s.onload = () => {
      s.remove();
      resolve(true);
    };
    s.onerror = () => {
      s.remove();
      resolve(false);
    };
    document.head.appendChild(s);
  });
}

export class Loader {
  constructor(baseUrl, { dataScript = 'files/data/bookdata.js' } = {}) {
    this.baseUrl = baseUrl;
    this.dataScript = dataScript;
    this.offline = String(baseUrl).startsWith('file:') ? null : false;
    this.offlineLoaded = null;
    this.bytesFetched = 0;
    ensureOfflineHooks();
  }

  // A book carried in the ZIP at the tail of a standalone SWF.
  useArchive(entries) {
    this.archive = entries;
    this.archiveUrls = new Map();
    this.offline = false;
  }

  archiveEntry(p) {
    if (!this.archive) return null;
    const key = normKey(String(p)).replace(/^\//, '');
    if (this.archive.has(key)) return this.archive.get(key);
    const lower = key.toLowerCase();
    for (const [k, v] of this.archive) if (k.toLowerCase() === lower) return v;
    return null;
  }

  url(p) {
    const entry = this.archiveEntry(p);
    if (!entry) return toUrl(p, this.baseUrl);
    const key = normKey(String(p));
    if (!this.archiveUrls.has(key)) {
      // The archive's entries are stored; a packed one cannot be shown by address.
      if (entry.method !== 0) return toUrl(p, this.baseUrl);
      const ext = (key.split('.').pop() || '').toLowerCase();
      this.archiveUrls.set(
        key,
        URL.createObjectURL(new Blob([entry.data], { type: MIME[ext] || 'application/octet-stream' })),
      );
    }
    return this.archiveUrls.get(key);
  }

  key(p) {
    const url = this.url(p);
    const base = new URL('.', this.baseUrl).href;
    return url.startsWith(base) ? decodeSafe(url.slice(base.length)) : url;
  }

  async loadOfflineTexts() {
    if (!this.offlineLoaded) {
      this.offlineLoaded = (async () => {
        if (!globalThis[OFFLINE_TEXTS]) await loadScript(this.url(this.dataScript));
        return globalThis[OFFLINE_TEXTS] || {};
      })();
    }
    return this.offlineLoaded;
  }

  offlineText(key) {
    const files = globalThis[OFFLINE_TEXTS];
    if (!files) return null;
    if (Object.prototype.hasOwnProperty.call(files, key)) return files[key];
    const lower = key.toLowerCase();
    for (const k of Object.keys(files)) if (k.toLowerCase() === lower) return files[k];
    return null;
  }

  // A text file of the book, null when it is missing. `partial` is called with the text
  // received so far while it arrives over the network (not for copies or archives).
  async text(p, { partial = null } = {}) {
    if (!p) return null;
    if (this.archive) {
      const e = this.archiveEntry(p);
      return e ? new TextDecoder().decode(await entryBytes(e)) : null;
    }
    const key = this.key(p);
    const pre = this.offlineText(key);
    if (pre !== null && this.offline !== false) return pre;
    if (this.offline !== true) {
      const r = await request(this.url(p), 'text', partial);
      if (r.data !== null) {
        if (this.offline === null) this.offline = false;
        this.bytesFetched += r.data.length;
        return r.data;
      }
      if (!r.failed) return null;
      // Files were read here before: this one failed on its own (the desktop program may be
      // replacing it right now). Turning to the copies made at publishing would answer this
      // and every later read with texts from before the edits.
      if (this.offline === false) return null;
      if (String(this.baseUrl).startsWith('file:')) this.offline = true;
    }
    await this.loadOfflineTexts();
    const t = this.offlineText(key);
    if (t !== null) this.offline = true;
    return t;
  }

  async bytes(p) {
    if (!p) return null;
    if (this.archive) {
      const e = this.archiveEntry(p);
      return e ? entryBytes(e) : null;
    }
    const url = this.url(p);
    if (this.offline !== true) {
      const r = await request(url, 'arraybuffer');
      if (r.data) {
        this.bytesFetched += r.data.byteLength;
        return new Uint8Array(r.data);
      }
      if (!r.failed) return null;
      // As for texts: one failed read does not turn every later read to the copies.
      if (this.offline !== false && String(this.baseUrl).startsWith('file:')) this.offline = true;
    }
    const key = normKey(this.key(p));
    const store = globalThis.__leaflineOfflineBinary;
    if (!store.has(key)) await loadScript(url + '.js');
    const b64 = store.get(key);
    if (b64 === undefined) return null;
    store.delete(key);
    return base64ToBytes(b64);
  }
}
