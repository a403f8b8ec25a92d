// @ts-check
// Writes the template catalogue of the installation folder:
// templates/templates.xml, templates/style/order.xml, the layouts in
// templates/data/layouts/ and each template's skin folder. Run after changes.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../appdata/data/templates');

export const TEMPLATES = [
  {
    category: 'float',
    name: 'normal',
    magazineBg: 'gradient(linear-v,0xF2F2F2,0xB5B8BD)',
    top: { background: 'color(0xFFFFFF)', alpha: 0.85 },
    bottom: { background: 'color(0xFFFFFF)', alpha: 0.85 },
    title: { color: 0x2d3136, font: 'Verdana', size: 15 },
    anchors: { magazine: '24,50,pw-24,ph-62', topbar: '0,0,pw,40', bottombar: '0,ph-50,pw,ph' },
    css: '.ll-root { --ll-fg: #2d3136; --ll-hover: rgba(0,0,0,.1); }\n',
  },
  {
    category: 'float',
    name: 'night',
    magazineBg: 'gradient(radial,0x2B3A55,0x0B0F1A)',
    top: { background: 'color(0x000000)', alpha: 0.45 },
    bottom: { background: 'gradient(linear-v,0x1B2436,0x05070C)', alpha: 0.9 },
    title: { color: 0xe8ecf5, font: 'Georgia', size: 16 },
    anchors: { magazine: '30,54,pw-30,ph-66', topbar: '0,0,pw,42', bottombar: '0,ph-54,pw,ph' },
    css: '.ll-root { --ll-fg: #e8ecf5; --ll-hover: rgba(255,255,255,.15); }\n.ll-pageinfo { color: #c9d3ea; }\n',
  },
  {
    category: 'classic',
    name: 'linen',
    magazineBg: 'image(files/assets/skin/linen.svg)',
    repeat: true,
    top: { background: 'gradient(linear-v,0x7A5230,0x5A3A1E)', alpha: 1 },
    bottom: { background: 'gradient(linear-v,0x6B4526,0x4A2F17)', alpha: 1 },
    title: { color: 0xf7e7c6, font: 'Palatino Linotype', size: 17 },
    anchors: { magazine: '40,58,pw-40,ph-70', topbar: '0,0,pw,44', bottombar: '0,ph-52,pw,ph' },
    css: '.ll-root { --ll-fg: #f7e7c6; --ll-hover: rgba(255,240,210,.18); }\n.ll-pageinfo { color: #f0dcb4; }\n',
    files: { 'linen.svg': linenSvg() },
  },
  {
    category: 'classic',
    name: 'sky',
    magazineBg: 'gradient(linear-v,0x5FA8E8,0xF4FAFF)',
    top: { background: 'color(0xFFFFFF)', alpha: 0 },
    bottom: { background: 'gradient(linear-v,0x1F5FA8,0x174A85)', alpha: 0.92 },
    title: { color: 0x0e2f57, font: 'Trebuchet MS', size: 18 },
    anchors: { magazine: '16,44,pw-16,ph-64', topbar: '0,0,pw,40', bottombar: '(pw-900)/2,ph-52,(pw+900)/2,ph-8' },
    css: '.ll-root { --ll-fg: #ffffff; --ll-hover: rgba(255,255,255,.2); }\n.ll-topbar .ll-pageinfo { color: #0e2f57; }\n.ll-bottombar { border-radius: 10px; overflow: hidden; }\n',
  },
];

