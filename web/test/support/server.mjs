// @ts-check
// A small static file server on 127.0.0.1 for the browser tests and the
// benchmark; it counts the bytes it sends. A test may have a file sent in two parts
// (`holdBack`), to see what a page does while that file is still arriving.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.xml': 'application/xml',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.swf': 'application/x-shockwave-flash',
  '.wav': 'audio/wav',
  '.gif': 'image/gif',
  '.webm': 'video/webm',
};

export async function serve(root) {
  const stats = { bytes: 0, requests: [] };
  const api = {
    url: '',
    stats,
    /**
     * For a path asked for: null to send it whole, else the number of bytes sent first and
     * a promise after which the rest is sent.
     * @type {((rel: string) => { bytes: number, until: Promise<unknown> } | null) | null}
     */
    holdBack: null,
    close: () => new Promise((r) => server.close(r)),
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const rel = decodeURIComponent(url.pathname);
    const file = path.resolve(root, '.' + rel);
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      const body = fs.readFileSync(file);
      stats.bytes += body.length;
      stats.requests.push(rel);
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      const hold = api.holdBack && api.holdBack(rel);
      if (!hold) {
        res.end(body);
        return;
      }
      res.write(body.subarray(0, hold.bytes));
      hold.until.finally(() => res.end(body.subarray(hold.bytes)));
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', () => r(undefined)));
  const { port } = /** @type {import('node:net').AddressInfo} */ (server.address());
  api.url = `http://127.0.0.1:${port}/`;
  return api;
}

/**
 * True once every path ending in one of `ends` has been asked for, false after `ms`.
 * @param {{ stats: { requests: string[] } }} server
 * @param {string[]} ends
 */
export function whenAsked(server, ends, ms = 10000) {
  const from = server.stats.requests.length;
  const asked = () => ends.every((e) => server.stats.requests.slice(from).some((r) => r.endsWith(e)));
  return new Promise((resolve) => {
    const started = Date.now();
    const poll = setInterval(() => {
      if (!asked() && Date.now() - started < ms) return;
      clearInterval(poll);
      resolve(asked());
    }, 5);
  });
}
