// The page around one program of the web edition. It loads the program's files and the textures
// it reads, starts it, shows what it prints, gives it the keys typed on the page as its native
// window would, turns the key buttons into key presses, counts the frames it draws in
// document.body.dataset.frames, and says on the page what stops it: a page opened from a file, no
// WebGL 2, a file missing or broken, the picture lost for a while, the program's end.
// window.kendo keeps each frame's CPU time (ms), the time of the first frame, and the characters
// given to the program.
'use strict';

const kServeCommand = './run.sh web';

// Of the keys with names, those the native window turns into a character; it gives none for the
// others (arrows, function keys, the modifiers themselves), and none for Shift+Tab.
const kNamedKeys = {Enter: 13, Tab: 9, Escape: 27, Backspace: 8, Delete: 127};

// The character Ctrl makes of `c`, as Xlib makes it: letters and @ [ \ ] ^ _ ` { | } ~ and the
// space bar give 0 to 31, "2" gives 0, "3" to "7" give 27 to 31, "8" gives 127, "/" 31; any
// other character stays as it is.
function controlCharacter(c) {
  if ((c >= 0x40 && c < 0x7f) || c === 0x20) return c & 0x1f;
  if (c === 0x32) return 0;
  if (c >= 0x33 && c <= 0x37) return c - 0x33 + 0x1b;
  if (c === 0x38) return 0x7f;
  if (c === 0x2f) return 0x1f;
  return c;
}

// The character the native window (X, through freeglut) gives the program for a key press, or
// null for none. Shift and Caps Lock are already in event.key, as the system's keyboard layout
// made it; Ctrl makes a control character (but not as part of AltGr); Alt and the system key
// change nothing. X gives one byte, so a character past 255 gives none.
function nativeCharacter(e) {
  const chars = [...e.key];
  if (chars.length !== 1) {
    if (e.key === 'Tab' && e.shiftKey) return null;
    return kNamedKeys[e.key] ?? null;
  }
  const c = chars[0].codePointAt(0);
  if (c > 0xff) return null;
  return e.ctrlKey && !e.getModifierState('AltGraph') ? controlCharacter(c) : c;
}

// A button presses its key at once and, held down, again and again like a held key.
function holdToRepeat(button, press) {
  let timer = null;
  const stop = () => {
    clearTimeout(timer);
    timer = null;
  };
  const repeat = (delay) => {
    timer = setTimeout(() => {
      press();
      repeat(35);
    }, delay);
  };
  button.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    stop();
    press();
    repeat(400);
  });
  for (const type of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(type, stop);
}

// The sentence for a page opened from a file, or null for a served page.
function notServed() {
  if (location.protocol !== 'file:') return null;
  return 'This page needs a web server: a browser does not let a page opened from a file load ' +
    `the program's files. In the project's folder run ${kServeCommand}, then open ` +
    'http://127.0.0.1:8000/ in the browser.';
}

// The index: the same sentence when it is opened from a file.
function sayIfNotServed(element) {
  const text = notServed();
  if (text === null) return;
  element.textContent = text;
  element.hidden = false;
}

// The sentence for a browser with no WebGL 2 for the canvas, or null when it has it.
function noWebgl2(canvas, attributes) {
  if (canvas.getContext('webgl2', attributes)) return null;
  const one = document.createElement('canvas').getContext('webgl') !== null;
  return (one ? 'This browser gives the page WebGL 1 only, and the program draws with WebGL 2'
              : 'This browser gives the page no WebGL, which the program draws with') +
    '. It may be turned off in the browser\'s settings, or not offered for this graphics driver.';
}

// The server's answer in words: "404 Not Found".
const answer = (response) => `${response.status} ${response.statusText}`.trim();

// The first `limit` bytes of `file` at most, or null when the site does not have it. The rest is
// never read: a program reads no more of an image than its header and its pixels.
async function fetchAtMost(file, limit) {
  try {
    const response = await fetch(file);
    if (!response.ok) return null;
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    while (size < limit) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
    }
    if (size >= limit) reader.cancel();
    const bytes = new Uint8Array(Math.min(size, limit));
    let at = 0;
    for (const c of chunks) {
      const n = Math.min(c.length, bytes.length - at);
      bytes.set(c.subarray(0, n), at);
      at += n;
    }
    return bytes;
  } catch {
    return null;
  }
}

// The program's compiled code: its bytes, or an error saying why there are none.
async function fetchProgram(file) {
  let response;
  try {
    response = await fetch(file);
  } catch (e) {
    throw new Error(`${file} could not be loaded (${e.message}).`);
  }
  if (!response.ok) throw new Error(`${file} is missing from the site: the server answered ${answer(response)}.`);
  return response.arrayBuffer();
}

// Why a compiled module does not start: broken, or not the one its script was built with.
function wasmFailure(file, script, e) {
  if (e instanceof WebAssembly.LinkError) {
    return `${file} does not belong with ${script}: the two come from different builds (${e.message}).`;
  }
  return `${file} is broken: it is not WebAssembly the browser can compile (${e.message}).`;
}

