// @ts-check
// What a reader leaves in a book, kept in this browser's local storage under the book's
// address: the last page read (1-based) and the reader's own bookmarks. Storage that is
// off, full or holds something else is treated as empty.

/**
 * @typedef {object} ReadingState
 * @property {number} page the last page shown, 1-based (0: none)
 * @property {{ page: number, title: string }[]} bookmarks own bookmarks (page 1-based)
 */

const PREFIX = 'leafline-reading:';

/** The key of the book at an address: its folder, not the page that opened it. */
export function bookKey(href) {
  const u = new URL('.', href);
  return PREFIX + u.origin + u.pathname;
}

/**
 * @param {string} key
 * @returns {ReadingState}
 */
export function readState(key) {
  let raw;
  try {
    raw = JSON.parse(localStorage.getItem(key) || 'null');
  } catch {
    raw = null;
  }
  const page = raw && Number.isInteger(raw.page) && raw.page > 0 ? raw.page : 0;
  const bookmarks = Array.isArray(raw && raw.bookmarks)
    ? raw.bookmarks
        .filter((b) => b && Number.isInteger(b.page) && b.page > 0 && typeof b.title === 'string')
        .slice(0, 500)
        .map((b) => ({ page: b.page, title: b.title.slice(0, 200) }))
    : [];
  return { page, bookmarks };
}

/**
 * Stores part of the state (the rest stays).
 * @param {string} key
 * @param {Partial<ReadingState>} change
 */
export function saveState(key, change) {
  try {
    localStorage.setItem(key, JSON.stringify({ ...readState(key), ...change }));
  } catch {
    /* storage off or full */
  }
}
