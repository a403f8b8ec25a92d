// @ts-check
// Browser tests of the page editor's canvas: a page-editing movie opened in the runtime
// page, driven through its movie functions as the desktop editor drives it, and by the
// mouse and keyboard; the requests it sends back are read from the bridge.
import test, { before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { appDir, tempDir } from './support/env.mjs';
import { makeMovie } from './support/publish.mjs';
import { buildInvoke } from '../src/core/invoke.js';

let browser;
let server;
/** @type {import('playwright-core').Page} */
let page;

// The canvas is 800 × 600 page units shown in a 400 × 300 view: one pixel is two units.
const VIEW = { width: 400, height: 300 };

const PAGE_XML =
  '<page bgcolor="16777215"><img><src nodevalue="files/page.png"/></img>' +
  '<txt left="100" top="100" width="200" height="60" caption="txt 1" content="Hello &lt;b&gt;world&lt;/b&gt;" size="20"/>' +
  '<area left="400" top="300" width="100" height="80" caption="Shape 2" color="5210557"/>' +
  '<txt left="500" top="40" width="200" height="60" caption="txt 3" usehtmltext="true" content="&lt;b&gt;bold&lt;/b&gt;"/>' +
  '</page>';

before(async () => {
  const root = tempDir('editor');
  fs.cpSync(path.join(appDir(), 'js'), path.join(root, 'js'), { recursive: true });
  fs.mkdirSync(path.join(root, 'work/files'), { recursive: true });
  fs.copyFileSync(path.join(appDir(), 'leafline.png'), path.join(root, 'work/files/page.png'));
  await makeMovie(path.join(root, 'work/PageEditor.swf'), 800, 600, { role: 'pageeditor' });
  server = await serve(root);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

beforeEach(async () => {
  if (page) await page.close();
  page = await browser.newPage({ viewport: VIEW });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  /** @type {any} */ (page).errors = errors;
  await page.goto(`${server.url}js/movie.html?movie=../work/PageEditor.swf`);
  // Calls wait for the runtime's ready report.
  await page.waitForFunction(() => window.leaflineMovie && window.leaflineMovie.events.length > 0);
  assert.match(await page.evaluate(() => window.leaflineMovie.events[0]), /name="de_complete"/);
  await call('as_loadxml', PAGE_XML);
  await page.waitForSelector('.lle-area');
});

/** Calls a movie function as the desktop program does; a failed call rejects. */
function call(name, ...args) {
  const request = buildInvoke(name, args);
  return page.evaluate((r) => window.leaflineMovie.callFunction(r), request);
}

/** The requests the canvas sent since the last read, as [name, ...arguments]. */
async function takeEvents() {
  const xml = await page.evaluate(() => window.leaflineMovie.events.splice(0));
  const unescape = (s) =>
    s
      .replace(/&lt;/g, '<')
      .replace(/&gt;/g, '>')
      .replace(/&quot;/g, '"')
      .replace(/&amp;/g, '&');
  return xml.map((x) => {
    const name = /name="([^"]+)"/.exec(x)[1];
    const args = [...x.matchAll(/<(string|number)>([^<]*)<\/\1>|<(true|false)\/>/g)].map((m) =>
      m[3] ? m[3] : m[1] === 'number' ? Number(m[2]) : unescape(m[2]),
    );
    return [name, ...args];
  });
}

const boxes = () =>
  page.$$eval('.lled-stage .lle-el', (list) =>
    list.map((b) => `${/** @type {HTMLElement} */ (b).dataset.index}:${/** @type {HTMLElement} */ (b).dataset.kind}`),
  );

test('the page is drawn with the player element drawing, text shown literally', async () => {
  const events = await takeEvents();
  assert.deepEqual(events.at(-1), ['de_xmlcomplete']);
  assert.deepEqual(await boxes(), ['0:image', '1:txt', '2:area', '3:txt']);
  assert.equal(await page.textContent('.lle-el[data-index="1"] .lle-text'), 'Hello <b>world</b>');
  assert.equal(await page.textContent('.lle-el[data-index="3"] .lle-text b'), 'bold');
  assert.equal(
    await page.$eval('.lle-el[data-index="2"]', (b) => getComputedStyle(b).backgroundColor),
    'rgb(79, 129, 189)',
  );
  // The shape is at (400, 300) units: (200, 150) pixels in the view.
  const r = await page.$eval('.lle-el[data-index="2"]', (b) => b.getBoundingClientRect().toJSON());
  assert.deepEqual([r.x, r.y, r.width, r.height], [200, 150, 50, 40]);
  assert.deepEqual(/** @type {any} */ (page).errors, []);
});

test('a failing editing function fails the call and leaves the page as it was', async () => {
  /** @type {[string, ...any[]][]} */
  const cases = [
    ['as_loadxml', '<page><img>'],
    ['as_loadxml', '<notapage/>'],
    ['as_delete', 0],
    ['as_delete', 9],
    ['as_modify', '<txt content="x"/>', 4],
    ['as_move', 1, 7],
    ['as_select', 12],
    ['as_addtxt', '<txt'],
    ['as_mousedown', 'left'],
  ];
  for (const [name, ...args] of cases) {
    await assert.rejects(
      page.evaluate((r) => window.leaflineMovie.callFunction(r), buildInvoke(name, args)),
      undefined,
      name,
    );
  }
  assert.deepEqual(await boxes(), ['0:image', '1:txt', '2:area', '3:txt']);
  // An unknown function is no failure.
  assert.equal(await call('as_unknown', 1), '');
});

test('the rubber band of an armed tool ends in canvas units, inside the canvas', async () => {
  /** @type {[string, [number, number], [number, number], number[]][]} */
  const cases = [
    ['down-right drag', [50, 50], [150, 100], [100, 100, 200, 100]],
    ['up-left drag', [150, 150], [50, 100], [100, 200, 200, 100]],
    ['ending outside the canvas', [100, 100], [520, 390], [200, 200, 600, 400]],
    ['a click without a drag', [399, 299], [399, 299], [640, 540, 160, 60]],
  ];
  for (const [name, from, to, want] of cases) {
    await takeEvents();
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    await call('as_mousedown', from[0] * 2, from[1] * 2);
    await page.mouse.move((from[0] + to[0]) / 2, (from[1] + to[1]) / 2);
    await page.mouse.move(to[0], to[1]);
    await page.mouse.up();
    const events = (await takeEvents()).filter((e) => e[0] === 'de_mouseup');
    assert.deepEqual(events, [['de_mouseup', ...want]], name);
  }
});

test('moving and resizing report live changes in whole units and one end', async () => {
  /** @type {[string, string | null, [number, number], number[]][]} */
  const cases = [
    // [what, handle (null: the element itself), mouse offset in pixels, left top width height]
    ['move', null, [30.5, -10.25], [461, 280, 100, 80]],
    ['resize at the lower right', 'se', [10, 15], [400, 300, 120, 110]],
    ['resize at the upper left', 'nw', [-5, 10], [390, 320, 110, 60]],
    ['resize at the left past the right edge', 'w', [80, 0], [499, 300, 1, 80]],
    ['resize at the top only', 'n', [7, -20], [400, 260, 100, 120]],
  ];
  for (const [name, handle, [dx, dy], want] of cases) {
    await takeEvents();
    await call('as_loadxml', PAGE_XML);
    await page.mouse.click(225, 170);
    assert.deepEqual(await takeEvents(), [['de_xmlcomplete'], ['de_select', 2]], name);
    const start = handle
      ? await page.$eval(`.lled-handle[data-handle="${handle}"]`, (h) => {
          const r = h.getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2];
        })
      : [225, 170];
    await page.mouse.move(start[0], start[1]);
    await page.mouse.down();
    for (let i = 1; i <= 5; i++) await page.mouse.move(start[0] + (dx * i) / 5, start[1] + (dy * i) / 5);
    await page.mouse.up();
    const events = await takeEvents();
    const live = events.filter((e) => e[0] === 'de_modify');
    const ends = events.filter((e) => e[0] === 'de_resized');
    assert.ok(live.length >= 1, name);
    assert.deepEqual(ends, [['de_resized', 2, ...want, 0, 0, 1, 1]], name);
    assert.deepEqual(live.at(-1).slice(1), ends[0].slice(1), name);
    for (const e of live) assert.ok(e.slice(2, 6).every(Number.isInteger), `${name}: ${e}`);
    const r = await page.$eval('.lle-el[data-index="2"]', (b) => b.getBoundingClientRect().toJSON());
    assert.deepEqual([r.x * 2, r.y * 2, r.width * 2, r.height * 2], want, name);
  }
});

