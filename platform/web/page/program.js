// The bridge between the page and its program: the options of the page's
// address and a task's output, the waits the suspended program awaits, the
// picture it presents, keys and mouse into it (platform/backends/
// web_backend.cpp), and the rules of names and records the page asks the
// program for (gradebook/web/exports.cpp).
//
// The page is platform/web/page/*.js, joined by web.cmake into one --pre-js
// and one closure, in this order: texts, program, drive, imports, speech,
// touch, controls (which starts the page and hands the program
// Module.velkora).
// It runs inside the module, so FS and IDBFS are at hand.
// The page's address may pass the program options: page.html?arg=--contact&arg=TEXT.
// With task=ID the page runs a task of the command line for the page that
// holds it in a hidden frame (the CSV export), and hands it its output.
Module.arguments = new URLSearchParams(location.search).getAll('arg');
const velkoraTask = new URLSearchParams(location.search).get('task');
const velkoraTaskOutput = {out: [], err: []};
if (velkoraTask) {
  // Line by line, as the runtime gives them: each ends in a "\n" it took off.
  Module.print = line => velkoraTaskOutput.out.push(line + '\n');
  Module.printErr = line => velkoraTaskOutput.err.push(line);
}

const W = 640, H = 480, ROW = W * 4;
const $ = id => document.getElementById(id);

const canvas = $('screen');
// The canvas's pixels, drawn through an offscreen canvas where the browser
// has one: its frames go to the compositor by themselves, so a change of the
// picture costs the page no frame of its own (no animation frame, no update
// of the page's layers, measured: 12 % of a core for the opening screens
// against 15-16 % drawn into the canvas at an animation frame). Without it the
// canvas itself, drawn at the next animation frame.
const screenCanvas = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
const drawsAtOnce = screenCanvas !== canvas;
const context = screenCanvas.getContext('2d', {alpha: false});
// The screen as the program drew it, pixel for pixel: the saved PNG, and
// what the canvas shows at its whole scale.
const source = document.createElement('canvas');
source.width = W;
source.height = H;
const sourceContext = source.getContext('2d', {alpha: false});
let program = 'program';
let storage = '';  // the folder IndexedDB holds: $HOME/.local/share/<program>
let running = true;

// What the page did, for the tests and for measuring. A bench that sets
// stats.drawn to an array gets there each frame's rectangle of the screen
// [left, top, right, bottom] (right and bottom past the last pixel).
const stats = {frames: 0, rows: 0, area: 0, presents: 0, waits: 0, turns: 0, fullScreenToggles: 0,
               lastFrameAt: 0, drawn: null};


// ---- Waits ---------------------------------------------------------------
let wake = null;  // resolves the program's pending wait
function wakeUp() {
  if (!wake) return;
  const w = wake;
  wake = null;
  w();
}
function waitEvent(ms) {
  stats.waits++;
  return new Promise(resolve => {
    let timer = 0;
    wake = () => { clearTimeout(timer); resumeLater(resolve); };
    if (ms >= 0) timer = setTimeout(wakeUp, ms);
  });
}
// One turn of the event loop without the 4 ms clamp of nested timers.
const channel = new MessageChannel();
const turns = [];
channel.port1.onmessage = () => resumeLater(turns.shift());
function yieldTurn() {
  stats.turns++;
  return new Promise(resolve => { turns.push(resolve); channel.port2.postMessage(0); });
}
// One timer for the whole pause (it fires a fraction of a millisecond
// late, never early), so a pause costs no CPU; turns only for what a timer
// cannot do: pauses below the nested timers' 4 ms clamp, and the rest of
// the very millisecond should the timer ever fire early.
async function sleep(ms) {
  const start = performance.now(), end = start + ms;
  if (ms >= 4) await new Promise(resolve => setTimeout(resolve, ms));
  while (performance.now() < end) await yieldTurn();
  if (holding()) await new Promise(resumeLater);
  pauses.count++;
  pauses.asked += ms;
  pauses.end = performance.now();
  pauses.shortfall = Math.max(pauses.shortfall, ms - (pauses.end - start));
}
const pauses = {count: 0, asked: 0, end: 0, shortfall: -Infinity};  // what the pauses were

