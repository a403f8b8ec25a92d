// @ts-check
// What every book view does for readers who use the keyboard, a screen reader or
// ask their system for less motion: a focus mark that can be seen on every
// control, no turning animation and no transitions when less motion is asked
// for.

export const ACCESS_CSS =
  '.ll-stage :focus-visible,.lr-stage :focus-visible,.ll-html :focus-visible{outline:3px solid #1a5fd0;' +
  'outline-offset:1px;box-shadow:0 0 0 5px #fff;}' +
  '@media (prefers-reduced-motion: reduce){.ll-stage *,.lr-stage *{transition:none!important;animation:none!important;}}';

/** True when the reader's system asks for less motion. */
export function reducedMotion() {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

/**
 * @typedef {object} FlipBook the parts of a page-flip book used here
 * @property {() => number} getCurrentPageIndex
 * @property {() => number} getPageCount
 * @property {() => string} getOrientation
 * @property {(page: number) => void} turnToPage
 */

/**
 * Turns a page-flip book one spread on (forward, in its own page order) or
 * back without animation when less motion is asked for. False when it is not
 * asked for: the caller turns with the animation.
 * @param {FlipBook} flip
 * @param {boolean} forward
 */
export function turnStill(flip, forward) {
  if (!reducedMotion()) return false;
  const current = flip.getCurrentPageIndex();
  // With the cover alone, a spread after it holds two pages side by side.
  const spread = flip.getOrientation() === 'portrait' || current === 0 ? 1 : 2;
  const target = forward ? current + spread : current - 1;
  if (target >= 0 && target < flip.getPageCount()) flip.turnToPage(target);
  return true;
}
