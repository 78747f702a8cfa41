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
const context = canvas.getContext('2d', {alpha: false});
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
// Only the rectangle of the pixels that changed is drawn, once an animation
// frame however often the program presented in between: the browser then
// redraws that part of the page alone.
let band = null;  // {pixels, left, top, right, bottom} waiting for the next frame
function draw() {
  // (No destructuring here: the toolchain's JS optimiser loses its names.)
  const b = band;
  band = null;
  const rows = b.bottom - b.top + 1, columns = b.right - b.left + 1;
  const view = new Uint8ClampedArray(HEAPU8.buffer, b.pixels + b.top * ROW, rows * ROW);
  sourceContext.putImageData(new ImageData(view, W, rows), 0, b.top, b.left, 0, columns, rows);
  enlarge(b.left, b.top, columns, rows);
  stats.frames++;
  stats.rows += rows;
  stats.area += rows * columns;
  stats.lastFrameAt = performance.now();
  if (stats.drawn) stats.drawn.push([b.left, b.top, b.right + 1, b.bottom + 1]);
}
function show(pixels, left, top, right, bottom) {
  stats.presents++;
  revealFileTools();
  if (band) {
    band.left = Math.min(band.left, left);
    band.top = Math.min(band.top, top);
    band.right = Math.max(band.right, right);
    band.bottom = Math.max(band.bottom, bottom);
    return;
  }
  band = {pixels: pixels, left: left, top: top, right: right, bottom: bottom};
  requestAnimationFrame(draw);
}
// The screen at a whole scale, each pixel a whole block of it; the canvas
// shown, of exactly as many pixels as the page shows (the browser only
// copies it), takes it the rest of the way (controls.js, fit).
const enlarged = document.createElement('canvas');
const enlargedContext = enlarged.getContext('2d', {alpha: false});
const shownCanvas = {smooth: true};  // the filter down to the canvas, or nearest neighbour
// The filter reads a pixel or so around each one: each rectangle is taken
// with this many screen pixels around it, and only the canvas's pixels the
// rectangle covers are written.
const FILTER_MARGIN = 2;
function enlarge(left, top, columns, rows) {
  const k = enlarged.width / W;
  enlargedContext.imageSmoothingEnabled = false;
  enlargedContext.drawImage(source, left, top, columns, rows, left * k, top * k, columns * k,
                            rows * k);
  const s = canvas.width / W, right = left + columns, bottom = top + rows;
  const x0 = Math.floor(left * s), y0 = Math.floor(top * s);
  const l = Math.max(0, left - FILTER_MARGIN), t = Math.max(0, top - FILTER_MARGIN);
  const r = Math.min(W, right + FILTER_MARGIN), b = Math.min(H, bottom + FILTER_MARGIN);
  context.save();
  context.beginPath();
  context.rect(x0, y0, Math.ceil(right * s) - x0, Math.ceil(bottom * s) - y0);
  context.clip();
  context.imageSmoothingEnabled = shownCanvas.smooth;
  context.drawImage(enlarged, l * k, t * k, (r - l) * k, (b - t) * k, l * s, t * s, (r - l) * s,
                    (b - t) * s);
  context.restore();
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
