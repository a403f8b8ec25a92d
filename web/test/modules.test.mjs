// @ts-check
// The runtime's pure modules, in node: expressions, check values, SWF reading
// (of files made by the program's own SWF writer), password hashes.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { evalAnchors, parseBackground, parseColor } from '../src/core/expr.js';
import { bookCheckValue, mobileCheckToken } from '../src/core/check.js';
import { readSwf, parseShape, contours } from '../src/core/swf.js';
import { sha256Hex, verifyPassword } from '../src/core/password.js';
import { outlineXml, xmlHead, xmlRootStart } from '../src/core/xml.js';
import { makeMovie, SAMPLE_PDF } from './support/publish.mjs';
import { appDir, tempDir } from './support/env.mjs';

test('anchor expressions', () => {
  /** @type {[string, number, number, number, number, object][]} */
  const cases = [
    ['0,0,pw,ph', 800, 600, 0, 0, { x: 0, y: 0, width: 800, height: 600 }],
    ['(pw-w)/2,(ph-h)/2', 800, 600, 100, 50, { x: 350, y: 275, width: 100, height: 50 }],
    ['pw-20-w, ph-20-h, pw-20, ph-20', 800, 600, 100, 100, { x: 680, y: 480, width: 100, height: 100 }],
    ['-50,0', 800, 600, 10, 10, { x: -50, y: 0, width: 10, height: 10 }],
    ['24,50,pw-24,ph-62', 1000, 700, 0, 0, { x: 24, y: 50, width: 952, height: 588 }],
  ];
  for (const [text, pw, ph, w, h, want] of cases) assert.deepEqual(evalAnchors(text, pw, ph, w, h), want, text);
  for (const bad of ['', 'pw', 'alert(1),0', '1,2,3+', 'window.x,1'])
    assert.equal(evalAnchors(bad, 100, 100), null, bad);
});

test('the start of a description as a document of its own', () => {
  const list = '<pages a="1"><page id="1" t="x>y"/><page id="2"/><page id="3"/></pages>';
  const book = '<book><chapter><page><img/></page><spreadpage>x</spreadpage><page/></chapter></book>';
  /** @type {[string, string[], number, string | null][]} */
  const cases = [
    [list, ['page'], 2, '<pages a="1"><page id="1" t="x>y"/><page id="2"/></pages>'],
    [list, ['page'], 1, '<pages a="1"><page id="1" t="x>y"/></pages>'],
    [list, ['page'], 3, null], // no more pages than asked for: the text whole is as quick
    [list, ['page'], 0, null],
    [book, ['page', 'spreadpage'], 2, '<book><chapter><page><img/></page><spreadpage>x</spreadpage></chapter></book>'],
    [book, ['page', 'spreadpage'], 1, '<book><chapter><page><img/></page></chapter></book>'],
  ];
  for (const [text, names, count, want] of cases) assert.equal(xmlHead(text, names, count), want, `${names} ${count}`);
  // The root's start tag of a description still arriving.
  /** @type {[string, string | null][]} */
  const roots = [
    [
      '<?xml version="1.0"?>\n<!-- <old a="1"> -->\n<book a="x>y" b=\'2\'><chapter><pa',
      '<book a="x>y" b=\'2\'></book>',
    ],
    ['<book/>', '<book/>'],
    ['<?xml version="1.0"?><book a="x>y', null], // the tag has not arrived whole
    ['<!-- <book a="1"', null],
    ['<!DOCTYPE book [<!ENTITY e "x">]><book a="&e;">', null],
  ];
  for (const [text, want] of roots) assert.equal(xmlRootStart(text), want, text);
});

test('the outline of a description: its pages cut out whole, the rest as it is', () => {
  const names = ['page', 'spreadpage'];
  const cdata = '<page n="1"><txt><![CDATA[</page> <page>]]></txt><!-- <page> --></page>';
  /** @type {[string, string | null, (string | null)[]][]} */
  const cases = [
    [
      `<book a="x>y"><chapter>${cdata}<spreadpage/><Page n='3'><img/></Page></chapter></book>`,
      `<book a="x>y"><chapter><page n="1"/><spreadpage/><Page n='3'/></chapter></book>`,
      [cdata, null, "<Page n='3'><img/></Page>"],
    ],
    // A page holding a page keeps its content; the inner one is cut.
    [
      '<book><page><b/><page><i/></page></page><page></page></book>',
      '<book><page><b/><page/></page><page/></book>',
      [null, '<page><i/></page>', '<page></page>'],
    ],
    // An element whose name only begins like a page's is not one.
    ['<book><pages><p/></pages></book>', '<book><pages><p/></pages></book>', []],
    // A document type's entities would be missing from the parts.
    ['<!DOCTYPE book [<!ENTITY e "x">]><book><page>&e;</page></book>', null, []],
  ];
  for (const [text, outline, parts] of cases) {
    const got = outlineXml(text, names);
    assert.deepEqual(got, outline === null ? null : { outline, parts }, text);
  }
});

