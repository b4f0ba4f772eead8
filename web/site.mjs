// node web/site.mjs PROGRAMS OUT BIN: writes the web edition's pages into OUT, index.html and one
// page per program from the templates and pages.json, and copies in each program's .js and .wasm
// (from PROGRAMS), its picture, page.js and style.css. Each program's keys come from its key map
// and the stage images' names from the texture tool, both native tools in BIN. The textures are not
// written here: the texture tool writes them into OUT (web/build.sh).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [programs, out, bin] = process.argv.slice(2);
if (!programs || !out || !bin) {
  console.error('usage: node web/site.mjs PROGRAMS OUT BIN');
  process.exit(2);
}
const tool = (name, ...args) => execFileSync(path.join(bin, name), args, {encoding: 'utf8'});
// Each key as [key as typed, what it does], in the order of the program's key map.
const keysOf = (name) => tool('kendo_keys', name, 'tsv').trim().split('\n').map((line) => {
  const [key, does] = line.split('\t');
  return [key === 'space' ? ' ' : key, does];
});
const stageImages = tool('kendo_textures', '--names').trim().split('\n');
const site = JSON.parse(fs.readFileSync(path.join(here, 'pages.json'), 'utf8'));
const template = (name) => fs.readFileSync(path.join(here, name), 'utf8');
const escape = (s) => s.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const fill = (text, values) => text.replace(/{{(\w+)}}/g, (_, key) => values[key]);
const label = (key) => (key === ' ' ? 'space' : key);

fs.mkdirSync(out, {recursive: true});
const page = template('page.html');
const entries = [];
for (const p of site.programs) {
  p.keys = keysOf(p.name);
  p.textures = p.images ? stageImages : [];
  const rows = p.keys.map(([key, does]) =>
    `      <tr><td><button type="button" tabindex="-1" data-key="${escape(key)}">${label(key)}</button></td>` +
    `<td>${escape(does)}</td></tr>`).join('\n');
  const program = JSON.stringify({name: p.name, textures: p.textures,
                                  largestTexture: site.largestTexture});
  fs.writeFileSync(path.join(out, `${p.name}.html`), fill(page, {
    name: p.name, summary: escape(p.summary), rows, notes: escape(p.notes), program}));
  for (const ext of ['js', 'wasm']) {
    fs.copyFileSync(path.join(programs, `${p.name}.${ext}`), path.join(out, `${p.name}.${ext}`));
  }
  fs.copyFileSync(path.join(here, '..', p.picture), path.join(out, `${p.name}.png`));
  entries.push(`  <div class="program">
    <a href="${p.name}.html"><img src="${p.name}.png" alt="${p.name} at start"></a>
    <div><h2><a href="${p.name}.html">${p.name}</a></h2><p>${escape(p.summary)}.</p>
    <p>Keys: ${p.keys.map(([key]) => `<code>${label(key)}</code>`).join(' ')}</p></div>
  </div>`);
}
fs.writeFileSync(path.join(out, 'index.html'), fill(template('index.html'), {programs: entries.join('\n')}));
for (const file of ['page.js', 'style.css']) fs.copyFileSync(path.join(here, file), path.join(out, file));