// ---- Holding the program ---------------------------------------------------
// While the page itself changes drive C (a command task's import) or hands
// it to another tab, the program is held at its waits: every file it wrote
// is saved before it waits, so a held program has nothing half written,
// and it cannot change drive C under the page's feet.
let holds = 0;           // holdProgram calls not yet released
let handedOver = false;  // drive C is another tab's now: held for good
const heldWaits = [];    // resumes of the waits that ended while held
const holding = () => holds > 0 || handedOver;
function resumeLater(resume) {
  if (holding()) heldWaits.push(resume);
  else resume();
}
// Resolves once the program is parked at a wait: a save in flight ends
// first, and the program, resumed by it, goes straight to its next wait.
async function holdProgram() {
  holds++;
  await saving;
  await new Promise(resolve => setTimeout(resolve, 0));
}
function releaseProgram() {
  holds--;
  if (!holding()) heldWaits.splice(0).forEach(resume => resume());
}

// ---- The picture ---------------------------------------------------------
// The program keeps the whole screen as canvas pixels (R, G, B, A) in its
// memory and says which rectangle changed. Only that rectangle is drawn,
// straight onto the canvas shown: the page computes each of the canvas's
// pixels of it from the screen and puts them in at once, so the browser
// redraws that part of the page alone and copies nothing else. Into an
// offscreen canvas it is drawn at once (the program presents at most once a
// frame, and the browser shows the offscreen canvas's last picture at each
// frame); into the canvas itself once an animation frame, however often the
// program presented in between.
let band = null;  // {left, top, right, bottom} waiting for the next frame
let screenPixels = 0;  // where the program keeps the screen's canvas pixels
let sourceStale = false;  // the screen changed since the source canvas took it
function draw() {
  // (No destructuring here: the toolchain's JS optimiser loses its names.)
  const b = band;
  if (!b) return;  // drawn already, for a reading of the screen
  band = null;
  const rows = b.bottom - b.top + 1, columns = b.right - b.left + 1;
  drawShown(b.left, b.top, b.right + 1, b.bottom + 1);
  stats.frames++;
  stats.rows += rows;
  stats.area += rows * columns;
  stats.lastFrameAt = performance.now();
  if (stats.drawn) stats.drawn.push([b.left, b.top, b.right + 1, b.bottom + 1]);
}
function show(pixels, left, top, right, bottom) {
  stats.presents++;
  screenPixels = pixels;
  sourceStale = true;
  revealFileTools();
  if (band) {
    band.left = Math.min(band.left, left);
    band.top = Math.min(band.top, top);
    band.right = Math.max(band.right, right);
    band.bottom = Math.max(band.bottom, bottom);
    return;
  }
  band = {left: left, top: top, right: right, bottom: bottom};
  if (drawsAtOnce) draw();
  else requestAnimationFrame(draw);
}
// The screen pixel for pixel (the saved PNG, and what the tests read),
// brought up to date only when asked for. It is the screen as shown: a
// rectangle waiting for its frame is drawn first, so that what is read has
// been drawn (the browser shows it at the next frame, as it would have).
function currentSource() {
  if (band) draw();
  if (sourceStale && screenPixels) {
    const view = new Uint8ClampedArray(HEAPU8.buffer, screenPixels, H * ROW);
    sourceContext.putImageData(new ImageData(view, W, H), 0, 0);
  }
  sourceStale = false;
  return source;
}

// How the canvas shown takes the screen (controls.js, fit): the screen
// enlarged by a whole scale, each pixel a whole block of it, then filtered
// (bilinear) to the canvas's size, which is exactly as many pixels as the
// page shows; or nearest neighbour all the way. For each column of the
// canvas, the two screen columns its filter reads and the second one's
// weight (of 256); the same for the rows. Each canvas pixel reads only
// those, so any rectangle is drawn exactly as the whole would be.
const shownCanvas = {whole: {width: W, height: H}, smooth: true, columns: null, rows: null,
                     image: null};
