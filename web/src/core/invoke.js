// @ts-check
// The invoke request form exchanged with the desktop program:
// <invoke name="f" returntype="xml"><arguments><string>..</string><number>..</number><true/></arguments></invoke>
import { parseXml } from './xml.js';

export function escapeXml(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// Arguments keep their kind: {type: 'string'|'number'|'boolean'|'null', text, value}.
export function parseInvoke(xml) {
  const doc = parseXml(xml);
  if (!doc || doc.documentElement.localName !== 'invoke') return null;
  const inv = doc.documentElement;
  const name = inv.getAttribute('name') || '';
  const args = [];
  const argsEl = [...inv.children].find((c) => c.localName === 'arguments');
  if (argsEl) {
    for (const c of argsEl.children) {
      const t = c.localName;
      const text = c.textContent;
      if (t === 'true' || t === 'false') args.push({ type: 'boolean', text: '', value: t === 'true' });
      else if (t === 'number') args.push({ type: 'number', text, value: Number(text) });
      else if (t === 'null' || t === 'undefined') args.push({ type: 'null', text: '', value: null });
      else args.push({ type: 'string', text, value: text });
    }
  }
  return { name, args };
}

export function buildInvoke(name, args = []) {
  const parts = args.map((a) => {
    if (a === true) return '<true/>';
    if (a === false) return '<false/>';
    if (typeof a === 'number') return `<number>${a}</number>`;
    return `<string>${escapeXml(a)}</string>`;
  });
  const body = parts.length ? `<arguments>${parts.join('')}</arguments>` : '<arguments/>';
  return `<invoke name="${escapeXml(name)}" returntype="xml">${body}</invoke>`;
}

// The answer of a function called by the desktop program.
export function encodeValue(v) {
  if (v === undefined || v === null) return '';
  if (v === true) return '<true/>';
  if (v === false) return '<false/>';
  if (typeof v === 'number') return `<number>${v}</number>`;
  return `<string>${escapeXml(v)}</string>`;
}
