// The page around one program of the web edition. It loads the program's files and the textures
// it reads side by side with visible progress, starts it, shows what it prints, gives it the keys
// typed on the page as its native window would (but for the keys that keep their work on the
// page), turns the keypad's buttons and the gestures over the picture into key presses, counts
// the frames it draws in document.body.dataset.frames, makes the picture as large as fits and
// sizes the canvas's buffer to its CSS size times the pixel ratio, replays the key script of a
// link (and of the address whenever it changes) and copies one, saves the picture and a clip of
// the session, goes fullscreen, starts the program again as a new instance of its module (nothing
// downloaded again), and says on the page what stops it: a page opened from a file, no WebGL 2, a
// file missing or broken, the picture lost for a while, the program's end.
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

// A key button presses its key at once and, held down, again as X repeats a held key: the first
// repeat `delayMs` after the press, then `perSecond` a second, each at its time from the press (a
// late timer presses what fell due meanwhile, as a busy program gets X's queued repeats). It stops
// the moment the pointer leaves the button or is let go: a finger that slides off it stops it too
// (the button gives up the capture a touch takes). Pressed from the keyboard (Enter, Space) or by
// assistive technology, it presses its key once. `press` returns false when the key was not
// taken, which ends the repeat.
function holdToRepeat(button, press, {delayMs, perSecond}) {
  let held = null;
  const due = () => held.start + delayMs + (held.repeats * 1000) / perSecond;
  const catchUp = (now) => {
    while (held && due() <= now) {
      ++held.repeats;
      if (!press()) stop();
    }
  };
  const tick = () => {
    catchUp(performance.now());
    if (held) held.timer = setTimeout(tick, Math.max(0, due() - performance.now()));
  };
  const stop = (e) => {
    if (!held) return;
    if (e?.timeStamp) catchUp(e.timeStamp);
    clearTimeout(held?.timer);
    held = null;
  };
  button.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    stop();
    if (button.hasPointerCapture(e.pointerId)) button.releasePointerCapture(e.pointerId);
    if (!press()) return;
    held = {start: e.timeStamp, repeats: 0, timer: null};
    held.timer = setTimeout(tick, delayMs);
  });
  for (const type of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(type, stop);
  button.addEventListener('contextmenu', (e) => e.preventDefault());
  button.addEventListener('click', (e) => {
    if (e.detail === 0) press();
  });
  document.addEventListener('visibilitychange', () => stop());
}

// Drags, pinches and the mouse wheel over the canvas as presses of the program's keys: a drag
// across the whole picture turns the camera half way round it, a press of an orbit key for each
// step of it (sideways only); two fingers that move apart or together by a step bring the camera
// closer or move it away by a press of a zoom key; a notch of the wheel is a press. None of them
// scrolls or zooms the page. `press` takes a key (a character) and says whether it was taken.
function gesturesOver(canvas, {left, right, closer, away, orbitStep}, press) {
  const points = new Map();
  let moved = 0, spread = null, wheel = 0;
  const step = () => (canvas.getBoundingClientRect().width * orbitStep) / Math.PI;
  const distance = () => {
    const [a, b] = [...points.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  // Presses `key` (or `other` for a negative amount) for each whole step in `amount`; gives back
  // what is left of it.
  const presses = (amount, size, key, other) => {
    while (Math.abs(amount) >= size) {
      press(amount > 0 ? key : other);
      amount -= Math.sign(amount) * size;
    }
    return amount;
  };
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    canvas.setPointerCapture(e.pointerId);
    points.set(e.pointerId, {x: e.clientX, y: e.clientY});
    moved = 0;
    spread = points.size === 2 ? distance() : null;
  });
  canvas.addEventListener('pointermove', (e) => {
    const p = points.get(e.pointerId);
    if (!p) return;
    const dx = e.clientX - p.x;
    p.x = e.clientX;
    p.y = e.clientY;
    if (points.size === 1) {
      moved = presses(moved + dx, step(), right, left);
    } else if (points.size === 2 && spread !== null) {
      const now = distance();
      spread = now - presses(now - spread, step(), closer, away);
    }
  });
  const lift = (e) => {
    points.delete(e.pointerId);
    moved = 0;
    spread = points.size === 2 ? distance() : null;
  };
  for (const type of ['pointerup', 'pointercancel']) canvas.addEventListener(type, lift);
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const notch = e.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? 100 : e.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 1;
    wheel = presses(wheel - e.deltaY, notch, closer, away);
  }, {passive: false});
}