function filterTaps(size, screenSize, whole, smooth) {
  const taps = {first: new Int32Array(size), second: new Int32Array(size), weight: new Int32Array(size)};
  const scaled = screenSize * whole, step = scaled / size;
  const at = e => Math.min(screenSize - 1, Math.max(0, Math.floor(e / whole)));
  for (let u = 0; u < size; u++) {
    const centre = (u + 0.5) * step;
    if (!smooth) {
      taps.first[u] = taps.second[u] = at(Math.floor(centre));
      continue;
    }
    const e = centre - 0.5, e0 = Math.floor(e);
    taps.first[u] = at(Math.max(e0, 0));
    taps.second[u] = at(Math.min(e0 + 1, scaled - 1));
    taps.weight[u] = taps.first[u] === taps.second[u] ? 0 : Math.round((e - e0) * 256);
  }
  return taps;
}
function setShownScale(whole, smooth) {
  shownCanvas.whole = {width: W * whole, height: H * whole};
  shownCanvas.smooth = smooth;
  shownCanvas.columns = filterTaps(screenCanvas.width, W, whole, smooth);
  shownCanvas.rows = filterTaps(screenCanvas.height, H, whole, smooth);
  shownCanvas.image = new ImageData(screenCanvas.width, screenCanvas.height);
  drawShown(0, 0, W, H);
}
// One channel (at shift) of a pixel between four, by weights of 256.
const mixChannel = (a, b, c, d, wx, wy, shift) => {
  const top = ((a >>> shift) & 255) * (256 - wx) + ((b >>> shift) & 255) * wx;
  const bottom = ((c >>> shift) & 255) * (256 - wx) + ((d >>> shift) & 255) * wx;
  return ((top * (256 - wy) + bottom * wy + 32768) >>> 16) << shift;
};
function mix(a, b, c, d, wx, wy) {
  if (a === b && c === d && a === c) return a;
  return (0xFF000000 | mixChannel(a, b, c, d, wx, wy, 0) | mixChannel(a, b, c, d, wx, wy, 8) |
          mixChannel(a, b, c, d, wx, wy, 16)) >>> 0;
}
// The canvas's pixels that show the screen's columns left..right-1 of rows
// top..bottom-1.
function drawShown(left, top, right, bottom) {
  const image = shownCanvas.image;
  if (!image || !screenPixels) return;
  const s = screenCanvas.width / W, t = screenCanvas.height / H;
  const x0 = Math.floor(left * s), x1 = Math.min(screenCanvas.width, Math.ceil(right * s));
  const y0 = Math.floor(top * t), y1 = Math.min(screenCanvas.height, Math.ceil(bottom * t));
  const screen = new Uint32Array(HEAPU8.buffer, screenPixels, W * H);
  const out = new Uint32Array(image.data.buffer);
  const c = shownCanvas.columns, r = shownCanvas.rows;
  for (let v = y0; v < y1; v++) {
    const above = r.first[v] * W, below = r.second[v] * W, wy = r.weight[v];
    let o = v * screenCanvas.width + x0;
    for (let u = x0; u < x1; u++, o++) {
      const p = c.first[u], q = c.second[u];
      out[o] = mix(screen[above + p], screen[above + q], screen[below + p], screen[below + q],
                   c.weight[u], wy);
    }
  }
  context.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

// ---- Keys and mouse ------------------------------------------------------
// The KeyMod bits of platform/keymap.h.
function modifiers(e) {
  const altGr = e.getModifierState('AltGraph');
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGr ? 2 : 0) | (e.altKey && !altGr ? 4 : 0) |
         (altGr ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0);
}
// F6, which the programs never read, takes the focus from the screen to
// the page's first button, so the keyboard can leave the screen: every
// other key the program may want is held back from the browser.
const FOCUS_KEY = 'F6';
function leaveScreen(e) {
  if (e.code !== FOCUS_KEY || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return false;
  e.preventDefault();
  $('fullscreen').focus();
  return true;
}
// One key press for the program, as a keyboard event has it: what the
// page does with it (a PageKey::Action of web_keys.h; 0: nothing).
function sendKey(code, key, mods) {
  if (!running) return 0;
  // A direct call: ccall would hand back a promise while the program is
  // suspended, and the answer is needed now, inside the event.
  const stack = stackSave();
  const result = _web_key(allocateUTF8OnStack(code), allocateUTF8OnStack(key), mods);
  stackRestore(stack);
  if (result !== 0) wakeUp();
  return result;
}
// Text that came without key presses, as the keys that type it.
function sendText(text) {
  if (!running || !text) return;
  withText(text, at => _web_text(at));
  wakeUp();
}
function keyDown(e) {
  if (leaveScreen(e) || !running || e.isComposing) return;
  const result = sendKey(e.code, e.key, modifiers(e));
  if (result === 0) return;
  e.preventDefault();
  if (result === 2 && !e.repeat) toggleFullScreen();
  if (result === 3 && !e.repeat) savePng();
}
canvas.addEventListener('keydown', keyDown);
function mouse(e, moved) {
  if (!running || !e.isPrimary) return;
  const r = canvas.getBoundingClientRect();
  const x = Math.floor((e.clientX - r.left) * W / r.width);
  const y = Math.floor((e.clientY - r.top) * H / r.height);
  _web_mouse(x, y, moved ? 1 : 0, e.buttons & 3);
  wakeUp();
}
// The mouse, a finger and a pen are one pointer (Pointer Events; the
// canvas takes no touch gestures of the browser, shell.html). A drag that
// leaves the canvas goes on, clamped to the screen's edge, as the mouse
// driver kept the pointer inside the screen: the canvas holds the pointer
// while a button or a finger is down.
canvas.addEventListener('pointerdown', e => {
  if (!e.isPrimary) return;
  e.preventDefault();
  canvas.setPointerCapture(e.pointerId);
  takeFocus(e);
  mouse(e, true);
});
canvas.addEventListener('pointermove', e => mouse(e, true));
canvas.addEventListener('pointerup', e => mouse(e, true));
canvas.addEventListener('pointercancel', e => mouse(e, true));
canvas.addEventListener('contextmenu', e => e.preventDefault());

// The page asks for focus while neither the canvas nor the text entry
// (touch.js) has it.
const keyHolders = [canvas];
const holdsKeys = element => keyHolders.includes(element);
function hint() { $('hint').hidden = !running || holdsKeys(document.activeElement); }
canvas.addEventListener('focus', hint);
canvas.addEventListener('blur', hint);

// ---- The program's rules ---------------------------------------------------
// Which names an import takes, what a file of drive C is and how a weights
// file merges are the program's own rules: the page asks the program
// (gradebook/web/exports.cpp), so each rule has one home. Only gradebook's
// module has them; pawnboard's page has no class files to ask about. Texts
// and bytes go over in memory of the program's malloc (a name may be longer
// than the stack has room for); a direct call, as for the keys, answers at
// once even while the program is suspended.
function withText(text, use) {
  const at = allocateUTF8(text);
  try {
    return use(at);
  } finally {
    _free(at);
  }
}
function withBytes(bytes, use) {
  const at = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, at);
  try {
    return use(at);
  } finally {
    _free(at);
  }
}
// The program's text at `at`, freed.
function takeText(at) {
  try {
    return UTF8ToString(at);
  } finally {
    _free(at);
  }
}
const programRules = {
  // Why an import refuses a file of this name (a key of the texts), or ''.
  refusal: name => withText(name, at => UTF8ToString(Module._web_import_refusal(at))),
  // 'class', 'weights' or 'temporary': what a file of c:\zermin is.
  kind: name => withText(name, at => UTF8ToString(Module._web_file_kind(at))),
  // Do two names name one file for DOS?
  sameName: (a, b) => withText(a, x => withText(b, y => Module._web_same_name(x, y) === 1)),
  // The bytes of one student in a class file.
  studentBytes: () => Module._web_student_bytes(),
  // The weights file `old` with `incoming` merged into it: its bytes, and
  // what it did for each class as [what, ...parts] (exports.cpp).
  mergeWeights: (old, incoming) => withBytes(old, o => withBytes(incoming, i => {
    const out = _malloc(old.length + incoming.length + 1), size = _malloc(4);
    try {
      const lines = takeText(Module._web_merge_weights(o, old.length, i, incoming.length, out, size));
      return {bytes: HEAPU8.slice(out, out + HEAP32[size >> 2]),
              changes: lines.split('\n').filter(line => line).map(line => line.split('\t'))};
    } finally {
      _free(out);
      _free(size);
    }
  })),
};
