// @ts-check
// Keeps page-flip's cost per frame independent of the book's length. Out of the box it
// hides every page but the ones it draws on every animation frame (a style write per page
// and frame: with 500 pages that is 500 style changes per frame, for as long as the book is
// open) and shows all pages until its first frame (the first layout lays out every page).
// Here the pages start hidden and a frame hides only the pages drawn since the last one.

const HIDDEN = 'display: none';

/**
 * The page elements as page-flip gets them: hidden until page-flip draws them.
 * @param {HTMLElement[]} els
 */
export function startHidden(els) {
  for (const el of els) el.style.cssText = HIDDEN;
  return els;
}

/**
 * Call after loadFromHTML: replaces the renderer's per-frame hiding of all pages by one that
 * touches only the pages that may be on screen. Leaves page-flip as it is when its
 * renderer does not look as expected.
 * @param {any} flip the PageFlip
 */
export function lightenFrames(flip) {
  const render = flip && flip.render;
  const collection = flip && typeof flip.getPageCollection === 'function' ? flip.getPageCollection() : null;
  if (!render || typeof render.clear !== 'function' || !collection || typeof collection.getPages !== 'function')
    return false;
  const pages = collection.getPages();
  if (!Array.isArray(pages) || !pages.every((p) => p && typeof p.getElement === 'function')) return false;
  const own = new Set(pages);
  // Pages whose element may be showing: all of them until the first frame has hidden them
  // (a page not started hidden shows), then the ones drawn since.
  const shown = new Set(pages.filter((p) => p.getElement().style.display !== 'none'));
  // Pages that may have a copy drawn for a turn (page-flip copies the page turned in a
  // one-page view): the page at the current spread whenever a turn asks for its page.
  const copied = new Set();
  const flippingPage = collection.getFlippingPage;
  if (typeof flippingPage === 'function') {
    collection.getFlippingPage = function (...args) {
      const current = pages[collection.currentSpreadIndex];
      if (current) copied.add(current);
      return flippingPage.apply(this, args);
    };
  }
  render.clear = function () {
    const drawn = [this.leftPage, this.rightPage, this.flippingPage, this.bottomPage];
    for (const page of shown) {
      if (drawn.includes(page)) continue;
      page.getElement().style.cssText = HIDDEN;
      shown.delete(page);
    }
    for (const page of copied) {
      if (page.getTemporaryCopy() !== this.flippingPage) page.hideTemporaryCopy();
      if (!page.getTemporaryCopy()) copied.delete(page);
    }
    for (const page of drawn) if (page && own.has(page)) shown.add(page);
  };
  return true;
}
