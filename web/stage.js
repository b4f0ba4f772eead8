// The stage images of a program's page, made in the page when the site holds the ones
// kendo_textures makes: the site build puts into the page the module that makes them
// (tools/textures compiled to WebAssembly, in a data block #stage-images) and the CRC-32 of each
// file it made the same. Workers run the module while the program's own files download and give
// the files, each with its checksum; a file whose checksum is not the build's, or that could not
// be made, is downloaded as any image of the site's own is.
'use strict';

// In a worker: makes the stage files of the slots it is given with the module and gives them with
// their checksums (CRC-32, as zlib computes it), or an error. It uses nothing from outside itself.
function stageWorker() {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  const crc32 = (bytes) => {
    let c = -1;
    for (let i = 0; i < bytes.length; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return ((c ^ -1) >>> 0).toString(16).padStart(8, '0');
  };
  onmessage = async ({data: {wasm, slots}}) => {
    try {
      const quit = (code) => {
        throw new Error(`the stage images' module stopped (${code})`);
      };
      const {instance} = await WebAssembly.instantiate(wasm, {wasi_snapshot_preview1: {proc_exit: quit}});
      const made = instance.exports;
      made._initialize();
      const files = slots.map((slot) => {
        const at = made.kendo_stage_file(slot);
        return new Uint8Array(made.memory.buffer, at, made.kendo_stage_size()).slice();
      });
      postMessage({files, sums: files.map(crc32)}, files.map((f) => f.buffer));
    } catch (e) {
      postMessage({error: String(e)});
    }
  };
}

// The files of the slots with a checksum in `sums` as the page made them on an earlier visit, kept
// in the browser's cache storage under their checksums, or null when one of them is not there.
const kStageKept = 'orvante-stage-images';
const keptKey = (slot, sum) => `stage-image-${slot}?crc32=${sum}`;

async function keptStageFiles(sums) {
  try {
    const cache = await caches.open(kStageKept);
    const files = await Promise.all(sums.map(async (sum, slot) => {
      if (!sum) return {};
      const kept = await cache.match(keptKey(slot, sum));
      return kept && {bytes: new Uint8Array(await kept.arrayBuffer()), sum};
    }));
    return files.every(Boolean) ? files : null;
  } catch {
    return null;
  }
}

// Keeps the files made now for the next visit, in place of any kept before.
async function keepStageFiles(files) {
  try {
    const cache = await caches.open(kStageKept);
    for (const old of await cache.keys()) await cache.delete(old);
    for (const [slot, f] of files.entries()) if (f?.bytes) await cache.put(keptKey(slot, f.sum), new Response(f.bytes));
  } catch {
    // The next visit makes them again.
  }
}

// Starts making the stage files of the slots with a checksum in `sums` (null for an image the
// page downloads) with the module of the data block #stage-images, in two workers side by side
// (each worker costs some time to start: on this project's machine two made the four images in
// 45 ms, one in 70 ms and four in 55 ms), while the page goes on; on a later visit the page takes
// the files it made before, if the browser kept them. window.kendoStage is then the promise of
// [{bytes, sum}] in the order of the slots, or of null when the page cannot make them (no worker,
// a module the browser refuses); window.kendoStage.sums are the checksums.
function startStage(sums) {
  let wasm, source;
  try {
    wasm = Uint8Array.from(atob(document.getElementById('stage-images').textContent.trim()), (c) => c.charCodeAt(0));
    source = URL.createObjectURL(new Blob([`(${stageWorker})()`], {type: 'text/javascript'}));
  } catch {
    window.kendoStage = {sums, files: Promise.resolve(null)};
    return;
  }
  const run = (slots) => new Promise((resolve) => {
    let worker;
    const done = (files) => {
      worker?.terminate();
      resolve(files);
    };
    try {
      worker = new Worker(source);
      worker.onmessage = ({data}) => done(data.files?.map((bytes, i) => ({slot: slots[i], bytes, sum: data.sums[i]})) ?? null);
      worker.onerror = () => done(null);
      worker.postMessage({wasm, slots});
    } catch {
      done(null);
    }
  });
  const make = async () => {
    const slots = sums.flatMap((sum, slot) => (sum ? [slot] : []));
    const made = await Promise.all([0, 1].map((k) => run(slots.filter((_, i) => i % 2 === k))));
    URL.revokeObjectURL(source);
    if (made.includes(null)) return null;
    const files = [];
    for (const f of made.flat()) files[f.slot] = f;
    keepStageFiles(files);
    return files;
  };
  window.kendoStage = {sums, files: keptStageFiles(sums).then((kept) => kept ?? make())};
}

// [file, bytes] for each of `textures` (bytes null when the site does not have the file): made in
// the page where its data gives the file's checksum (startStage) and the page made the same, else
// downloaded, at most `limit` bytes of it, telling `progress` of what comes.
function stageImages(textures, limit, progress) {
  const {sums = [], files = Promise.resolve(null)} = window.kendoStage ?? {};
  return Promise.all(textures.map(async (file, slot) => {
    const mine = sums[slot] ? (await files)?.[slot] : null;
    if (mine && mine.sum === sums[slot]) return [file, mine.bytes];
    return [file, await fetchAtMost(file, limit, progress)];
  }));
}