test('background forms', () => {
  assert.deepEqual(parseBackground('color(16711680)'), { kind: 'color', color: 'rgb(255,0,0)' });
  assert.deepEqual(parseBackground('image(files/elements/bg.jpg)'), { kind: 'image', path: 'files/elements/bg.jpg' });
  assert.deepEqual(parseBackground('image()'), { kind: 'none' });
  const g = parseBackground('gradient(radial,16711680,255)');
  assert.equal(g.kind, 'gradient');
  assert.equal(g.style, 'radial');
  assert.deepEqual(g.colors, ['rgb(255,0,0)', 'rgb(0,0,255)']);
  const h = parseBackground('gradient(linear-horizontal,0x444444,0x555555,0.3,1)');
  assert.deepEqual(h.colors, ['rgb(68,68,68)', 'rgb(85,85,85)']);
  assert.deepEqual(h.alphas, [0.3, 1]);
  assert.equal(parseColor('4291611852'), 'rgba(204,204,204,1)');
});

test('check values of book.xml and the HTML5 edition', () => {
  // The same values as the desktop program's own tests (model/BookCheck).
  assert.equal(bookCheckValue(1236, 1600), 'WYXP');
  assert.equal(bookCheckValue(0, 0), 'K');
  assert.equal(mobileCheckToken(1131, 1600, 'bookinfo'), '6a8149b7');
  assert.notEqual(mobileCheckToken(1131, 1600, 'bookinfo'), mobileCheckToken(1131, 1600, 'pages'));
});

test('SWF files of the program: frame size and role, plain and compressed, a page bitmap, a cut file', async () => {
  const dir = tempDir('modules');
  // mkmovie writes movie files as the build does; qelswf draws a page of a PDF as the import does.
  const plain = await makeMovie(path.join(dir, 'movie.swf'), 1100, 700, {
    role: 'preloader.bookcase',
    rects: ['0,0,1100,700,336699'],
  });
  const packed = await makeMovie(path.join(dir, 'packed.swf'), 595, 842, { role: 'framework', compress: true });
  const pageFile = path.join(dir, 'page.swf');
  execFileSync(path.join(appDir(), 'qelswf'), ['-j', '80', '-p', '1', SAMPLE_PDF, pageFile]);
  /** @type {[Buffer, string, unknown[]][]} */
  const cases = [
    [plain, 'FWS', [1100, 700, 'preloader.bookcase']],
    [packed, 'CWS', [595, 842, 'framework']],
  ];
  for (const [bytes, signature, want] of cases) {
    const swf = await readSwf(bytes);
    assert.equal(swf.signature, signature);
    assert.deepEqual([swf.width, swf.height, swf.role], want);
  }
  // A page of the A4 sample (595.304 × 841.89 pt): its frame is the page in points (to the
  // twip), its picture a JPEG bitmap.
  const page = await readSwf(fs.readFileSync(pageFile));
  assert.deepEqual([page.width, page.height, page.role], [595.3, 841.9, '']);
  assert.ok(page.tags.some((t) => t.code === 21 || t.code === 35));
  // A file cut short still gives its header and the tags before the cut.
  const cut = await readSwf(plain.subarray(0, plain.length - 12));
  assert.equal(cut.role, 'preloader.bookcase');
  await assert.rejects(readSwf(Buffer.from('GIF89a....')));
});

test('SWF shapes become closed contours', async () => {
  const file = path.join(tempDir('modules'), 'shape.swf');
  const swf = await readSwf(await makeMovie(file, 100, 50, { rects: ['10,5,50,20,336699'] }));
  const tag = swf.tags.find((t) => [2, 22, 32, 83].includes(t.code));
  assert.ok(tag, 'a shape tag');
  const shape = parseShape(tag.data, tag.code);
  assert.deepEqual(shape.bounds, { xmin: 200, xmax: 1200, ymin: 100, ymax: 500 });
  const g = shape.groups[0];
  assert.equal(g.fills[0].type, 'solid');
  assert.deepEqual(g.fills[0].color, { r: 0x33, g: 0x66, b: 0x99, a: 255 });
  const list = contours(g.edges.filter((e) => e.f1 === 1 || e.f0 === 1));
  assert.equal(list.length, 1);
  const c = list[0];
  assert.equal(c.length, 4);
  assert.deepEqual([c[3].x1, c[3].y1], [c[0].x0, c[0].y0]);
});

test('book passwords', async () => {
  assert.equal(sha256Hex('abc'), 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
  const stored = 'sha256:s1:' + sha256Hex('s1' + 'open sesame');
  const cases = [
    ['', 'x', true],
    ['plain', 'plain', true],
    ['plain', 'Plain', false],
    [stored, 'open sesame', true],
    [stored, 'open', false],
  ];
  for (const [s, e, want] of cases) assert.equal(await verifyPassword(s, e), want, `${s} / ${e}`);
});
