// @ts-check
// Puts a book folder together the way the publisher does, from a book's own
// files (see make-fixture.mjs) and the installation folder (AppDir): the page,
// the movies, the runtime archives, languages, flags, sounds, the template,
// and the one-script copies that let the book open from disk (file://).
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { movieSwf } from './swfwriter.mjs';

function copyDir(from, to) {
  if (fs.existsSync(from)) fs.cpSync(from, to, { recursive: true });
}

function unzip(archive, to) {
  fs.mkdirSync(to, { recursive: true });
  execFileSync('unzip', ['-q', '-o', archive, '-d', to]);
}

function walk(dir, base = dir) {
  if (!fs.existsSync(dir)) return [];
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...walk(p, base));
    else out.push(path.relative(base, p).split(path.sep).join('/'));
  }
  return out;
}

// The one-script copy of a folder's description files: keys are paths relative
// to the folder, values the files' texts.
export function offlineScript(root, files) {
  const map = {};
  for (const f of files) map[f] = fs.readFileSync(path.join(root, f), 'utf8');
  return `var LeaflineBookFiles = ${JSON.stringify(map)};\n`;
}

export function assemble(bookDir, appDir, outDir, opts = {}) {
  const o = { template: 'float_normal', offline: true, ...opts };
  fs.rmSync(outDir, { recursive: true, force: true });
  copyDir(bookDir, outDir);
  const bookPath = path.join(outDir, 'book.xml');
  let book = fs.readFileSync(bookPath, 'utf8');
  if (o.patchBook) {
    book = o.patchBook(book);
    fs.writeFileSync(bookPath, book);
  }
  const attr = (n) => (new RegExp(`\\s${n}="([^"]*)"`).exec(book) || [])[1] || '';
  const langs = attr('lang')
    .split(',')
    .map((s) => s.trim())
    .filter(Boolean);
  const index = fs
    .readFileSync(path.join(appDir, 'other/index.html'), 'utf8')
    .replaceAll('###width###', attr('pagewidth'))
    .replaceAll('###height###', attr('pageheight'))
    .replaceAll('###name###', 'book.swf');
  fs.writeFileSync(path.join(outDir, 'index.html'), index);
  fs.writeFileSync(path.join(outDir, 'book.swf'), movieSwf('preloader.bookcase', 1100, 700));
  fs.writeFileSync(path.join(outDir, 'framework.swf'), movieSwf('framework', 1100, 700));
  copyDir(path.join(appDir, 'js'), path.join(outDir, 'js'));
  const files = path.join(outDir, 'files');
  unzip(path.join(appDir, 'go.dll'), path.join(files, 'gui'));
  unzip(path.join(appDir, 'po.dll'), path.join(files, 'plugins'));
  copyDir(path.join(appDir, 'assets'), path.join(files, 'assets'));
  copyDir(path.join(appDir, 'snd'), path.join(files, 'snd'));
  copyDir(path.join(appDir, 'flags'), path.join(files, 'flags'));
  for (const code of langs) {
    copyDir(path.join(appDir, 'langs', code), path.join(files, 'langs', code));
  }
  const data = path.join(files, 'data');
  fs.mkdirSync(data, { recursive: true });
  if (!fs.existsSync(path.join(data, 'buttoncfg.xml')))
    fs.copyFileSync(path.join(appDir, 'other/buttoncfg.xml'), path.join(data, 'buttoncfg.xml'));
  if (o.buttoncfg) fs.writeFileSync(path.join(data, 'buttoncfg.xml'), o.buttoncfg);
  const tdata = path.join(appDir, 'templates/data');
  fs.copyFileSync(path.join(tdata, 'layouts', o.template + '.xml'), path.join(data, 'layout.xml'));
  fs.rmSync(path.join(files, 'assets/skin'), { recursive: true, force: true });
  copyDir(path.join(tdata, 'skins', o.template), path.join(files, 'assets/skin'));
  if (fs.existsSync(path.join(outDir, 'mobile'))) unzip(path.join(appDir, 'mo.dll'), path.join(outDir, 'mobile'));
  if (o.removeFiles) for (const f of o.removeFiles) fs.rmSync(path.join(outDir, f), { force: true });
  if (o.offline) {
    const described = walk(outDir).filter(
      (f) => f === 'book.xml' || /^files\/(data|langs)\/.*\.xml$/.test(f) || /^files\/search_index\/.*\.txt$/.test(f),
    );
    fs.writeFileSync(path.join(data, 'bookdata.js'), offlineScript(outDir, described));
    for (const f of walk(path.join(files, 'pages')).filter((x) => x.endsWith('.swf'))) {
      const rel = 'files/pages/' + f;
      const b64 = fs.readFileSync(path.join(outDir, rel)).toString('base64');
      fs.writeFileSync(path.join(outDir, rel + '.js'), `LeaflineOffline(${JSON.stringify(rel)}, "${b64}");\n`);
    }
    const mdata = path.join(outDir, 'mobile/data');
    if (fs.existsSync(mdata)) {
      const mfiles = walk(mdata)
        .filter((f) => f.endsWith('.xml'))
        .map((f) => 'data/' + f);
      fs.writeFileSync(path.join(mdata, 'bookdata.js'), offlineScript(path.join(outDir, 'mobile'), mfiles));
    }
  }
  return outDir;
}
