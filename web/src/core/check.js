// Check values written by the publisher and verified by the runtime.
// book.xml "abc": every decimal digit of (page width + page height) replaced
// by the letter at that position of CHECK_LETTERS. The HTML5 edition's "ab"
// (bookinfo.xml, pages.xml, sounds.xml): the same value, a ".", and the value
// of the number of characters of bookinfo's companyName.
export const CHECK_LETTERS = 'LEAFYBOKSZ';

export function checkValue(n) {
  const v = Math.trunc(Number(n));
  if (!Number.isFinite(v) || v < 0) return '';
  return String(v).replace(/\d/g, (d) => CHECK_LETTERS[Number(d)]);
}

export function bookCheckValue(width, height) {
  return checkValue(Number(width) + Number(height));
}

export function mobileCheckToken(pageWidth, pageHeight, companyName) {
  return bookCheckValue(pageWidth, pageHeight) + '.' + checkValue([...String(companyName || '')].length);
}
