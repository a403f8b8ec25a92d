// @ts-check
// Check values written by the desktop program (model/BookCheck) and verified
// here; both sides change together.
// book.xml "abc": every decimal digit of (page width + page height) replaced by
// the letter at that position of CHECK_LETTERS.
// The HTML5 edition's "ab" tokens: FNV-1a (32 bits) of
// "leafline|<width>|<height>|<kind>" as eight lower-case hex digits, kind being
// the document: "bookinfo", "pages" or "sounds".
export const CHECK_LETTERS = 'KQWXZJPVYM';

export function bookCheckValue(width, height) {
  const v = Math.trunc(Number(width) + Number(height));
  if (!Number.isFinite(v)) return '';
  return String(v).replace(/\d/g, (d) => CHECK_LETTERS[Number(d)]);
}

export function mobileCheckToken(pageWidth, pageHeight, kind) {
  const text = `leafline|${Math.trunc(Number(pageWidth) || 0)}|${Math.trunc(Number(pageHeight) || 0)}|${kind}`;
  let hash = 0x811c9dc5;
  for (const byte of new TextEncoder().encode(text)) {
    hash ^= byte;
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}
