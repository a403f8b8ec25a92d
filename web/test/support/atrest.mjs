// @ts-check
// A turning book at rest, over a few animation frames: how many of its page elements had
// their style changed, how many show, how many leaves were made, how many page elements
// there are (page-flip's copies for a turn included).

/**
 * @param {import('playwright-core').Page} page
 * @param {string} pageSelector the page elements given to page-flip
 * @param {string} leafSelector the leaves inside them
 */
export function atRest(page, pageSelector, leafSelector) {
  return page.evaluate(
    async ([pageSel, leafSel]) => {
      const touched = new Set();
      const watch = new MutationObserver((list) => {
        for (const m of list) if (/** @type {Element} */ (m.target).matches(pageSel)) touched.add(m.target);
      });
      watch.observe(document.body, { attributes: true, attributeFilter: ['style'], subtree: true });
      for (let i = 0; i < 5; i++) await new Promise((r) => requestAnimationFrame(r));
      watch.disconnect();
      const pages = [...document.querySelectorAll(pageSel)];
      return {
        touched: touched.size,
        shown: pages.filter((e) => getComputedStyle(e).display !== 'none').length,
        leaves: document.querySelectorAll(leafSel).length,
        pages: pages.length,
      };
    },
    [pageSelector, leafSelector],
  );
}
