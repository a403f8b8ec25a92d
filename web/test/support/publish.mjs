// @ts-check
// The product's own programs for the tests and the benchmark: leafline-cli publishes books
// (from the build's bin folder, LEAFLINE_BINDIR) and mkmovie writes movie files (from the
// installation folder) with the program's SWF writer.
import fs from 'node:fs';
import path from 'node:path';
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { appDir, tempDir, WEB } from './env.mjs';

const run = promisify(execFile);

export const SAMPLE_PDF = path.join(WEB, '../appdata/data/samples/sample.pdf');

/** The folder of the programs (leafline-cli). */
export function binDir() {
  const candidates = [process.env.LEAFLINE_BINDIR, path.join(WEB, '../build/bin')].filter(Boolean);
  for (const c of candidates) if (fs.existsSync(path.join(c, 'leafline-cli'))) return c;
  throw new Error('leafline-cli not found: build first (LEAFLINE_BINDIR)');
}

/** The environment of the programs: the installation folder and a user folder of the tests. */
function programEnv() {
  return {
    ...process.env,
    LEAFLINE_APPDIR: appDir(),
    LEAFLINE_USER_DIR: tempDir('user'),
    QT_QPA_PLATFORM: 'offscreen',
  };
}

/**
 * @param {string} program
 * @param {string[]} args
 */
async function runProgram(program, args) {
  try {
    return await run(program, args, { env: programEnv(), maxBuffer: 16 << 20 });
  } catch (e) {
    const err = /** @type {{ stderr?: string, stdout?: string, message: string }} */ (e);
    throw new Error(`${path.basename(program)} ${args.join(' ')}: ${err.stderr || err.stdout || err.message}`, {
      cause: e,
    });
  }
}

/**
 * @typedef {object} PublishOptions
 * @property {boolean} [mobile] with the HTML5 edition (mobile/)
 * @property {string} [template] GROUP/NAME of a template to apply first
 * @property {string} [format] html (the default), mobile, swf, exe, app or saver
 * @property {boolean} [zoomQuality] with the zoom pictures (--zoom-quality)
 */

/**
 * Publishes sources (documents, pictures or one project file) into the folder out as
 * `leafline-cli publish` does; out is made anew. Gives out.
 * @param {string[]} sources
 * @param {string} out
 * @param {PublishOptions} [options]
 */
export async function publish(sources, out, { mobile = false, template = '', format = '', zoomQuality = false } = {}) {
  fs.rmSync(out, { recursive: true, force: true });
  const args = ['publish', ...sources, '-o', out];
  if (mobile) args.push('--mobile');
  if (template) args.push('--template', template);
  if (format) args.push('--format', format);
  if (zoomQuality) args.push('--zoom-quality');
  await runProgram(path.join(binDir(), 'leafline-cli'), args);
  return out;
}

/**
 * Imports sources into a new project file as `leafline-cli import` does.
 * @param {string[]} sources
 * @param {string} projectFile
 */
export async function importProject(sources, projectFile) {
  fs.rmSync(projectFile, { force: true });
  await runProgram(path.join(binDir(), 'leafline-cli'), ['import', ...sources, '-o', projectFile]);
  return projectFile;
}

/**
 * @typedef {object} MovieOptions
 * @property {string} [role] the role of its Metadata tag (none without)
 * @property {string[]} [rects] rectangles of one colour: "x,y,w,h,RRGGBB" in pixels
 * @property {boolean} [compress] a CWS file
 */

/**
 * Writes a movie file with mkmovie.
 * @param {string} file
 * @param {number} width
 * @param {number} height
 * @param {MovieOptions} [options]
 */
export async function makeMovie(file, width, height, { role = '', rects = [], compress = false } = {}) {
  const args = [file, String(width), String(height)];
  if (role) args.push(role);
  if (compress) args.push('-z');
  for (const r of rects) args.push('--rect', r);
  await runProgram(path.join(appDir(), 'mkmovie'), args);
  return fs.readFileSync(file);
}

/**
 * A copy of a project file with its documents changed: edit gets the folder the project
 * was unpacked into and changes what it likes there; the folder is packed again into out.
 * @param {string} projectFile
 * @param {string} out
 * @param {(folder: string) => void} edit
 */
export function editProject(projectFile, out, edit) {
  const folder = out + '.files';
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  execFileSync('unzip', ['-q', projectFile, '-d', folder]);
  edit(folder);
  fs.rmSync(out, { force: true });
  execFileSync('zip', ['-q', '-r', '-X', out, '.'], { cwd: folder });
  return out;
}

/**
 * Replaces text in a file; a pattern that matches nothing is an error (a test must not
 * quietly lose what it sets up).
 * @param {string} file
 * @param {string | RegExp} from
 * @param {string} to
 */
export function replaceIn(file, from, to) {
  const text = fs.readFileSync(file, 'utf8');
  const changed = text.replace(from, to);
  if (changed === text) throw new Error(`${file}: nothing matches ${from}`);
  fs.writeFileSync(file, changed);
}