test('clicks select and unselect; a plain click sends no change', async () => {
  await takeEvents();
  await page.mouse.click(100, 60);
  await page.mouse.click(225, 170);
  await page.mouse.click(225, 170);
  await page.mouse.click(20, 280);
  assert.deepEqual(await takeEvents(), [['de_select', 1], ['de_select', 2], ['de_unselect']]);
  assert.equal(await page.$$eval('.lled-handle', (h) => h.length), 0);
});

test('text is edited in place and stored as typed; HTML text is reduced to the player tags', async () => {
  await takeEvents();
  await page.mouse.dblclick(100, 60);
  await page.keyboard.type('a <script>x</script> & "b"');
  await page.mouse.click(20, 280);
  const plain = (await takeEvents()).filter((e) => e[0] === 'de_txtmodify');
  assert.deepEqual(plain, [['de_txtmodify', 1, 'a <script>x</script> & "b"']]);
  assert.equal(await page.textContent('.lle-el[data-index="1"] .lle-text'), 'a <script>x</script> & "b"');

  await page.mouse.dblclick(300, 35);
  await page.keyboard.press('End');
  await page.keyboard.type('!');
  await page.evaluate(() => {
    // Pasted markup the player cannot show.
    const body = document.querySelector('.lled-editing .lle-text');
    body.insertAdjacentHTML('beforeend', '<img src="files/page.png"><i>it</i><a href="javascript:1">l</a>');
  });
  await page.mouse.click(20, 280);
  const html = (await takeEvents()).filter((e) => e[0] === 'de_txtmodify');
  assert.equal(html.length, 1);
  assert.match(html[0][2], /^<b>bold!?<\/b>!?<i>it<\/i><a>l<\/a>$/);
  assert.equal(await page.$$eval('.lle-el[data-index="3"] img', (l) => l.length), 0);

  // Escape leaves the text as it was.
  await page.mouse.dblclick(100, 60);
  await page.keyboard.type('gone');
  await page.keyboard.press('Escape');
  assert.deepEqual(
    (await takeEvents()).filter((e) => e[0] === 'de_txtmodify'),
    [],
  );
});

