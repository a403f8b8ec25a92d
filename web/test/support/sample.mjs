// @ts-check
// The sample book of the browser tests, made as a user makes it: the bundled sample document
// imported twice (twelve pages) by leafline-cli, then the project given what a user sets in
// the desktop program (two book languages, a title, bookmarks, a bookcase entry, an about
// window, a table of contents with a nested entry, a text element on page 3). Variants change
// further settings of the project; every book is published by leafline-cli.
import fs from 'node:fs';
import path from 'node:path';
import { SAMPLE_PDF, editProject, importProject, publish, replaceIn } from './publish.mjs';

export const SAMPLE_TITLE = 'Leafline Sample Book';
export const ELEMENT_TEXT = 'Welcome <b>reader</b> & friends';
export const ABOUT_TEXT = 'A sample book made for the browser tests.\nText <b>with</b> markup stays text.';

/** @param {string} s */
export const xmlText = (s) =>
  s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

const TOC = `<?xml version="1.0" encoding="UTF-8"?>
<contents version="4.0.0">
  <content page="1" title="Cover"/>
  <content page="3" title="Introduction"/>
  <content page="5" title="Chapter One">
    <content page="7" title="The Lighthouse"/>
  </content>
  <content page="9" title="Chapter Two"/>
</contents>
`;

/**
 * The project document of an unpacked project.
 * @param {string} folder
 */
export const projectXml = (folder) => path.join(folder, 'files/other/project.xml');

/**
 * Imports the sample twice and sets up the sample project in dir; gives its file.
 * @param {string} dir
 */
export async function sampleProject(dir) {
  const imported = await importProject([SAMPLE_PDF, SAMPLE_PDF], path.join(dir, 'imported.ll'));
  return editProject(imported, path.join(dir, 'sample.ll'), (folder) => {
    const project = projectXml(folder);
    replaceIn(project, /BookLangs="[^"]*"/, 'BookLangs="en,fr"');
    replaceIn(project, /(<MyFont [^>]*Text=")[^"]*"/, `$1${SAMPLE_TITLE}"`);
    replaceIn(
      project,
      '<Bookmarks/>',
      '<Bookmarks><bookmark title="Chapter One" page="4" color="13382451" content="Chapter One"/>' +
        '<bookmark title="The Lighthouse" page="6" color="3381555" content="The Lighthouse"/></Bookmarks>',
    );
    replaceIn(
      project,
      '<BookCase/>',
      '<BookCase><item title="Another book" url="https://example.org/book/" target="_blank" thumbnail=""/></BookCase>',
    );
    // A text element on the third page, after its page picture.
    const text = fs.readFileSync(project, 'utf8');
    let at = -1;
    for (let n = 0; n < 3; n++) at = text.indexOf('<page ', at + 1);
    const end = text.indexOf('</page>', at);
    const element =
      '<txt left="110" top="190" width="920" height="150" alpha="1" rotation="0" caption="" size="54" ' +
      `content="${xmlText(ELEMENT_TEXT)}"><action actionid="0"/><effmenter/><effenter/><effleave/></txt>`;
    fs.writeFileSync(project, text.slice(0, end) + element + text.slice(end));
    fs.writeFileSync(path.join(folder, 'files/data/toc.xml'), TOC);
    fs.writeFileSync(
      path.join(folder, 'files/data/about.xml'),
      '<?xml version="1.0" encoding="UTF-8"?>\n<TQwindow version="4.0.0" height="240" width="420" ' +
        `title="About this book"><wincontents><![CDATA[${ABOUT_TEXT}]]></wincontents></TQwindow>\n`,
    );
  });
}

/**
 * @typedef {object} Variant
 * @property {Record<string, string>} [settings] project settings (attributes of project.xml's
 *   root element) set to new values, e.g. { IsRight2Left: 'true' }
 * @property {string} [title] the book's title
 */

/**
 * Publishes a variant of a project into out (the book's folder).
 * @param {string} project
 * @param {string} out
 * @param {Variant & import('./publish.mjs').PublishOptions} [variant]
 */
export async function publishVariant(project, out, { settings = {}, title, ...options } = {}) {
  let source = project;
  if (Object.keys(settings).length || title !== undefined) {
    source = editProject(project, out + '.ll', (folder) => {
      const file = projectXml(folder);
      for (const [name, value] of Object.entries(settings)) {
        replaceIn(file, new RegExp(`(<leaflinemaker [^>]*\\s${name}=")[^"]*"`), `$1${xmlText(value)}"`);
      }
      if (title !== undefined) replaceIn(file, /(<MyFont [^>]*Text=")[^"]*"/, `$1${xmlText(title)}"`);
    });
  }
  return publish([source], out, options);
}
