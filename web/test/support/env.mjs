// @ts-check
// Where the tests find the installation folder and put their temporary books.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const WEB = path.resolve(here, '../..');

export function appDir() {
  const candidates = [process.env.LEAFLINE_APPDIR, path.join(WEB, '../build/appdir')].filter(Boolean);
  for (const c of candidates) if (fs.existsSync(path.join(c, 'go.dll'))) return c;
  throw new Error('installation folder with the built runtime not found: build first (LEAFLINE_APPDIR)');
}

export function tempDir(name) {
  const base = process.env.LEAFLINE_WEB_TMP || path.join(os.tmpdir(), 'leafline-web-tests');
  const dir = path.join(base, name + '-' + process.pid);
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}
