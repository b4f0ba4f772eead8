// node web/site.mjs PROGRAMS OUT BIN ICONS [IMAGES]: writes the web edition's site into OUT:
// index.html, one page per program and one page with each program's entry file, from the
// templates, pages.json and each program's record (its title, summary and notes, from
// kendo_about); each program's .js and .wasm (from PROGRAMS), its picture, its icons and web app
// manifest (from ICONS, the icons the build cuts from pictures of the programs), page.js and
// style.css, minified, and the service worker (web/offline.mjs). The native tools in BIN give each
// program's keys (its key map) and each program's glTF asset (a download the page links to, never
// loaded with it). The stage images come from IMAGES (BIN, where the build writes them, unless
// given); a page makes those that are kendo_textures' itself (web/stage.mjs) and downloads the
// others. A page names the sizes of the files it downloads, for its progress.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import * as minify from './minify.mjs';
import {writeManifests, writeWorker} from './offline.mjs';
import {stageData} from './stage.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..');
const [programs, out, bin, icons, images = bin, ...more] = process.argv.slice(2);
if (!programs || !out || !bin || !icons || more.length) {
  console.error('usage: node web/site.mjs PROGRAMS OUT BIN ICONS [IMAGES]');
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
const fill = (text, values) => text.replace(/{{(\w+)}}/g, (_, key) => {
  if (!(key in values)) throw new Error(`web/site.mjs: no value for {{${key}}}`);
  return values[key];
});
const label = (key) => (key === ' ' ? 'space' : key);
const capital = (s) => s[0].toUpperCase() + s.slice(1);
const size = (file) => fs.statSync(path.join(out, file)).size;
const kb = (n) => `${Math.round(n / 1000)} KB`;

// The keypad: every key of the key map in its order, but "q", which ends the program, set apart
// beside them.
function keypad(keys) {
  const button = (indent, kind) => ([key, does]) =>
    `${indent}<button type="button"${kind ? ` class="${kind}"` : ''} data-key="${escape(key)}" ` +
    `aria-label="${escape(label(key))}: ${escape(does)}" title="${escape(does)}" disabled>${label(key)}</button>`;
  const others = keys.filter(([key]) => key !== 'q');
  return ['      <div class="keys">',
          ...others.map(([key, does]) => button('        ', key === ' ' ? 'wide' : '')([key, does])),
          '      </div>',
          ...keys.filter(([key]) => key === 'q').map(button('      ', 'quit'))].join('\n');
}

fs.mkdirSync(out, {recursive: true});
for (const f of stageImages.filter((f) => fs.existsSync(path.join(images, f)))) {
  fs.copyFileSync(path.join(images, f), path.join(out, f));
}
const stage = await stageData({names: stageImages, dir: out, textures: path.join(bin, 'kendo_textures'),
                               wasm: path.join(programs, 'stage_images.wasm')});
const script = await minify.script(['page.js', 'stage.js', 'offline.js'].map(template).join('\n'));
const style = minify.style(template('style.css'));
const page = template('page.html'), source = template('source.html');
const entries = [];
for (const p of site.programs) {
  Object.assign(p, JSON.parse(tool('kendo_about', p.name, 'json')));
  p.keys = keysOf(p.name);
  p.textures = p.images ? stageImages : [];
  for (const ext of ['js', 'wasm']) {
    fs.copyFileSync(path.join(programs, `${p.name}.${ext}`), path.join(out, `${p.name}.${ext}`));
  }
  fs.copyFileSync(path.join(root, p.picture), path.join(out, `${p.name}.png`));
  fs.copyFileSync(path.join(icons, '32x32', 'apps', `${p.name}.png`), path.join(out, `${p.name}-icon.png`));
  tool('kendo_gltf', p.name, '-o', path.join(out, `${p.name}.glb`));

  const rows = ['      <tr><th scope="col">key</th><th scope="col">what it does</th></tr>',
                ...p.keys.map(([key, does]) =>
                  `      <tr><th scope="row"><kbd>${label(key)}</kbd></th><td>${escape(does)}</td></tr>`)].join('\n');
  // What the page downloads, fetched side by side from the start; it makes the images it can.
  const made = Object.fromEntries(p.textures.filter((f) => f in stage.made).map((f) => [f, stage.made[f]]));
  // An image the site lacks is asked for all the same: the program says it is missing.
  const loads = [`${p.name}.wasm`, ...p.textures.filter((f) => !(f in made))];
  const preloads = [`<link rel="preload" href="${p.name}.js" as="script">`,
                    ...loads.map((f) => `<link rel="preload" href="${f}" as="fetch" crossorigin>`)].join('\n');
  const program = JSON.stringify({name: p.name, textures: p.textures, largestTexture: site.largestTexture,
                                  linkKeys: site.linkKeys,
                                  sizes: Object.fromEntries(loads.map((f) => [f, fs.existsSync(path.join(out, f)) ? size(f) : 0]))});
  const sourcePage = `${p.name}-source.html`;
  // The page's style and script are in it: it asks for nothing before its first paint, and its
  // downloads start at once.
  fs.writeFileSync(path.join(out, `${p.name}.html`), fill(page, {
    style, script, stage: Object.keys(made).length
      ? `<script type="application/wasm" id="stage-images">${stage.module}</script>\n` +
        `<script>startStage(${JSON.stringify(p.textures.map((f) => made[f] ?? null))});</script>` : '',
    name: p.name, title: escape(p.title), summary: escape(p.summary), Summary: escape(capital(p.summary)),
    preloads, keypad: keypad(p.keys), rows, notes: escape(p.notes), program, source: sourcePage,
    sourcePath: escape(p.source), glbSize: kb(size(`${p.name}.glb`))}));
  fs.writeFileSync(path.join(out, sourcePage), fill(source, {
    name: p.name, path: escape(p.source),
    text: escape(fs.readFileSync(path.join(root, p.source), 'utf8'))}));

  entries.push(`  <li class="program">
    <a href="${p.name}.html"><img src="${p.name}.png" width="540" height="420" alt="${p.name} at start"></a>
    <div><h2><a href="${p.name}.html">${p.name}</a></h2><p>${escape(capital(p.summary))}.</p>
    <p>Keys: ${p.keys.map(([key]) => `<kbd>${label(key)}</kbd>`).join(' ')}</p></div>
  </li>`);
}
fs.writeFileSync(path.join(out, 'index.html'), fill(template('index.html'), {programs: entries.join('\n')}));
fs.writeFileSync(path.join(out, 'page.js'), script);
fs.writeFileSync(path.join(out, 'style.css'), style);
writeManifests(out, site.programs, icons);
await writeWorker(out);
