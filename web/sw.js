// The site's service worker. The site build writes it with kSite in front: every page and every
// file the pages load (not the stage images the pages make), each with the start of its SHA-256,
// the same of the glTF downloads, and for each page the files it loads and the pages it links to.
// It keeps one build of the site in one cache, each file under its name and digest, and takes only
// bytes whose digest is the build's: so a page seen once opens with no network, and never from
// files of two builds. On installing, it keeps the pages open in the browser, the pages they link
// to and what they all load; once serving, the rest of the site when a page asks it to, and a
// download once it has been downloaded. A new build is a new sw.js (its digests change), which the
// browser fetches when a page is opened or asks for it: the new worker keeps the new files beside
// the old ones, takes over at once and drops what the new build no longer has; the pages learn of
// it by their controller changing.
'use strict';

const kCache = 'orvante-site';

// The name of a file of the site from an address in this worker's scope, or null: "" is the index.
function fileOf(address) {
  const url = new URL(address);
  if (url.origin !== location.origin) return null;
  const scope = new URL(registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return null;
  const file = decodeURIComponent(url.pathname.slice(scope.length)) || 'index.html';
  return file in kSite.files || file in kSite.downloads ? file : null;
}

const digestOf = (file) => kSite.files[file] ?? kSite.downloads[file];
const keyOf = (file) => new URL(`${file}?sha256=${digestOf(file)}`, registration.scope).href;

async function digest(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Puts `response` for `file` into the cache if its bytes are this build's; true when it did.
async function keepResponse(cache, file, response) {
  if (response.status !== 200) return false;
  if ((await digest(await response.clone().arrayBuffer())) !== digestOf(file)) return false;
  await cache.put(keyOf(file), response);
  return true;
}

// Keeps each of `files` not yet kept, asking the server (which answers "not modified" for what the
// browser already has). Unless `lenient`, a file that cannot be had, or whose bytes are not this
// build's (the site was built again meanwhile), fails the whole.
async function keep(files, lenient = false) {
  const cache = await caches.open(kCache);
  await Promise.all(files.map(async (file) => {
    if (await cache.match(keyOf(file))) return;
    let ok = false;
    try {
      ok = await keepResponse(cache, file, await fetch(file, {cache: 'no-cache'}));
    } catch {
      ok = false;
    }
    if (!ok && !lenient) throw new Error(`sw.js: ${file} could not be kept`);
  }));
}

// The pages open in the browser, those they link to, and every file these load.
async function openPages() {
  const open = await clients.matchAll({type: 'window', includeUncontrolled: true});
  const pages = new Set(open.map((c) => fileOf(c.url)).filter((f) => f in kSite.pages));
  for (const page of [...pages]) for (const linked of kSite.pages[page].links) pages.add(linked);
  const files = new Set(pages);
  for (const page of pages) for (const f of kSite.pages[page].loads) files.add(f);
  return [...files];
}

self.addEventListener('install', (e) => {
  e.waitUntil(openPages().then((files) => keep(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const current = new Set([...Object.keys(kSite.files), ...Object.keys(kSite.downloads)].map(keyOf));
    await Promise.all((await cache.keys()).filter((r) => !current.has(r.url)).map((r) => cache.delete(r)));
    await clients.claim();
  })());
});

self.addEventListener('message', (e) => {
  if (e.data !== 'keep the site') return;
  e.waitUntil(keep(Object.keys(kSite.files), true).then(async () => {
    const cache = await caches.open(kCache);
    const all = await Promise.all(Object.keys(kSite.files).map((f) => cache.match(keyOf(f))));
    if (all.every(Boolean)) e.source.postMessage('site kept');
  }));
});

// A file of this build comes from the cache; one not kept yet from the network, and is kept if it
// is this build's. Anything else (a stage image, a file of no build) goes to the network as usual.
self.addEventListener('fetch', (e) => {
  const file = e.request.method === 'GET' ? fileOf(e.request.url) : null;
  if (file === null) return;
  e.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(keyOf(file));
    if (kept) return kept;
    const response = await fetch(e.request);
    e.waitUntil(keepResponse(cache, file, response.clone()).catch(() => false));
    return response;
  })());
});
