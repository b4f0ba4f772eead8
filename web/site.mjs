// node web/site.mjs PROGRAMS OUT BIN ICONS [IMAGES]: writes the web edition's site into OUT:
// index.html, one page per program and one page with each program's entry file, from the
// templates, pages.json and each program's record (its title, summary and notes, from
// kendo_about); each program's .js and .wasm (from PROGRAMS), its picture, its icons and web app
// manifest (from ICONS, the icons the build cuts from pictures of the programs), page.js and
// style.css, minified, the GIF encoder of "Save clip" (gifenc, from the npm packages in
// build-web/server/node_modules) and the service worker (web/offline.mjs). The native tools in BIN give
// each program's keys (its key map: each key's word, group and action, and how a held key
// repeats), the window's size (kendo_about --window json) and each program's glTF asset (a
// download the page links to, never loaded with it). The stage images come from IMAGES (BIN,
// where the build writes them, unless given); a page makes those that are kendo_textures' itself
// (web/stage.mjs) and downloads the others. A page names the sizes of the files it downloads, for
// its progress.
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
// The program's keys in the order of its key map, each {key (as typed), name, action, group, word,
// does, amount}, and how a held key repeats ({delayMs, perSecond}).
const keysOf = (name) => JSON.parse(tool('kendo_keys', name, 'json'));
const windowSize = JSON.parse(tool('kendo_about', '--window', 'json'));
const stageImages = tool('kendo_textures', '--names').trim().split('\n');
const site = JSON.parse(fs.readFileSync(path.join(here, 'pages.json'), 'utf8'));
const template = (name) => fs.readFileSync(path.join(here, name), 'utf8');
const escape = (s) => s.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const fill = (text, values) => text.replace(/{{(\w+)}}/g, (_, key) => {
  if (!(key in values)) throw new Error(`web/site.mjs: no value for {{${key}}}`);
  return values[key];
});
const capital = (s) => s[0].toUpperCase() + s.slice(1);
const size = (file) => fs.statSync(path.join(out, file)).size;
const kb = (n) => `${Math.round(n / 1000)} KB`;

// The keypad: the keys of the key map in their order, grouped (the camera's, the figure's, and
// the key that ends the program set apart); each button shows its key and its word, and says
// what it does in full as its description.
const kGroups = [['camera', 'Camera'], ['figure', 'Figure'], ['quit', null]];
function keypad(keys) {
  const button = (indent) => ({key, name, group, word, does}) =>
    `${indent}<button type="button"${group === 'quit' ? ' class="quit"' : ''} data-key="${escape(key)}" ` +
    `title="${escape(does)}" disabled><kbd>${escape(name)}</kbd> <span>${escape(word)}</span></button>`;
  return kGroups.flatMap(([group, caption]) => {
    const mine = keys.filter((k) => k.group === group);
    if (mine.length === 0) return [];
    if (caption === null) return mine.map(button('      '));
    return [`      <div class="group ${group}" role="group" aria-labelledby="keys-${group}">`,
            `        <span class="caption" id="keys-${group}">${caption}</span>`,
            ...mine.map(button('        ')), '      </div>'];
  }).join('\n');
}

// What the gestures over the canvas press: a drag to the right the orbit key that takes away
// (the scene turns with the finger), to the left the one that adds; a pinch outwards (or the wheel away from the user) the zoom key
// that brings the camera closer, inwards the one that moves it away. The orbit's step, in
// radians, sets how far a drag goes for each press.
function gestures(keys) {
  const of = (action) => keys.filter((k) => k.action === action).sort((a, b) => a.amount - b.amount);
  const orbit = of('orbit'), zoom = of('zoom');
  if (orbit.length !== 2 || zoom.length !== 2) throw new Error('web/site.mjs: a program without two orbit and two zoom keys');
  return {left: orbit[1].key, right: orbit[0].key, closer: zoom[0].key, away: zoom[1].key,
          orbitStep: Math.abs(orbit[0].amount)};
}