function linenSvg() {
  const lines = [];
  for (let i = 0; i < 40; i += 2) {
    lines.push(`<rect x="0" y="${i}" width="40" height="1" fill="#000" opacity="${0.03 + (i % 6) * 0.01}"/>`);
    lines.push(`<rect x="${i}" y="0" width="1" height="40" fill="#fff" opacity="${0.05 + (i % 4) * 0.01}"/>`);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40"><rect width="40" height="40" fill="#d9cbb1"/>${lines.join('')}</svg>\n`;
}

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

function layoutXml(t) {
  const box = (name, bg = '') => `<${name} background="${esc(bg)}"/>`;
  const btn = (name) => `<${name}><up background=""/><over background=""/><down background=""/></${name}>`;
  const listPanel = (name) =>
    `  <${name}>\n    ${box('btn_up')}\n    ${box('btn_down')}\n    ${box('contents', 'color(0xFFFFFF)')}\n    ${btn('content')}\n  </${name}>`;
  const bar = (name, b, anchors) =>
    `<${name} anchors="${esc(anchors)}" background="${esc(b.background)}"${b.alpha !== 1 ? ` alpha="${b.alpha}"` : ''}/>`;
  const a = t.anchors;
  return `<?xml version="1.0" encoding="UTF-8"?>
<layout version="4.0.0" name="${t.name}" category="${t.category}">
  <megazine>
    <title color="${t.title.color}" font="${esc(t.title.font)}" size="${t.title.size}" bold="true" underline="false" italic="false" url=""/>
    <megazinebg background="${esc(t.magazineBg)}"${t.repeat ? ' backgroundrepeat="true"' : ''}/>
  </megazine>
  <navigation>
    <title color="${t.title.color}" font="${esc(t.title.font)}" size="${t.title.size}" bold="true" underline="false" italic="false" url=""/>
    ${bar('navbottombar', t.bottom, a.bottombar)}
    ${bar('navtopbar', t.top, a.topbar)}
    <navbutton width="30" height="30"/>
  </navigation>
  <thumbnails>
    ${box('btn_up')}
    ${box('btn_down')}
    ${box('contents', 'color(0xFFFFFF)')}
    <content><up background=""/><toggle background=""/></content>
  </thumbnails>
  <toc>
    ${box('contents', 'color(0xFFFFFF)')}
  </toc>
${listPanel('search')}
${listPanel('bookmarks')}
${listPanel('bookcase')}
  <anchorsinfo>
    <mzanchors normal="${esc(a.magazine)}" left="${esc(a.magazine.replace(/^\d+/, '310'))}" leftmini="4,4,pw-4,ph-30" bottom="ph-20"/>
  </anchorsinfo>
  <floatanchors>
    <magazine normal="${esc(a.magazine)}" left="${esc(a.magazine.replace(/^\d+/, '310'))}" leftmini="4,4,pw-4,ph-30"/>
    <innerbg normal="0,0,pw,ph" left="0,0,pw,ph" leftmini="0,0,pw,ph"/>
    <topbar normal="${esc(a.topbar)}" left="${esc(a.topbar)}" leftmini=""/>
    <bottombar normal="${esc(a.bottombar)}" left="${esc(a.bottombar)}" leftmini=""/>
  </floatanchors>
  <brand alpha="0" background="image()" anchors="pw-20-w, ph-20-h, pw-20, ph-20" url="" target="" width="100" height="100"/>
</layout>
`;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  fs.mkdirSync(path.join(root, 'data', 'layouts'), { recursive: true });
  const entries = [];
  for (const t of TEMPLATES) {
    const id = `${t.category}_${t.name}`;
    fs.writeFileSync(path.join(root, 'data', 'layouts', id + '.xml'), layoutXml(t));
    const skin = path.join(root, 'data', 'skins', id);
    fs.mkdirSync(skin, { recursive: true });
    fs.writeFileSync(path.join(skin, 'skin.css'), `/* ${t.category} ${t.name} */\n${t.css}`);
    for (const [f, content] of Object.entries(t.files || {})) fs.writeFileSync(path.join(skin, f), content);
    fs.mkdirSync(path.join(root, 'style', t.category), { recursive: true });
    entries.push(`  <Template category="${t.category}" value="${t.name}">
    <TemplateFile src="layouts/${id}.xml" des="files/data/layout.xml"/>
    <TemplateFile src="skins/${id}" des="files/assets/skin"/>
  </Template>`);
  }
  fs.writeFileSync(
    path.join(root, 'templates.xml'),
    `<?xml version="1.0" encoding="UTF-8"?>\n<data version="4.0.0" basepath="">\n${entries.join('\n')}\n</data>\n`,
  );
  fs.writeFileSync(
    path.join(root, 'style', 'order.xml'),
    `<?xml version="1.0" encoding="UTF-8"?>\n<orders version="4.0.0">\n  <Order name="float"/>\n  <Order name="classic"/>\n</orders>\n`,
  );
  console.log('templates written to', root);
}
