// The page around one program of the web edition. It writes the textures the program reads into
// its files, starts it, shows what it prints, counts the frames it draws in
// document.body.dataset.frames, turns the key buttons into key presses, and says when the
// program has ended. window.kendo keeps each frame's CPU time (ms) and the time of the first.
'use strict';

// The key presses the program's GLUT reads: keydown and keyup with the key's code.
function pressKey(key) {
  const code = key === ' ' ? 32 : key.toUpperCase().charCodeAt(0);
  for (const type of ['keydown', 'keyup']) {
    const e = new KeyboardEvent(type, {key, bubbles: true, cancelable: true});
    Object.defineProperty(e, 'keyCode', {value: code});
    window.dispatchEvent(e);
  }
}

// A button presses its key at once and, held down, again and again like a held key.
function holdToRepeat(button, key) {
  let timer = null;
  const stop = () => {
    clearTimeout(timer);
    timer = null;
  };
  const repeat = (delay) => {
    timer = setTimeout(() => {
      pressKey(key);
      repeat(35);
    }, delay);
  };
  button.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    stop();
    pressKey(key);
    repeat(400);
  });
  for (const type of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(type, stop);
}

function startProgram({name, textures}) {
  const body = document.body;
  const canvas = document.getElementById('canvas');
  const output = document.getElementById('output');
  const state = (window.kendo = {frameMs: [], firstFrameMs: null, exitStatus: null});
  body.dataset.frames = '0';

  // The program's window asks for this context (RGB with depth, no multisampling). The page
  // makes it first, so that each frame stays in the canvas to be saved or compared.
  canvas.getContext('webgl', {alpha: false, depth: true, stencil: false, antialias: false,
                              preserveDrawingBuffer: true});

  // exit() leaves the program by throwing out of the key handler that called it; once the page
  // has said that the program ended, that throw is no error. And from then on no key reaches
  // the program: these listeners come before its own.
  let unwinding = null;
  window.addEventListener('error', (e) => {
    if (unwinding !== null && e.error === unwinding) e.preventDefault();
  });
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, (e) => {
      if (state.exitStatus !== null) e.stopImmediatePropagation();
    }, true);
  }

  const ended = (status) => {
    state.exitStatus = status;
    body.dataset.ended = String(status);
    document.getElementById('ended-text').textContent = status === 0
      ? `${name} has ended: "q" quits it, as in its window.`
      : `${name} stopped with exit status ${status}; what it printed is beside the picture.`;
    document.getElementById('ended').hidden = false;
    for (const b of document.querySelectorAll('button[data-key]')) b.disabled = true;
  };
  document.getElementById('again').addEventListener('click', () => location.reload());
  for (const b of document.querySelectorAll('button[data-key]')) holdToRepeat(b, b.dataset.key);

  const show = (text) => {
    output.textContent += text + '\n';
  };
  const files = [];
  window.Module = {
    canvas,
    print: show,
    printErr: show,
    preRun: [() => {
      for (const [file, bytes] of files) window.Module.FS.writeFile('/' + file, bytes);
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
  };

  // A texture the site does not have is left out of the files: the program says so itself.
  Promise.all(textures.map((file) => fetch(file)
    .then((r) => (r.ok ? r.arrayBuffer() : null))
    .catch(() => null)
    .then((data) => {
      if (data) files.push([file, new Uint8Array(data)]);
    }))).then(() => {
    const script = document.createElement('script');
    script.src = name + '.js';
    document.body.appendChild(script);
  });
}