// The page's layout (style.css) makes the picture as large as fits with the keypad in view, from
// the heights measured here: the header's with the space above the picture, the keypad's and the
// controls'; measured again whenever one of them changes. With ?size=window in the address the
// canvas keeps the native window's size, whatever the screen.
function fitPage() {
  const root = document.documentElement;
  if (new URLSearchParams(location.search).get('size') === 'window') root.classList.add('window-size');
  const header = document.querySelector('body > header'), main = document.querySelector('main');
  const parts = {'--keypad': document.querySelector('.keypad'), '--controls': document.querySelector('.controls')};
  const px = (n) => `${Math.ceil(n)}px`;
  const measure = () => {
    root.style.setProperty('--above', px(header.getBoundingClientRect().height + parseFloat(getComputedStyle(main).paddingTop)));
    for (const [name, e] of Object.entries(parts)) root.style.setProperty(name, px(e.getBoundingClientRect().height));
  };
  measure();
  const sizes = new ResizeObserver(measure);
  for (const e of [header, ...Object.values(parts)]) sizes.observe(e);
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
// one can be let go. Two instances may start at once (the program and the one that makes a clip):
// each hears of every listener added while it starts, and takes off its own.
const starting = new Set();
function listenersOf(targets) {
  const added = [];
  const hear = (t, args) => added.push([t, args]);
  if (starting.size === 0) {
    for (const t of targets) {
      t.addEventListener = function (...args) {
        for (const h of starting) h(t, args);
        return EventTarget.prototype.addEventListener.apply(this, args);
      };
    }
  }
  starting.add(hear);
  return {
    stop: () => {
      starting.delete(hear);
      if (starting.size === 0) targets.forEach((t) => delete t.addEventListener);
    },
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
  // A context lost this early (a GPU reset while the page loads) comes back only if its loss is
  // prevented from being final, which must not wait for the page's other listeners.
  canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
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

// How many key presses, in words.
const presses = (n) => (n === 1 ? '1 key press' : `${n} key presses`);

// Saves `href` as a file called `file` (a download, no file picker).
function download(href, file) {
  const a = document.createElement('a');
  a.href = href;
  a.download = file;
  document.body.append(a);
  a.click();
  a.remove();
}

function startProgram({name, textures, largestTexture, linkKeys: most, clipFrames, window: shape,
                       repeat, gestures, sizes: fileSizes}) {
  const body = document.body;
  const $ = (id) => document.getElementById(id);
  const output = $('output');
  const keyButtons = [...document.querySelectorAll('button[data-key]')];
  const copy = $('copy'), save = $('save'), clip = $('clip'), again = $('again'), full = $('fullscreen');
  const stage = $('stage');
  let canvas = $('canvas');
  // phase: 'loading' until the program's first frame, 'replaying' while a link's keys are
  // replayed, then 'ready'; stopped: the program has ended or cannot go on.
  let state, instance = null, stopped = false, phase = 'loading', replay = null, making = null;

  const status = (text) => {
    $('status').textContent = text;
  };
  // A sentence over the picture; null takes it away.
  const notice = (text) => {
    $('notice').textContent = text ?? '';
    $('notice').hidden = text === null;
  };
  // The keys while the program takes them; "Copy link", "Save picture" and "Save clip" then, and
  // on the last picture after the program has ended.
  const controls = () => {
    const keys = phase === 'ready' && !stopped;
    const kept = phase === 'ready' && (!stopped || state.exitStatus !== null);
    for (const b of keyButtons) b.disabled = !keys;
    copy.disabled = !kept;
    clip.disabled = !kept || making !== null;
    if (kept) save.setAttribute('href', '#');
    else save.removeAttribute('href');
  };
  // The program cannot go on, or never started: the page says why (null: it has said it), and
  // the keys go dead.
  const stop = (text) => {
    stopped = true;
    $('loading').hidden = true;
    if (text !== null) notice(text);
    controls();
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
  // The keys of the session: those the program was given, but the "q" that ended it.
  const sessionKeys = () => (state.exitStatus === 0 ? state.keys.slice(0, -1) : state.keys);
  // A file of the session, named after the program and the keys that made it.
  const fileName = (keys, type) => {
    const script = keyScript(keys).replaceAll('*', '_');
    const what = script === '' ? 'start' : script.length <= 120 ? script : `${keys.length}-keys`;
    return `${name}-${what}.${type}`;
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
  const lostNotice = () => {
    if (stopped) return;
    notice('The picture is lost for now: the browser has taken the page\'s WebGL context ' +
           'back (after a graphics driver reset, a switch of GPUs or sleep). ' +
           (instance ? 'The program goes on and takes the keys; the picture comes back when the ' +
                       'browser gives the context back.'
                     : 'The program starts when the browser gives the context back.'));
  };
  const watchContext = () => {
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      instance?._gl11_contextLost?.();
      lostNotice();
    });
    canvas.addEventListener('webglcontextrestored', () => {
      instance?._gl11_contextRestored?.();
      if (!stopped) notice(null);
    });
  };
  watchContext();

  // The program starts on a context that works: one lost while the page loads is waited for.
  // The largest texture side read from it is the one the layer answers with while the context
  // is lost, so that a loss before the program asks for it refuses no image.
  let largestSide = 0;
  const working = new Promise((resolve) => {
    const gl = canvas.getContext('webgl2', kContext);
    const read = () => {
      largestSide = gl.getParameter(gl.MAX_TEXTURE_SIZE) ?? 0;
      if (largestSide) return resolve();
      lostNotice();
      canvas.addEventListener('webglcontextrestored', read, {once: true});
    };
    read();
  });

  // Emscripten's GLUT turns touches on the canvas into mouse events from a passive listener, which
  // the browser refuses (and says so); the programs take no mouse, so the touches stop here.
  for (const type of ['touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, (e) => {
      if (e.target === canvas) e.stopImmediatePropagation();
    }, {capture: true, passive: true});
  }

  // exit() leaves the program by throwing out of the call that made it (Module.quit below).
  const feed = (program, c) => {
    try {
      program._kendo_key(c);
    } catch (e) {
      if (e !== program.unwinding) throw e;
    }
  };
  // A character for the program, counted in the session; a replayed key comes through here too.
  const send = (c) => {
    if (stopped || !instance?.calledRun) return false;
    state.keys.push(c);
    feed(instance, c);
    return true;
  };
  // A key of the user's (typed, a button, a gesture): taken only once the program is ready for
  // them, never while a link's keys are replayed.
  const give = (c) => phase === 'ready' && send(c);
  // A key pressed with Ctrl, Alt or the system key goes to the program as in its window, and on
  // to the browser too, whose shortcuts keep working; any other key is the program's alone.
  window.addEventListener('keydown', (e) => {
    if (pageKey(e)) {
      if (e.key === 'Escape' && stage.classList.contains('fit')) fit(false);
      return;
    }
    const c = nativeCharacter(e);
    if (c === null || phase !== 'ready') return;
    if (!e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
    give(c);
  });
  for (const b of keyButtons) holdToRepeat(b, () => give(b.dataset.key.charCodeAt(0)), repeat);
  const watchGestures = () => gesturesOver(canvas, gestures, (key) => give(key.charCodeAt(0)));
  watchGestures();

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

  // The key script of the address, as `replay` (the keys the first frame replays); a note when
  // it cannot be read.
  const fromAddress = () => {
    const link = linkKeys(most);
    if (link?.error) status(`This link's key script was not replayed: ${link.error}. The program starts afresh.`);
    replay = link?.keys ?? null;
  };
  fromAddress();

  // The site's service worker, once the first frame is drawn (offline.js). A new build of the site,
  // once it serves the page, starts at once when the program has had no key yet, else with
  // "Start again".
  let drawn, newBuild = false;
  keepOffline({ready: new Promise((resolve) => (drawn = resolve)), updated: () => {
    if (!state?.keys.length) return location.reload();
    newBuild = true;
    status('A new build of this page has arrived: "Start again" starts it.');
  }});

  const ready = () => {
    phase = 'ready';
    controls();
  };
  // The first frame: a link's keys are replayed in pieces of about 50 ms (so that the page goes
  // on answering), drawing only the last frame; the page takes the user's keys once it is drawn.
  const begin = () => {
    drawn();
    if (stopped) return;
    $('loading').hidden = true;
    again.disabled = false;
    if (!replay?.length) return ready();
    const keys = replay, me = instance;
    replay = null;
    phase = 'replaying';
    controls();
    me._gl11_hold(1);
    let next = 0;
    const piece = () => {
      if (instance !== me) return;
      const until = performance.now() + 50;
      while (next < keys.length && performance.now() < until && send(keys[next])) ++next;
      if (next < keys.length && !stopped) {
        status(`Replaying the link's key presses: ${next} of ${keys.length}.`);
        return setTimeout(piece, 0);
      }
      me._gl11_hold(0); // the last frame, also of a script that ended the program
      ready();
      if (!stopped) status(`Replayed the link's ${presses(keys.length)}.`);
    };
    piece();
  };

  // The settings of an instance of the program's module over `over`, a canvas: what it prints,
  // each frame drawn, its end; it is given the images before main.
  const settings = (over, module, {print, frameDrawn, ended: quit, failed}) => {
    const listening = listenersOf([window, document]);
    const me = {
      listening,
      canvas: over,
      largestTexture: largestSide,
      print,
      printErr: print,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((i) => receive(i, module), (e) => {
          failed(e instanceof WebAssembly.LinkError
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
      frameDrawn: (ms) => frameDrawn(me, ms),
      quit(code, toThrow) {
        me.unwinding = toThrow;
        quit(me, code);
        throw toThrow;
      },
      onAbort: (what) => failed(`${name} stopped: ${what}.`, me),
    };
    return me;
  };

  // One instance of the program's module, over a fresh canvas for all but the first.
  const launch = (create, module) => {
    state = window.kendo = {frameMs: [], firstFrameMs: null, keys: [], exitStatus: null};
    const since = restarts ? performance.now() : 0;
    let first = true;
    const me = settings(canvas, module, {
      print: (text) => {
        output.textContent += text + '\n';
      },
      frameDrawn(program, ms) {
        if (instance !== program) return;
        if (state.firstFrameMs === null) state.firstFrameMs = performance.now() - since;
        if (state.frameMs.length < 100000) state.frameMs.push(ms);
        body.dataset.frames = String(Number(body.dataset.frames) + 1);
        if (first) queueMicrotask(begin); // after the frame, not inside the program's call
        first = false;
      },
      ended(program, code) {
        if (instance === program) ended(code);
      },
      failed(text, program) {
        if (program === undefined) cannotStart(text);
        else if (instance === program) stop(text);
      },
    });
    instance = window.Module = me;
    create(me).catch(() => {}); // a failure is said by onAbort or instantiateWasm
  };

  let restarts = 0, program = null;
  // Starts the program again: a new instance of the same compiled module over a fresh canvas,
  // the same images given again, and `keys` replayed.
  const restart = (keys) => {
    making?.cancel();
    instance.listening.stop();
    instance.listening.remove();
    instance = null;
    ++restarts;
    stopped = false;
    phase = 'loading';
    replay = keys;
    body.dataset.frames = '0';
    delete body.dataset.ended;
    output.textContent = '';
    notice(null);
    status('');
    $('ended').hidden = true;
    controls();
    const fresh = canvas.cloneNode(false);
    const hadFocus = document.activeElement === canvas;
    sizes.unobserve(canvas);
    canvas.replaceWith(fresh);
    canvas = fresh;
    sizeToScreen(canvas);
    if (noWebgl2(canvas, kContext) !== null) return cannotStart('The browser gives no new WebGL context.');
    sizes.observe(canvas);
    watchContext();
    watchGestures();
    if (hadFocus) canvas.focus();
    launch(...program);
  };
  Promise.all([factory, compiled, working]).then(([create, module]) => {
    program = [create, module];
    if (!stopped) launch(...program);
    // Start again: afresh, and the address loses its key script.
    again.addEventListener('click', () => {
      if (newBuild) {
        history.replaceState(null, '', location.pathname + location.search);
        return location.reload();
      }
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      restart(null);
    });
  }, (e) => cannotStart(e.message));

  // The address is the session: another key script in its fragment (edited in the open tab, or
  // Back and Forward between two) starts the program afresh and replays it; no fragment starts it
  // afresh; a fragment that is no key script is left alone.
  window.addEventListener('hashchange', () => {
    if (location.hash.length > 1 && linkKeys(most) === null) return;
    if (instance === null) return fromAddress(); // not started yet: its first frame replays them
    restart(null);
    fromAddress();
  });

  copy.addEventListener('click', async () => {
    const keys = sessionKeys();
    if (keys.length > most) {
      status(`This session has ${presses(keys.length)}, more than the ${most} a link replays: no link copied.`);
      return;
    }
    const url = new URL(location.href);
    url.hash = keys.length ? `keys=${keyScript(keys)}` : '';
    const what = state.exitStatus === 0 ? `the ${presses(keys.length)} before the "q" that ended the program`
                                        : presses(keys.length);
    try {
      await navigator.clipboard.writeText(url.href);
      status(`Link copied, with ${what}: ${url.href}`);
    } catch {
      status(`The browser let the page copy nothing; the link, with ${what}, is ${url.href}`);
    }
  });

  // The picture as drawn.
  save.addEventListener('click', (e) => {
    if (!save.hasAttribute('href')) return e.preventDefault();
    save.download = fileName(sessionKeys(), 'png');
    save.href = canvas.toDataURL('image/png');
  });

  // "Save clip": the session so far as an animated GIF at the window's size, a frame for the start
  // and for each key press, the last `clipFrames` of them, at the rate of a held key, the last
  // frame (the picture on the canvas) kept a second. The frames are drawn again by a new
  // instance of the program over a canvas out of sight: the keys before them are replayed
  // undrawn, then each frame is drawn and added. The encoder (gifenc, from the npm registry) is
  // loaded with the first clip.
  const makeClip = async (keys) => {
    const from = Math.max(0, keys.length + 1 - clipFrames), count = keys.length + 1 - from;
    const file = fileName(keys, 'gif');
    const job = {cancelled: false, program: null};
    job.cancel = () => {
      job.cancelled = true;
    };
    making = job;
    controls();
    const {width, height} = shape;
    const over = document.createElement('canvas');
    [over.width, over.height] = [width, height];
    over.getContext('webgl2', kContext);
    const copier = document.createElement('canvas');
    [copier.width, copier.height] = [width, height];
    const pixels = copier.getContext('2d', {willReadFrequently: true});
    try {
      status(`Making the clip: the last ${count} frames of the session's ${presses(keys.length)}.`);
      const [gifenc, [create, module]] = await Promise.all([import('./gifenc.js'), Promise.all([factory, compiled])]);
      const started = new Promise((resolve, reject) => {
        job.program = settings(over, module, {
          print: () => {},
          frameDrawn: resolve,
          ended: (_, code) => reject(new Error(`the program ended with status ${code}`)),
          failed: (text) => reject(new Error(text)),
        });
        create(job.program).catch(() => {});
      });
      await started;
      const me = job.program;
      me.frameDrawn = () => {};
      const gif = gifenc.GIFEncoder();
      const add = (last) => {
        pixels.drawImage(over, 0, 0);
        const {data} = pixels.getImageData(0, 0, width, height);
        const palette = gifenc.quantize(data, 128, {format: 'rgb565'});
        gif.writeFrame(gifenc.applyPalette(data, palette, 'rgb565'), width, height,
                       {palette, delay: last ? 1000 : 1000 / repeat.perSecond});
      };
      // Gives the keys from `next` up to `end`, in pieces of about 50 ms, each drawn and added
      // unless `undrawn`.
      const pieces = async (next, end, undrawn) => {
        while (next < end) {
          if (job.cancelled) throw new Error('the program was started again');
          const until = performance.now() + 50;
          while (next < end && performance.now() < until) {
            feed(me, keys[next++]);
            if (!undrawn) add(next === keys.length);
          }
          status(`Making the clip: ${undrawn ? `replaying press ${next} of ${from}` : `frame ${next - from + 1} of ${count}`}.`);
          await new Promise((resolve) => setTimeout(resolve, 0));
        }
      };
      if (from > 0) {
        me._gl11_hold(1);
        await pieces(0, from, true);
        me._gl11_hold(0);
      }
      add(from === keys.length);
      await pieces(from, keys.length, false);
      gif.finish();
      const bytes = gif.bytes();
      const url = URL.createObjectURL(new Blob([bytes], {type: 'image/gif'}));
      download(url, file);
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      status(`Clip saved as ${file}: ${count} frames${from > 0 ? `, the last of the session's ${presses(keys.length)}` : ''}, ` +
             `${Math.round(bytes.length / 1000)} KB.`);
    } catch (e) {
      if (!job.cancelled) status(`No clip was made: ${e.message}.`);
    } finally {
      if (job.program) {
        job.program.listening.stop();
        job.program.listening.remove();
      }
      over.getContext('webgl2')?.getExtension('WEBGL_lose_context')?.loseContext();
      if (making === job) making = null;
      controls();
    }
  };
  clip.addEventListener('click', () => {
    if (!clip.disabled) makeClip(sessionKeys().slice());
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
