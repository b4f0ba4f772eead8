// The page around one program of the web edition. It loads the program's files and the textures
// it reads side by side with visible progress, starts it, shows what it prints, gives it the keys
// typed on the page as its native window would (but for the keys that keep their work on the
// page), turns the keypad's buttons into key presses, counts the frames it draws in
// document.body.dataset.frames, sizes the canvas's buffer to its CSS size times the pixel ratio,
// replays the key script of a link and copies one, saves the picture, goes fullscreen, starts the
// program again as a new instance of its module (nothing downloaded again), and says on the page
// what stops it: a page opened from a file, no WebGL 2, a file missing or broken, the picture lost
// for a while, the program's end.
// window.kendo keeps each frame's CPU time (ms), the time of the first frame, and the characters
// given to the program since it started; window.Module is the running instance.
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

// Keys that keep their work on the page and never reach the program: Tab and Shift+Tab move the
// focus, Enter follows a link or presses a button, Escape leaves fullscreen (natively these only
// draw the same picture again); the space bar presses a focused button.
function pageKey(e) {
  if (['Tab', 'Enter', 'Escape'].includes(e.key)) return true;
  return e.key === ' ' && document.activeElement instanceof HTMLButtonElement;
}

// A key button presses its key at once and, held down, again and again like a held key; pressed
// from the keyboard (Enter, Space) or by assistive technology, it presses its key once.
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
    if (e.button !== 0) return;
    e.preventDefault();
    stop();
    press();
    repeat(400);
  });
  for (const type of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(type, stop);
  button.addEventListener('click', (e) => {
    if (e.detail === 0) press();
  });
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

// Key scripts, as links carry them in their fragment (#keys=b*21+h*40+z+s*3): words joined by
// "+", each a key and, for a key pressed several times in a row, "*" and how many times. A key
// is a letter or a digit as typed, "space" for the space bar, or "code" and the character's
// number (0 to 255) for any other character the program was given.
const kKeyWords = /^(?:([A-Za-z0-9])|(space)|code(\d{1,3}))(?:\*(\d{1,9}))?$/;

const keyWord = (c) =>
  c === 32 ? 'space' : /^[A-Za-z0-9]$/.test(String.fromCharCode(c)) ? String.fromCharCode(c) : `code${c}`;

// The script of a list of characters.
function keyScript(keys) {
  const words = [];
  for (let i = 0; i < keys.length;) {
    let n = 1;
    while (i + n < keys.length && keys[i + n] === keys[i]) ++n;
    words.push(keyWord(keys[i]) + (n > 1 ? `*${n}` : ''));
    i += n;
  }
  return words.join('+');
}

// The characters of a script, at most `most` of them, or {error} saying what is wrong with it.
// Only the script's own length is read before it is refused, so no script takes long.
function readKeyScript(script, most) {
  if (script === '') return {keys: []};
  if (script.length > 16 * most) return {error: `it is ${script.length} characters long, too long to be a script of at most ${most} keys`};
  const keys = [];
  const words = script.split('+');
  for (const [i, word] of words.entries()) {
    const m = kKeyWords.exec(word);
    if (!m) return {error: `its word ${i + 1}, "${word.slice(0, 20)}", is no key (a letter, a digit, space or code0 to code255, then *N for N presses)`};
    const c = m[1] ? m[1].charCodeAt(0) : m[2] ? 32 : Number(m[3]);
    if (c > 255) return {error: `its word ${i + 1}, "${word}", names no character (code0 to code255)`};
    const n = m[4] === undefined ? 1 : Number(m[4]);
    if (n < 1) return {error: `its word ${i + 1}, "${word}", presses the key no times`};
    if (keys.length + n > most) return {error: `it has more than ${most} key presses, the most a link replays`};
    for (let k = 0; k < n; ++k) keys.push(c);
  }
  return {keys};
}

// The key script of the page's address, if it has one: {keys}, {error}, or null for none.
function linkKeys(most) {
  const hash = location.hash.slice(1);
  if (!/^keys=/i.test(hash)) return null;
  let script;
  try {
    script = decodeURIComponent(hash.slice(hash.indexOf('=') + 1));
  } catch {
    return {error: 'it is not written in a URL\'s own encoding'};
  }
  return readKeyScript(script, most);
}

// The server's answer in words: "404 Not Found".
const answer = (response) => `${response.status} ${response.statusText}`.trim();

// Reads a response's body, telling `progress` of each piece; at most `limit` bytes are kept, and
// the rest is never read.
async function readBody(response, limit, progress) {
  const reader = response.body.getReader();
  const chunks = [];
  let size = 0;
  while (size < limit) {
    const {done, value} = await reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
    progress(value.length);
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
}

// The first `limit` bytes of `file` at most, or null when the site does not have it: a program
// reads no more of an image than its header and its pixels.
async function fetchAtMost(file, limit, progress) {
  try {
    const response = await fetch(file);
    if (!response.ok) return null;
    return await readBody(response, limit, progress);
  } catch {
    return null;
  }
}

// The program's compiled code, or an error saying why there is none.
async function fetchProgram(file, progress) {
  let response, bytes;
  try {
    response = await fetch(file);
    if (response.ok) bytes = await readBody(response, Infinity, progress);
  } catch (e) {
    throw new Error(`${file} could not be loaded (${e.message}).`);
  }
  if (!response.ok) throw new Error(`${file} is missing from the site: the server answered ${answer(response)}.`);
  try {
    return await WebAssembly.compile(bytes);
  } catch (e) {
    throw new Error(`${file} is broken: it is not WebAssembly the browser can compile (${e.message}).`);
  }
}

// Loads the program's script, which defines createProgram (the factory of its module instances).
function loadScript(script) {
  return new Promise((resolve, reject) => {
    // A script that does not parse reports its error here, before its load event.
    let broken = null;
    const onError = (e) => {
      if (e.filename && new URL(e.filename).pathname.endsWith('/' + script)) broken = e.message;
    };
    window.addEventListener('error', onError);
    const tag = document.createElement('script');
    tag.src = script;
    tag.onload = () => {
      window.removeEventListener('error', onError);
      if (broken !== null) reject(new Error(`${script} is broken: ${broken}.`));
      else if (typeof window.createProgram !== 'function') reject(new Error(`${script} could not be run.`));
      else resolve(window.createProgram);
    };
    tag.onerror = () => {
      window.removeEventListener('error', onError);
      fetch(script, {method: 'HEAD'}).then(
        (r) => reject(new Error(r.ok ? `${script} could not be run.`
                                     : `${script} is missing from the site: the server answered ${answer(r)}.`)),
        (e) => reject(new Error(`${script} could not be loaded (${e.message}).`)));
    };
    document.body.appendChild(tag);
  });
}

// The event listeners a module instance adds to the window and the document while it starts
// (emscripten's GLUT adds its own and takes them off only when the runtime ends, which a program
// that quits never does): taken off again when the page starts another instance, so that the old
// one can be let go.
function listenersOf(targets) {
  const added = [];
  for (const t of targets) {
    t.addEventListener = function (...args) {
      added.push([t, args]);
      return EventTarget.prototype.addEventListener.apply(this, args);
    };
  }
  return {
    stop: () => targets.forEach((t) => delete t.addEventListener),
    remove: () => added.forEach(([t, args]) => t.removeEventListener(...args)),
  };
}

// The program's window asks for this context (RGB with depth, no multisampling); the drawing
// buffer is kept, so that each frame stays in the canvas to be saved or compared.
const kContext = {alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: true};

// Makes the canvas's WebGL 2 context as the page parses it, before its first paint: in a software
// GL the first context of a browser takes a few hundred milliseconds, which the page then spends
// before it shows anything rather than in the middle of its progress.
function makeContext() {
  if (notServed() !== null) return;
  const canvas = document.getElementById('canvas');
  sizeToScreen(canvas);
  canvas.getContext('webgl2', kContext);
}

// The drawing buffer's size for a canvas: its CSS size in the screen's own pixels.
function screenSize(canvas) {
  const {width, height} = canvas.getBoundingClientRect();
  return [Math.max(1, Math.round(width * devicePixelRatio)), Math.max(1, Math.round(height * devicePixelRatio))];
}

// Sizes the buffer (which clears it); true when it changed.
function sizeToScreen(canvas) {
  const [width, height] = screenSize(canvas);
  if (canvas.width === width && canvas.height === height) return false;
  canvas.width = width;
  canvas.height = height;
  return true;
}

function startProgram({name, textures, largestTexture, linkKeys: most, sizes: fileSizes}) {
  const body = document.body;
  const $ = (id) => document.getElementById(id);
  const output = $('output');
  const keyButtons = [...document.querySelectorAll('button[data-key]')];
  const copy = $('copy'), save = $('save'), again = $('again'), full = $('fullscreen');
  const stage = $('stage');
  let canvas = $('canvas');
  let state, instance = null, stopped = false, started = false, replay = null;

  const status = (text) => {
    $('status').textContent = text;
  };
  // A sentence over the picture; null takes it away.
  const notice = (text) => {
    $('notice').textContent = text ?? '';
    $('notice').hidden = text === null;
  };
  const controls = (on) => {
    for (const b of [...keyButtons, copy]) b.disabled = !on;
    if (on) save.setAttribute('href', '#');
    else save.removeAttribute('href');
  };
  // The program cannot go on, or never started: the page says why (null: it has said it), and
  // the keys go dead.
  const stop = (text) => {
    stopped = true;
    $('loading').hidden = true;
    if (text !== null) notice(text);
    controls(false);
  };
  const cannotStart = (why) => stop(`${why} The program cannot start.`);
  const ended = (code) => {
    state.exitStatus = code;
    body.dataset.ended = String(code);
    const text = code === 0
      ? `${name} has ended: "q" quits it, as in its window. "Start again" starts it afresh.`
      : `${name} stopped with exit status ${code}; what it printed is beside the picture.`;
    $('ended-text').textContent = text;
    $('ended').hidden = false;
    stop(null);
    again.disabled = false;
    status(text);
    again.focus();
  };

  const served = notServed();
  if (served !== null) return cannotStart(served);
  const missing = noWebgl2(canvas, kContext);
  if (missing !== null) return cannotStart(missing);

  // The canvas's drawing buffer, measured again when the canvas changes size and when the pixel
  // ratio changes (zoom, another screen); the last frame is drawn again to fill it.
  const measure = () => {
    if (sizeToScreen(canvas) && instance?.calledRun) instance._gl11_redraw();
  };
  const sizes = new ResizeObserver(measure);
  sizes.observe(canvas);
  const watchRatio = () => {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      measure();
      watchRatio();
    }, {once: true});
  };
  watchRatio();

  // The layer draws the picture again when the context comes back; the program goes on meanwhile.
  const watchContext = () => {
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      instance?._gl11_contextLost?.();
      if (!stopped) {
        notice('The picture is lost for now: the browser has taken the page\'s WebGL context ' +
               'back (after a graphics driver reset, a switch of GPUs or sleep). The program goes ' +
               'on and takes the keys; the picture comes back when the browser gives the context back.');
      }
    });
    canvas.addEventListener('webglcontextrestored', () => {
      instance?._gl11_contextRestored?.();
      if (!stopped) notice(null);
    });
  };
  watchContext();

  // Emscripten's GLUT turns touches on the canvas into mouse events from a passive listener, which
  // the browser refuses (and says so); the programs take no mouse, so the touches stop here.
  for (const type of ['touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, (e) => {
      if (e.target === canvas) e.stopImmediatePropagation();
    }, {capture: true, passive: true});
  }

  // exit() leaves the program by throwing out of the call that made it (Module.quit below).
  let unwinding = null;
  const give = (c) => {
    if (stopped || !instance?.calledRun) return;
    if (state.keys.length < 100000) state.keys.push(c);
    try {
      instance._kendo_key(c);
    } catch (e) {
      if (e !== unwinding) throw e;
    }
  };
  // A key pressed with Ctrl, Alt or the system key goes to the program as in its window, and on
  // to the browser too, whose shortcuts keep working; any other key is the program's alone.
  window.addEventListener('keydown', (e) => {
    if (pageKey(e)) {
      if (e.key === 'Escape' && stage.classList.contains('fit')) fit(false);
      return;
    }
    const c = nativeCharacter(e);
    if (c === null || !started) return;
    if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
    give(c);
  });
  for (const b of keyButtons) holdToRepeat(b, () => give(b.dataset.key.charCodeAt(0)));

  // The files, side by side, with their progress.
  const total = Object.values(fileSizes).reduce((a, b) => a + b, 0);
  let received = 0;
  const kb = (n) => `${Math.round(n / 1000)} KB`;
  const progress = (n) => {
    received += n;
    $('progress').value = Math.min(1, received / total);
    $('loaded').textContent = `${kb(Math.min(received, total))} of ${kb(total)}`;
  };
  progress(0);
  const wasmFile = name + '.wasm', script = name + '.js';
  const compiled = fetchProgram(wasmFile, progress);
  // The stage images, made in the page or downloaded (stage.js); one the site does not have is left
  // out of the files: the program says so itself.
  const images = stageImages(textures, 18 + 4 * largestTexture * largestTexture, progress);
  const factory = loadScript(script);

  const link = linkKeys(most);
  if (link?.error) status(`This link's key script was not replayed: ${link.error}. The program starts afresh.`);
  else if (link) replay = link.keys;

  // The site's service worker, once the first frame is drawn (offline.js). A new build of the site,
  // once it serves the page, starts at once when the program has had no key yet, else with
  // "Start again".
  let drawn, newBuild = false;
  keepOffline({ready: new Promise((resolve) => (drawn = resolve)), updated: () => {
    if (!state?.keys.length) return location.reload();
    newBuild = true;
    status('A new build of this page has arrived: "Start again" starts it.');
  }});

  // The first frame: the page is ready once a link's keys are replayed, in pieces of about 50 ms
  // (so that the page goes on answering), drawing the last frame only.
  const ready = () => {
    started = true;
    controls(true);
  };
  const firstFrame = () => {
    drawn();
    if (started || stopped) return;
    $('loading').hidden = true;
    again.disabled = false;
    if (!replay?.length) return ready();
    const keys = replay, me = instance;
    replay = null;
    me._gl11_hold(1);
    let next = 0;
    const piece = () => {
      if (instance !== me || stopped) return;
      const until = performance.now() + 50;
      while (next < keys.length && performance.now() < until && !stopped) give(keys[next++]);
      if (stopped) return;
      if (next < keys.length) {
        status(`Replaying the link's key presses: ${next} of ${keys.length}.`);
        return setTimeout(piece, 0);
      }
      me._gl11_hold(0);
      status(`Replayed the link's ${keys.length} key presses.`);
      ready();
    };
    piece();
  };

  // One instance of the program's module, over a fresh canvas for all but the first.
  const launch = (create, module) => {
    state = window.kendo = {frameMs: [], firstFrameMs: null, keys: [], exitStatus: null};
    const since = restarts ? performance.now() : 0;
    const listening = listenersOf([window, document]);
    const me = {
      listening,
      canvas,
      print: (text) => {
        output.textContent += text + '\n';
      },
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((i) => receive(i, module), (e) => {
          cannotStart(e instanceof WebAssembly.LinkError
            ? `${wasmFile} does not belong with ${script}: the two come from different builds (${e.message}).`
            : `${wasmFile} could not be started (${e.message}).`);
        });
        return {};
      },
      preRun: [() => {
        me.addRunDependency('stage images');
        images.then((files) => {
          for (const [file, bytes] of files) if (bytes) me.FS.writeFile('/' + file, bytes);
          me.removeRunDependency('stage images');
        });
      }],
      postRun: [() => listening.stop()],
      frameDrawn(ms) {
        if (instance !== me) return;
        if (state.firstFrameMs === null) state.firstFrameMs = performance.now() - since;
        if (state.frameMs.length < 100000) state.frameMs.push(ms);
        body.dataset.frames = String(Number(body.dataset.frames) + 1);
        if (!started) queueMicrotask(firstFrame); // after the frame, not inside the program's call
      },
      quit(code, toThrow) {
        unwinding = toThrow;
        if (instance === me) ended(code);
        throw toThrow;
      },
      onAbort(what) {
        if (instance === me) stop(`${name} stopped: ${what}.`);
      },
    };
    me.printErr = me.print;
    instance = window.Module = me;
    create(me).catch(() => {}); // a failure is said by onAbort or instantiateWasm
  };

  let restarts = 0;
  Promise.all([factory, compiled]).then(([create, module]) => {
    if (!stopped) launch(create, module);
    // Start again: a new instance of the same compiled module over a fresh canvas, the same
    // images given again; the address loses its key script.
    again.addEventListener('click', () => {
      if (newBuild) {
        history.replaceState(null, '', location.pathname + location.search);
        return location.reload();
      }
      instance.listening.stop();
      instance.listening.remove();
      instance = null;
      ++restarts;
      stopped = started = false;
      replay = null;
      body.dataset.frames = '0';
      delete body.dataset.ended;
      output.textContent = '';
      notice(null);
      status('');
      $('ended').hidden = true;
      controls(false);
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      const fresh = canvas.cloneNode(false);
      const hadFocus = document.activeElement === canvas;
      sizes.unobserve(canvas);
      canvas.replaceWith(fresh);
      canvas = fresh;
      sizeToScreen(canvas);
      if (noWebgl2(canvas, kContext) !== null) return cannotStart('The browser gives no new WebGL context.');
      sizes.observe(canvas);
      watchContext();
      if (hadFocus) canvas.focus();
      launch(create, module);
    });
  }, (e) => cannotStart(e.message));

  copy.addEventListener('click', async () => {
    const keys = state.keys;
    if (keys.length > most) {
      status(`This session has ${keys.length} key presses, more than the ${most} a link replays: no link copied.`);
      return;
    }
    const url = new URL(location.href);
    url.hash = keys.length ? `keys=${keyScript(keys)}` : '';
    try {
      await navigator.clipboard.writeText(url.href);
      status(`Link copied, with ${keys.length} key presses: ${url.href}`);
    } catch {
      status(`The browser let the page copy nothing; the link is ${url.href}`);
    }
  });

  // The picture as drawn, named after the program and the keys that made it.
  save.addEventListener('click', (e) => {
    if (!save.hasAttribute('href')) return e.preventDefault();
    const script = keyScript(state.keys).replaceAll('*', '_');
    const what = script === '' ? 'start' : script.length <= 120 ? script : `${state.keys.length}-keys`;
    save.download = `${name}-${what}.png`;
    save.href = canvas.toDataURL('image/png');
  });

  // Fullscreen, or where the browser has none for a page, the window filled; either way the
  // picture keeps its shape.
  const fit = (on) => {
    stage.classList.toggle('fit', on);
    full.setAttribute('aria-pressed', String(on));
  };
  full.addEventListener('click', () => {
    if (!document.fullscreenEnabled) return fit(!stage.classList.contains('fit'));
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => fit(true));
  });
  document.addEventListener('fullscreenchange', () => {
    full.setAttribute('aria-pressed', String(document.fullscreenElement === stage));
  });
}