// The GIF encoder, as its package builds it for browsers, with its licence in front.
function gifEncoder() {
  const dir = path.join(root, 'build-web', 'server', 'node_modules', 'gifenc');
  const licence = fs.readFileSync(path.join(dir, 'LICENSE.md'), 'utf8').trim();
  const code = fs.readFileSync(path.join(dir, 'dist', 'gifenc.esm.js'), 'utf8')
    .replace(/\n\/\/# sourceMappingURL=.*\s*$/, '\n');
  return `/* gifenc ${JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version}, ` +
    `from the npm registry.\n${licence.replaceAll('*/', '* /')}\n*/\n${code}`;
}

fs.mkdirSync(out, {recursive: true});
for (const f of stageImages.filter((f) => fs.existsSync(path.join(images, f)))) {
  fs.copyFileSync(path.join(images, f), path.join(out, f));
}
const stage = await stageData({names: stageImages, dir: out, textures: path.join(bin, 'kendo_textures'),
                               wasm: path.join(programs, 'stage_images.wasm')});
const script = await minify.script(['page.js', 'stage.js', 'offline.js'].map(template).join('\n'));
const page = template('page.html'), source = template('source.html');
// The window's size, which the canvas keeps the shape of, in the style of every page.
const style = minify.style(fill(template('style.css'),
                                {windowWidth: windowSize.width, windowHeight: windowSize.height}));
const entries = [];
for (const p of site.programs) {
  Object.assign(p, JSON.parse(tool('kendo_about', p.name, 'json')));
  const {keys, repeat} = keysOf(p.name);
  p.keys = keys;
  p.textures = p.images ? stageImages : [];
  for (const ext of ['js', 'wasm']) {
    fs.copyFileSync(path.join(programs, `${p.name}.${ext}`), path.join(out, `${p.name}.${ext}`));
  }
  fs.copyFileSync(path.join(root, p.picture), path.join(out, `${p.name}.png`));
  fs.copyFileSync(path.join(icons, '32x32', 'apps', `${p.name}.png`), path.join(out, `${p.name}-icon.png`));
  tool('kendo_gltf', p.name, '-o', path.join(out, `${p.name}.glb`));

  const rows = ['      <tr><th scope="col">key</th><th scope="col">what it does</th></tr>',
                ...p.keys.map(({name, does}) =>
                  `      <tr><th scope="row"><kbd>${escape(name)}</kbd></th><td>${escape(does)}</td></tr>`)].join('\n');
  // What the page downloads, fetched side by side from the start; it makes the images it can.
  const made = Object.fromEntries(p.textures.filter((f) => f in stage.made).map((f) => [f, stage.made[f]]));
  // An image the site lacks is asked for all the same: the program says it is missing.
  const loads = [`${p.name}.wasm`, ...p.textures.filter((f) => !(f in made))];
  const preloads = [`<link rel="preload" href="${p.name}.js" as="script">`,
                    ...loads.map((f) => `<link rel="preload" href="${f}" as="fetch" crossorigin>`)].join('\n');
  const program = JSON.stringify({name: p.name, textures: p.textures, largestTexture: site.largestTexture,
                                  linkKeys: site.linkKeys, clipFrames: site.clipFrames,
                                  window: {width: windowSize.width, height: windowSize.height}, repeat,
                                  gestures: gestures(p.keys),
                                  sizes: Object.fromEntries(loads.map((f) => [f, fs.existsSync(path.join(out, f)) ? size(f) : 0]))});
  const sourcePage = `${p.name}-source.html`;
  // The page's style and script are in it: it asks for nothing before its first paint, and its
  // downloads start at once.
  fs.writeFileSync(path.join(out, `${p.name}.html`), fill(page, {
    style, script, windowWidth: windowSize.width, windowHeight: windowSize.height,
    stage: Object.keys(made).length
      ? `<script type="application/wasm" id="stage-images">${stage.module}</script>\n` +
        `<script>startStage(${JSON.stringify(p.textures.map((f) => made[f] ?? null))});</script>` : '',
    name: p.name, title: escape(p.title), summary: escape(p.summary), Summary: escape(capital(p.summary)),
    preloads, keypad: keypad(p.keys), rows, clipFrames: site.clipFrames, notes: escape(p.notes), program, source: sourcePage,
    sourcePath: escape(p.source), glbSize: kb(size(`${p.name}.glb`))}));
  fs.writeFileSync(path.join(out, sourcePage), fill(source, {
    name: p.name, path: escape(p.source),
    text: escape(fs.readFileSync(path.join(root, p.source), 'utf8'))}));

  entries.push(`  <li class="program">
    <a href="${p.name}.html"><img src="${p.name}.png" width="${windowSize.width}" height="${windowSize.height}" alt="${p.name} at start"></a>
    <div><h2><a href="${p.name}.html">${p.name}</a></h2><p>${escape(capital(p.summary))}.</p></div>
  </li>`);
}
fs.writeFileSync(path.join(out, 'index.html'), fill(template('index.html'), {programs: entries.join('\n')}));
fs.writeFileSync(path.join(out, 'page.js'), script);
fs.writeFileSync(path.join(out, 'style.css'), style);
fs.writeFileSync(path.join(out, 'gifenc.js'), gifEncoder());
writeManifests(out, site.programs, icons);
await writeWorker(out);
