// The site build's part of the pages that work with no network and install on a phone: each
// program's web app manifest with its icons (192 and 512 pixels, cut with the menu icons), and the
// service worker sw.js (web/sw.js with the site's files in front).
//   node web/offline.mjs SITE   writes SITE/sw.js again for the files SITE holds now
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import * as minify from './minify.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kIconSizes = [192, 512];

// The colours of the page as the manifest gives them to the phone (its splash screen and title
// bar): the pages' background and their header's, from the style sheet, in its light scheme (the
// first value a colour variable is given).
function colours() {
  const css = fs.readFileSync(path.join(here, 'style.css'), 'utf8');
  const variable = (name) => new RegExp(`--${name}:\\s*(#[0-9a-f]{3,6})`, 'i').exec(css)?.[1];
  const background = (rule) => {
    const value = new RegExp(`(?:^|\\n)${rule}\\s*{[^}]*\\bbackground:\\s*([^;}]+)`, 'i').exec(css)?.[1].trim();
    return /^var\(--[\w-]+\)$/.test(value ?? '') ? variable(value.slice(6, -1)) : value;
  };
  const [page, header] = [background('body'), background('header')];
  if (!/^#/.test(page ?? '') || !/^#/.test(header ?? '')) {
    throw new Error('web/offline.mjs: web/style.css gives no background colour for body or header');
  }
  return {background_color: page, theme_color: header};
}

// PROGRAM.webmanifest and PROGRAM-192.png, PROGRAM-512.png for each program ({name, title,
// summary}), from the icons the build cut (ICONS/NxN/apps/PROGRAM.png).
export function writeManifests(out, programs, icons) {
  const colour = colours();
  for (const p of programs) {
    const files = kIconSizes.map((n) => {
      const file = `${p.name}-${n}.png`;
      fs.copyFileSync(path.join(icons, `${n}x${n}`, 'apps', `${p.name}.png`), path.join(out, file));
      return {src: file, sizes: `${n}x${n}`, type: 'image/png'};
    });
    const manifest = {
      id: `${p.name}.html`, name: `${p.name}: ${p.title}`, short_name: p.name,
      description: `${p.name}, ${p.summary}, in the browser.`, start_url: `${p.name}.html`, scope: './',
      display: 'standalone', ...colour, icons: files,
    };
    fs.writeFileSync(path.join(out, `${p.name}.webmanifest`), JSON.stringify(manifest, null, 1) + '\n');
  }
}

const kDownloads = /\.(glb|gltf)$/;

// What each page of `out` loads (its scripts, styles, images, preloads, icon, manifest and the
// modules its script imports) and which pages it links to: every file a page loads is named in it. The manifest's icons are the
// browser's to fetch when someone installs the page, with the network it installs with.
function pagesOf(out, files) {
  const pages = {};
  for (const page of files.filter((f) => f.endsWith('.html'))) {
    const html = fs.readFileSync(path.join(out, page), 'utf8');
    // Named in an attribute, or a module its script imports when it needs it ("Save clip"'s encoder).
    const named = new Set([...html.matchAll(/\b(?:href|src)="([^"#?:]+)"|\bimport\(["']\.\/([^"'#?:]+)["']\)/g)]
      .map((m) => m[1] ?? m[2]));
    const ours = [...named].filter((f) => files.includes(f) && !kDownloads.test(f));
    pages[page] = {loads: ours.filter((f) => !f.endsWith('.html')),
                   links: ours.filter((f) => f.endsWith('.html') && f !== page)};
  }
  return pages;
}

// sw.js for the site in `out` as it is: every page, and every file a page loads, with the start of
// its SHA-256 (what the worker checks the bytes it keeps against); and the same of the downloads.
export async function writeWorker(out) {
  const files = fs.readdirSync(out).filter((f) => f !== 'sw.js' && fs.statSync(path.join(out, f)).isFile());
  const pages = pagesOf(out, files);
  const kept = new Set(Object.keys(pages));
  for (const {loads} of Object.values(pages)) loads.forEach((f) => kept.add(f));
  const digests = (list) => Object.fromEntries(list.sort().map((f) => [f,
    crypto.createHash('sha256').update(fs.readFileSync(path.join(out, f))).digest('hex').slice(0, 16)]));
  const site = JSON.stringify({files: digests([...kept]), downloads: digests(files.filter((f) => kDownloads.test(f))), pages});
  const source = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace("'use strict';\n", () => `'use strict';\nconst kSite = ${site};\n`);
  fs.writeFileSync(path.join(out, 'sw.js'), await minify.script(source));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, ...more] = process.argv.slice(2);
  if (!site || more.length) {
    console.error('usage: node web/offline.mjs SITE');
    process.exit(2);
  }
  await writeWorker(site);
}
