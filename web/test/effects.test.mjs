// @ts-check
// Text effects: every effect the page editor's catalogue (TextEffect.xml) offers is one the
// runtime plays by its own animation, and a published book plays a text's entrance effect
// when its page comes into view and its leave effect when the page goes.
import test, { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium } from '../tools/make-fixture.mjs';
import { serve } from './support/server.mjs';
import { tempDir, WEB } from './support/env.mjs';
import { SAMPLE_PDF, editProject, importProject, publish } from './support/publish.mjs';
import { projectXml } from './support/sample.mjs';
import { TEXT_EFFECT_NAMES } from '../src/elements/interact.js';

const CATALOGUE = fs.readFileSync(path.join(WEB, '../appdata/data/TextEffect.xml'), 'utf8');

/**
 * The effects of one list of the catalogue: funname and the speed items.
 * @param {'enters' | 'leaves'} list
 */
function catalogue(list) {
  const body = new RegExp(`<${list}>([\\s\\S]*?)</${list}>`).exec(CATALOGUE);
  assert.ok(body, list);
  return Array.from(body[1].matchAll(/<effect [^>]*funname="([^"]*)"[^>]*>([\s\S]*?)<\/effect>/g), (m) => ({
    funname: m[1],
    speeds: Array.from(m[2].matchAll(/speed="([^"]*)" stagger="([^"]*)"/g), (s) => [Number(s[1]), Number(s[2])]),
  }));
}

let browser;
let server;
const enter = () => catalogue('enters').find((e) => e.funname === 'zoomIn');
const leave = () => catalogue('leaves').find((e) => e.funname === 'flyOutLeft');

before(async () => {
  const root = tempDir('effects');
  server = await serve(root);
  const imported = await importProject([SAMPLE_PDF], path.join(root, 'imported.ll'));
  const project = editProject(imported, path.join(root, 'effects.ll'), (folder) => {
    const file = projectXml(folder);
    const text = fs.readFileSync(file, 'utf8');
    // A text with an entrance and a leave effect on the first page, after its page picture.
    const at = text.indexOf('<page ');
    const end = text.indexOf('</page>', at);
    const [inSpeed] = enter()?.speeds[1] ?? [];
    const [outSpeed] = leave()?.speeds[1] ?? [];
    const element =
      '<txt left="80" top="120" width="600" height="120" alpha="1" rotation="0" caption="" size="48" ' +
      'content="Moving words"><action actionid="0"/><effmenter/>' +
      `<effenter value="Zoom In" funname="zoomIn" delay="0" loop="0" rollback="false" loopdelay="0" speed="${inSpeed}" stagger="0"/>` +
      `<effleave value="Fly Out To Left" funname="flyOutLeft" delay="0" loop="0" rollback="false" loopdelay="0" speed="${outSpeed}" stagger="0"/>` +
      '</txt>';
    fs.writeFileSync(file, text.slice(0, end) + element + text.slice(end));
  });
  await publish([project], path.join(root, 'book'));
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

test('every effect of the catalogue has its own animation in the runtime', () => {
  for (const list of /** @type {const} */ (['enters', 'leaves'])) {
    const effects = catalogue(list);
    assert.ok(effects.length >= 13, `${list}: ${effects.length}`);
    assert.equal(effects[0].funname, 'None');
    for (const e of effects.slice(1)) {
      assert.ok(TEXT_EFFECT_NAMES.includes(e.funname.toLowerCase()), `${list}: ${e.funname}`);
      assert.equal(e.speeds.length, 3, e.funname);
    }
  }
});

test('a published book plays the entrance effect on showing a page and the leave effect on leaving it', async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}book/index.html`);
  await page.waitForSelector('.ll-stage[data-ready="1"]', { timeout: 20000 });
  const text = '.ll-leaf[data-page="1"] .lle-txt .lle-text';
  await page.waitForSelector(text, { state: 'attached' });
  const animations = () =>
    page.$eval(text, (t) =>
      t.getAnimations().map((a) => {
        const effect = /** @type {KeyframeEffect} */ (a.effect);
        const frames = effect.getKeyframes();
        return {
          id: a.id,
          duration: Number(effect.getTiming().duration),
          first: String(frames[0].transform),
          last: String(frames[frames.length - 1].transform),
        };
      }),
    );
  const entering = await animations();
  assert.deepEqual(
    entering.map((a) => [a.id, a.first, a.last]),
    [['enter:zoomIn', 'scale(0.1)', 'none']],
  );
  assert.equal(entering[0].duration, (enter()?.speeds[1][0] ?? 0) * 1000);

  await page.evaluate(() => window.leaflinePlayer.goToPage(3, false));
  await page.waitForFunction(
    (s) => {
      const t = document.querySelector(s);
      return t && t.getAnimations().some((a) => a.id.startsWith('leave:'));
    },
    text,
    { timeout: 10000 },
  );
  const leaving = await animations();
  assert.deepEqual(
    leaving.map((a) => [a.id, a.first, a.last]),
    [['leave:flyOutLeft', 'none', 'translateX(-120%)']],
  );
  assert.equal(leaving[0].duration, (leave()?.speeds[1][0] ?? 0) * 1000);
  assert.deepEqual(errors, []);
  await page.close();
});