function startProgram({name, textures, largestTexture}) {
  const body = document.body;
  const canvas = document.getElementById('canvas');
  const output = document.getElementById('output');
  const keyButtons = document.querySelectorAll('button[data-key]');
  const state = (window.kendo = {frameMs: [], firstFrameMs: null, keys: [], exitStatus: null});
  body.dataset.frames = '0';
  let stopped = false;

  // A sentence over the picture; null takes it away.
  const notice = (text) => {
    const p = document.getElementById('notice');
    p.textContent = text ?? '';
    p.hidden = text === null;
  };
  // The program cannot go on, or never started: the page says why (null: it has said it), and
  // the keys go dead.
  const stop = (text) => {
    stopped = true;
    if (text !== null) notice(text);
    for (const b of keyButtons) b.disabled = true;
  };
  const cannotStart = (why) => stop(`${why} The program cannot start.`);
  const ended = (status) => {
    state.exitStatus = status;
    body.dataset.ended = String(status);
    document.getElementById('ended-text').textContent = status === 0
      ? `${name} has ended: "q" quits it, as in its window.`
      : `${name} stopped with exit status ${status}; what it printed is beside the picture.`;
    document.getElementById('ended').hidden = false;
    stop(null);
  };

  const served = notServed();
  if (served !== null) return cannotStart(served);
  // The program's window asks for this context (RGB with depth, no multisampling). The page
  // makes it first, so that each frame stays in the canvas to be saved or compared.
  const missing = noWebgl2(canvas, {alpha: false, depth: true, stencil: false, antialias: false,
                                    preserveDrawingBuffer: true});
  if (missing !== null) return cannotStart(missing);
  // The layer draws the picture again when the context comes back; the program goes on meanwhile.
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    if (!stopped) {
      notice('The picture is lost for now: the browser has taken the page\'s WebGL context ' +
             'back (after a graphics driver reset, a switch of GPUs or sleep). The program goes ' +
             'on and takes the keys; the picture comes back when the browser gives the context back.');
    }
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (!stopped) notice(null);
  });

  // exit() leaves the program by throwing out of the call that made it (Module.quit below).
  let unwinding = null;
  const give = (c) => {
    if (stopped) return;
    if (state.keys.length < 100000) state.keys.push(c);
    try {
      window.Module._kendo_key(c);
    } catch (e) {
      if (e !== unwinding) throw e;
    }
  };
  // A key pressed with Ctrl, Alt or the system key goes to the program as in its window, and on
  // to the browser too, whose shortcuts keep working; any other key is the program's alone.
  window.addEventListener('keydown', (e) => {
    const c = nativeCharacter(e);
    if (c === null || stopped || !window.Module.calledRun) return;
    if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
    give(c);
  });
  for (const b of keyButtons) holdToRepeat(b, () => give(b.dataset.key.charCodeAt(0)));
  document.getElementById('again').addEventListener('click', () => location.reload());

  const show = (text) => {
    output.textContent += text + '\n';
  };
  const wasmFile = name + '.wasm', script = name + '.js';
  const wasm = fetchProgram(wasmFile);
  // A texture the site does not have is left out of the files: the program says so itself.
  const images = Promise.all(textures.map(
    async (file) => [file, await fetchAtMost(file, 18 + 4 * largestTexture * largestTexture)]));
  window.Module = {
    canvas,
    print: show,
    printErr: show,
    instantiateWasm(imports, receive) {
      wasm.then((bytes) => WebAssembly.instantiate(bytes, imports).catch((e) => {
        throw new Error(wasmFailure(wasmFile, script, e));
      })).then((r) => receive(r.instance, r.module), (e) => cannotStart(e.message));
      return {};
    },
    preRun: [() => {
      window.Module.addRunDependency('stage images');
      images.then((files) => {
        for (const [file, bytes] of files) {
          if (bytes) window.Module.FS.writeFile('/' + file, bytes, {canOwn: true});
        }
        window.Module.removeRunDependency('stage images');
      });
    }],
    frameDrawn(ms) {
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
      if (state.frameMs.length < 100000) state.frameMs.push(ms);
      body.dataset.frames = String(Number(body.dataset.frames) + 1);
    },
    quit(status, toThrow) {
      unwinding = toThrow;
      ended(status);
      throw toThrow;
    },
    onAbort(what) {
      stop(`${name} stopped: ${what}.`);
    },
  };

  // A script that does not parse reports its error here, before its load event.
  let scriptLoaded = false;
  window.addEventListener('error', (e) => {
    if (!scriptLoaded && e.filename && new URL(e.filename).pathname.endsWith('/' + script)) {
      cannotStart(`${script} is broken: ${e.message}.`);
    }
  });
  const tag = document.createElement('script');
  tag.src = script;
  tag.onload = () => {
    scriptLoaded = true;
  };
  tag.onerror = () => {
    fetch(script, {method: 'HEAD'}).then(
      (r) => cannotStart(r.ok ? `${script} could not be run.`
                              : `${script} is missing from the site: the server answered ${answer(r)}.`),
      (e) => cannotStart(`${script} could not be loaded (${e.message}).`));
  };
  document.body.appendChild(tag);
}