test('a double click on an element that is not text asks the program', async () => {
  await takeEvents();
  await page.mouse.dblclick(225, 170);
  assert.deepEqual(
    (await takeEvents()).filter((e) => e[0] === 'de_dclick'),
    [['de_dclick', 2]],
  );
});

test('changes sent by the program change the drawn page', async () => {
  await takeEvents();
  /** @type {[string, any[], string[], number][]} [call, arguments, boxes after, selected] */
  const cases = [
    [
      'as_addimage',
      ['<img left="10" top="10" width="50" height="50"><src nodevalue="files/page.png"/></img>'],
      ['0:image', '1:txt', '2:area', '3:txt', '4:image'],
      4,
    ],
    [
      'as_addshape',
      ['<area left="0" top="0" width="10" height="10"/>', 1],
      ['0:image', '1:area', '2:txt', '3:area', '4:txt', '5:image'],
      1,
    ],
    ['as_move', [1, 5], ['0:image', '1:txt', '2:area', '3:txt', '4:image', '5:area'], 5],
    ['as_delete', [4], ['0:image', '1:txt', '2:area', '3:txt', '4:area'], 4],
    [
      'as_modify',
      ['<gal left="1" top="1" width="30" height="30"/>', 2],
      ['0:image', '1:txt', '2:gal', '3:txt', '4:area'],
      4,
    ],
    ['as_select', [2], ['0:image', '1:txt', '2:gal', '3:txt', '4:area'], 2],
    ['as_unselect', [], ['0:image', '1:txt', '2:gal', '3:txt', '4:area'], -1],
  ];
  for (const [name, args, want, selected] of cases) {
    assert.equal(await call(name, ...args), '', name);
    assert.deepEqual(await boxes(), want, name);
    assert.equal(await page.evaluate(() => window.leaflineEditor.selected), selected, name);
  }
  const events = (await takeEvents()).filter((e) => e[0] === 'de_select');
  assert.deepEqual(events, [
    ['de_select', 4],
    ['de_select', 1],
    ['de_select', 2],
  ]);
});

test('a change of place alone moves the drawn element; any other change draws it anew', async () => {
  const TXT = (attrs) => `<txt width="200" height="60" caption="txt 1" size="20" ${attrs}/>`;
  /** @type {[string, string, boolean, string][]} [what, element XML, same box, text after] */
  const cases = [
    ['moved', TXT('left="300" top="20" content="Hello"'), false, 'Hello'],
    ['moved again', TXT('left="310" top="30" content="Hello"'), true, 'Hello'],
    ['text changed', TXT('left="310" top="30" content="Bye"'), false, 'Bye'],
    [
      'moved with a new size',
      '<txt width="100" height="60" caption="txt 1" size="20" left="1" top="2" content="Bye"/>',
      false,
      'Bye',
    ],
    [
      'moved with an action',
      '<txt width="100" height="60" caption="txt 1" size="20" left="5" top="6" content="Bye"><action actionid="2" url="https://example.org/"/></txt>',
      false,
      'Bye',
    ],
    [
      'moved, action kept',
      '<txt width="100" height="60" caption="txt 1" size="20" left="7" top="8" content="Bye"><action actionid="2" url="https://example.org/"/></txt>',
      true,
      'Bye',
    ],
  ];
  await call('as_select', 1);
  for (const [what, xml, same, text] of cases) {
    await page.evaluate(() => {
      /** @type {any} */ (document.querySelector('.lle-el[data-index="1"]')).marked = true;
    });
    assert.equal(await call('as_modify', xml, 1), '', what);
    const left = Number(/left="(\d+)"/.exec(xml)[1]);
    const top = Number(/top="(\d+)"/.exec(xml)[1]);
    const seen = await page.evaluate(() => {
      const box = /** @type {any} */ (document.querySelector('.lle-el[data-index="1"]'));
      const frame = /** @type {HTMLElement} */ (document.querySelector('.lled-frame'));
      return {
        same: Boolean(box.marked),
        left: box.style.left,
        top: box.style.top,
        text: box.querySelector('.lle-text').textContent,
        frame: [frame.style.left, frame.style.top],
        handles: document.querySelectorAll('.lled-handle').length,
      };
    });
    // One pixel is two units in the view: the frame is placed in pixels.
    assert.deepEqual(
      seen,
      { same, left: `${left}px`, top: `${top}px`, text, frame: [`${left / 2}px`, `${top / 2}px`], handles: 8 },
      what,
    );
  }
  assert.deepEqual(/** @type {any} */ (page).errors, []);
});
