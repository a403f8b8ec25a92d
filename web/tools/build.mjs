// @ts-check
// Builds the runtime into one folder laid out like the installation folder:
//   js/leafline.js, js/movie.html      the player (classic script: works from file://)
//   other/index.html                   page of a published book (###width### ...)
//   gui/                               player interface files  (go.dll)
//   plugins/                           player plug-ins         (po.dll)
//   mobile/                            the HTML5 edition       (mo.dll)
//   snd/, flags/                       sounds and flag pictures
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeAssets } from './make-assets.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, '..');
const outArg = process.argv.indexOf('--out');
const out = path.resolve(outArg > 0 ? process.argv[outArg + 1] : path.join(web, 'dist'));

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

/** @type {import('esbuild').BuildOptions} */
const common = {
  bundle: true,
  format: 'iife',
  target: ['chrome100'],
  legalComments: 'none',
  minify: !process.argv.includes('--dev'),
  sourcemap: false,
  logLevel: 'warning',
};

await Promise.all([
  esbuild.build({
    ...common,
    entryPoints: [path.join(web, 'src/entry-player.js')],
    outfile: path.join(out, 'js/leafline.js'),
  }),
  esbuild.build({
    ...common,
    entryPoints: [path.join(web, 'src/plugins/panels.js')],
    outfile: path.join(out, 'plugins/panels.js'),
  }),
  esbuild.build({
    ...common,
    entryPoints: [path.join(web, 'src/entry-reader.js')],
    outfile: path.join(out, 'mobile/js/reader.js'),
  }),
]);

const copy = (from, to) => {
  fs.mkdirSync(path.dirname(path.join(out, to)), { recursive: true });
  fs.cpSync(path.join(web, from), path.join(out, to), { recursive: true });
};
copy('static/index.html', 'other/index.html');
copy('static/movie.html', 'js/movie.html');
copy('static/gui', 'gui');
copy('static/mobile', 'mobile');
writeAssets(out);
console.log('runtime built into', out);
