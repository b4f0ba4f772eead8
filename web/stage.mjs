// The site build's part of the stage images the pages make themselves: which images of the site are
// the ones kendo_textures makes, and the module that makes them in the page. An image is made in
// the page when the site's file is byte for byte what kendo_textures writes and what the page's own
// code (web/stage.js, run here as the page runs it, over the module tools/textures compiles to
// WebAssembly) makes; any other (a user's own) is downloaded.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));

// What the page's worker makes of the module `wasm`: {files, sums} for the slots 0 to count - 1.
function makeAsThePage(wasm, count) {
  return new Promise((resolve, reject) => {
    const scope = vm.createContext({
      WebAssembly, onmessage: null,
      postMessage: (m) => (m.error ? reject(new Error(m.error)) : resolve(m)),
    });
    vm.runInContext(`${fs.readFileSync(path.join(here, 'stage.js'), 'utf8')}\nstageWorker();`, scope);
    scope.onmessage({data: {wasm: new Uint8Array(wasm), slots: Array.from({length: count}, (_, i) => i)}});
  });
}

// For the stage images `names` as the site holds them in `dir`: {made, module}, where made gives
// the checksum of each image the page makes (the others it downloads) and module is the module
// (base64) when it makes any. `textures` is kendo_textures; `wasm` the module's file.
export async function stageData({names, dir, textures, wasm}) {
  const native = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-stage-'));
  let generated;
  try {
    execFileSync(textures, [native]);
    generated = names.map((name) => fs.readFileSync(path.join(native, name)));
  } finally {
    fs.rmSync(native, {recursive: true, force: true});
  }
  const module = fs.readFileSync(wasm);
  const page = await makeAsThePage(module, names.length);
  const made = {};
  for (const [slot, name] of names.entries()) {
    if (!Buffer.from(page.files[slot]).equals(generated[slot])) {
      console.error(`web/stage.mjs: the page makes ${name} otherwise than kendo_textures: it downloads it`);
      continue;
    }
    const file = path.join(dir, name);
    if (fs.existsSync(file) && fs.readFileSync(file).equals(generated[slot])) made[name] = page.sums[slot];
  }
  return {made, module: Object.keys(made).length ? module.toString('base64') : null};
}
