// @ts-check
// A PDF of text lines written object by object (Helvetica, one of the fonts every PDF
// reader has), and the word boxes Poppler's own pdftotext finds in it: the reference the
// text layer of a published book is held against.
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';

/**
 * A link from one page to another: a rectangle in points from the page's top left.
 * @typedef {object} PdfLink
 * @property {number} from 0-based page holding the link
 * @property {number} to 0-based page it leads to
 * @property {[number, number, number, number]} rect x, y, width, height
 */

/**
 * Writes a PDF whose pages hold the given lines (12 pt, 24 pt apart, from 80 pt below the
 * top, 60 pt from the left); an empty list is an empty page.
 * @param {string} file
 * @param {string[][]} pages
 * @param {{ width?: number, height?: number, links?: PdfLink[] }} [options] the page size in
 *   points; links between the pages
 */
export function writeTextPdf(file, pages, { width = 420, height = 595, links = [] } = {}) {
  const esc = (/** @type {string} */ s) => s.replace(/[\\()]/g, (c) => '\\' + c);
  const objects = [];
  const pageIds = pages.map((_, i) => 4 + i * 2);
  objects.push('<< /Type /Catalog /Pages 2 0 R >>');
  objects.push(`<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pages.length} >>`);
  objects.push('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>');
  // The link annotations follow the pages and their contents.
  const linkId = (/** @type {number} */ k) => 4 + pages.length * 2 + k;
  for (const [i, lines] of pages.entries()) {
    const annots = links.flatMap((l, k) => (l.from === i ? [`${linkId(k)} 0 R`] : []));
    const content = lines
      .map((line, l) => `BT /F1 12 Tf 60 ${height - 80 - 24 * l} Td (${esc(line)}) Tj ET`)
      .join('\n');
    objects.push(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${width} ${height}] ` +
        `/Resources << /Font << /F1 3 0 R >> >> /Contents ${pageIds[i] + 1} 0 R` +
        (annots.length ? ` /Annots [${annots.join(' ')}]` : '') +
        ' >>',
    );
    objects.push(`<< /Length ${Buffer.byteLength(content, 'latin1')} >>\nstream\n${content}\nendstream`);
  }
  for (const l of links) {
    const [x, y, w, hgt] = l.rect;
    objects.push(
      `<< /Type /Annot /Subtype /Link /Rect [${x} ${height - y - hgt} ${x + w} ${height - y}] /Border [0 0 0] ` +
        `/Dest [${pageIds[l.to]} 0 R /XYZ 0 ${height} 0] >>`,
    );
  }
  let pdf = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((o, i) => {
    offsets.push(Buffer.byteLength(pdf, 'latin1'));
    pdf += `${i + 1} 0 obj\n${o}\nendobj\n`;
  });
  const xref = Buffer.byteLength(pdf, 'latin1');
  pdf += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const o of offsets) pdf += `${String(o).padStart(10, '0')} 00000 n \n`;
  pdf += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  fs.writeFileSync(file, Buffer.from(pdf, 'latin1'));
  return file;
}

/**
 * @typedef {object} RefWord
 * @property {string} text
 * @property {number} xMin points from the page's top left
 * @property {number} yMin
 * @property {number} xMax
 * @property {number} yMax
 */

/**
 * The words of every page as `pdftotext -bbox` (Debian's poppler-utils) finds them.
 * @param {string} file
 * @returns {{ width: number, height: number, words: RefWord[] }[]}
 */
export function referenceWords(file) {
  const html = execFileSync('/usr/bin/pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' });
  const pages = [];
  for (const page of html.split('<page ').slice(1)) {
    const size = /width="([\d.]+)" height="([\d.]+)"/.exec(page);
    const words = [];
    const re = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g;
    for (let m = re.exec(page); m; m = re.exec(page)) {
      words.push({
        xMin: Number(m[1]),
        yMin: Number(m[2]),
        xMax: Number(m[3]),
        yMax: Number(m[4]),
        text: m[5]
          .replace(/&lt;/g, '<')
          .replace(/&gt;/g, '>')
          .replace(/&quot;/g, '"')
          .replace(/&amp;/g, '&'),
      });
    }
    pages.push({ width: Number(size?.[1]), height: Number(size?.[2]), words });
  }
  return pages;
}

/**
 * Writes a PDF, printed by Chromium, of the pages text layers find hard: Arabic lines read
 * from the right, Latin words running from the top of the page down (turned), and a page of
 * 10 000 small words.
 * @param {string} file
 * @param {import('playwright-core').Browser} browser
 */
export async function writeHardPdf(file, browser) {
  // Every 500th word is found once on its page.
  const words = Array.from({ length: 10000 }, (_, i) => (i % 500 === 0 ? 'mark' + i : 'w' + (i % 97))).join(' ');
  const page = await browser.newPage();
  await page.setContent(`<!DOCTYPE html><html><head><style>
@page { size: 420pt 595pt; margin: 0 }
body { margin: 0; font-family: 'DejaVu Sans', sans-serif }
section { width: 420pt; height: 594pt; position: relative; overflow: hidden; break-after: page }
.rtl { direction: rtl; font-size: 14pt; line-height: 26pt; position: absolute; top: 60pt; right: 40pt; width: 340pt }
.down { writing-mode: vertical-rl; font-size: 14pt; line-height: 26pt; position: absolute; top: 60pt; right: 60pt; height: 480pt }
.many { font-size: 2.6pt; line-height: 3.2pt; position: absolute; inset: 6pt }
</style></head><body>
<section><div class="rtl">مرحبا بالعالم الجميل<br>كتاب يقرأ من اليمين</div></section>
<section><div class="down">Vertical words run<br>down the page here</div></section>
<section><div class="many">${words}</div></section>
</body></html>`);
  await page.pdf({ path: file, preferCSSPageSize: true });
  await page.close();
  return file;
}
