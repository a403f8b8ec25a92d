// @ts-check
// The text-effect preview: the runtime's side of the text-effect dialog's small movie.
// The dialog sends the text element it edits (its XML, with effenter and effleave) and the
// preview draws it with the element drawing of the published player and plays its effects
// with the same effect engine:
//
//   preview xml, group     plays the entrance (group 0) or the leave effect (group 1)
//   previewall xml         plays the entrance, then the leave effect
//
// The state of the last preview is kept in the container's data attributes (data-previews,
// data-group, data-effect, data-playing) for whoever watches the movie.
import { parseXml } from '../core/xml.js';
import { readElement } from '../elements/model.js';
import { drawElement, ensureElementCss } from '../elements/draw.js';
import { playTextEffect } from '../elements/interact.js';

const PREVIEW_CSS = `
.llfx-stage{position:absolute;inset:0;overflow:hidden;background:#fff}
.llfx-stage .lle-el{position:absolute}
`;

// Pause after a finished effect before the text shows at rest again.
const REST_PAUSE = 700;

/**
 * @param {HTMLElement} container
 * @param {{ width: number, height: number }} size the movie's frame
 */
export class EffectPreview {
  constructor(container, size) {
    ensureElementCss();
    const style = document.createElement('style');
    style.textContent = PREVIEW_CSS;
    document.head.appendChild(style);
    this.container = container;
    this.width = size.width || 348;
    this.height = size.height || 228;
    this.stage = document.createElement('div');
    this.stage.className = 'llfx-stage';
    container.appendChild(this.stage);
    /** @type {Animation[]} */
    this.running = [];
    this.count = 0;
    this.timer = 0;
  }

  /**
   * Draws the text element of xml in the middle of the frame; null when xml holds none.
   * @param {string} xml
   */
  draw(xml) {
    const doc = parseXml(String(xml || ''));
    if (!doc || !doc.documentElement) return null;
    const e = readElement(doc.documentElement, 1);
    // The element keeps its size (shrunk to the frame) but not its place on the page.
    const scale = Math.min(1, (this.width - 8) / Math.max(1, e.width), (this.height - 8) / Math.max(1, e.height));
    const width = Math.max(1, e.width * scale);
    const height = Math.max(1, e.height * scale);
    const box = drawElement(
      { ...e, left: (this.width - width) / 2, top: (this.height - height) / 2, width, height },
      {
        url: () => '',
        text: async () => null,
        bytes: async () => null,
      },
    );
    this.stage.replaceChildren(box);
    return { e, box };
  }

  stop() {
    clearTimeout(this.timer);
    for (const a of this.running) a.cancel();
    this.running = [];
  }

  /**
   * Plays the groups in order (0 entrance, 1 leave) on the text of xml.
   * @param {string} xml
   * @param {number[]} groups
   */
  play(xml, groups) {
    this.stop();
    this.count += 1;
    const ds = this.container.dataset;
    ds.previews = String(this.count);
    ds.group = groups.map((g) => (g === 1 ? 'leave' : 'enter')).join(',');
    const drawn = this.draw(xml);
    if (!drawn) {
      ds.effect = '';
      ds.playing = '0';
      return;
    }
    const effects = groups.map((g) => (g === 1 ? drawn.e.leave : drawn.e.enter));
    ds.effect = effects.map((f) => (f ? f.funname : 'None')).join(',');
    const step = (i) => {
      if (i >= groups.length) {
        // Finished: the text shows at rest again after a pause.
        this.timer = window.setTimeout(() => {
          this.stop();
          ds.playing = '0';
        }, REST_PAUSE);
        return;
      }
      const f = effects[i];
      if (!f) {
        step(i + 1);
        return;
      }
      for (const a of this.running) a.cancel();
      this.running = playTextEffect(drawn.box, f, groups[i] === 1);
      ds.playing = '1';
      Promise.all(this.running.map((a) => a.finished)).then(
        () => step(i + 1),
        () => {},
      );
    };
    step(0);
  }
}

/**
 * Starts the preview movie.
 * @param {HTMLElement} container
 * @param {{ on: (name: string, fn: (args: any[]) => any) => void }} bridge
 * @param {{ width: number, height: number }} size
 */
export function startEffectPreview(container, bridge, size) {
  const preview = new EffectPreview(container, size);
  const str = (args, i) => (args[i] && args[i].type === 'string' ? args[i].text : '');
  const num = (args, i) => (args[i] && args[i].type === 'number' ? Number(args[i].text) : 0);
  bridge.on('preview', (a) => preview.play(str(a, 0), [num(a, 1) === 1 ? 1 : 0]));
  bridge.on('previewall', (a) => preview.play(str(a, 0), [0, 1]));
  globalThis.leaflineEffectPreview = preview;
  return preview;
}
