// The page's cost beside the desktop program's: processor time of the
// browser's renderer and GPU processes (read from /proc, all their threads)
// and of the desktop program, in the same states: gradebook's two opening
// screens and its main menu (a blocked key read), pawnboard idle and while
// the pawn is dragged (with playwright's mouse, and with the X server's
// pointer as the desktop program gets it). Also the resident size of those
// processes, and the frames a second the page drew. Each page state runs
// twice: in Chromium as it starts here, and with --disable-gpu; each set
// ends with bare canvases that show the browser's own floor: changing 50
// times a second, and unchanged under a dragged pointer.
// Then the page's opening and drag beside their exact floor (againstFloor:
// a bare canvas that replays the page's own rectangles at its rate).
// Run by bench/page_cpu.sh, which starts the X server and the web server.
import {createRequire} from 'node:module';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';

const require = createRequire(process.env.VELKORA_WEB_MODULES + '/');
const {chromium} = require('playwright-core');
const URL_BASE = process.env.VELKORA_WEB_URL;
const BUILD = process.env.VELKORA_BUILD;
const TMP = process.env.VELKORA_BENCH_TMP;
const SECONDS = Number(process.env.VELKORA_BENCH_SECONDS || 5);
const IDLE_SECONDS = 4 * SECONDS;
const SIZE = {width: 1366, height: 768};
const HEADLESS = process.env.VELKORA_BENCH_HEADLESS === '1';
const ONLY = process.env.VELKORA_BENCH_ONLY || '';
// How many times page and floor take turns (VELKORA_BENCH_RUNS): by default
// three for the opening and drag, once for the pages standing still.
const RUNS_ASKED = Math.max(0, Number(process.env.VELKORA_BENCH_RUNS) || 0);
const ROUNDS = RUNS_ASKED || 1;
const TICK = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// ---- /proc ----------------------------------------------------------------------

const read = (file, fallback = '') => {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return fallback;
  }
};
// User + system ticks of a process, all threads (fields 14 and 15; the
// name in field 2 may hold spaces, so count after its closing bracket).
function ticks(pid) {
  const stat = read(`/proc/${pid}/stat`);
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]) || 0;
}
const rssMb = pid => Number((/VmRSS:\s+(\d+)/.exec(read(`/proc/${pid}/status`)) || [0, 0])[1]) / 1024;
// The part of the resident size that is the process's own: its heaps,
// the page's canvases, the program's memory and compiled code, without the
// pages of the browser's binary and libraries that every process of the
// browser shares (about 110 MB of a renderer's resident size here).
const privateMb = pid => {
  const rollup = read(`/proc/${pid}/smaps_rollup`);
  const kb = name => Number((new RegExp(`${name}:\\s+(\\d+)`).exec(rollup) || [0, 0])[1]);
  return (kb('Private_Clean') + kb('Private_Dirty')) / 1024;
};
const parentOf = pid => Number(/PPid:\s+(\d+)/.exec(read(`/proc/${pid}/status`, 'PPid: 0'))[1]);
function descendants(root) {
  const all = fs.readdirSync('/proc').filter(n => /^\d+$/.test(n)).map(Number);
  const found = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const pid of all) {
      if (!found.has(pid) && found.has(parentOf(pid))) {
        found.add(pid);
        grew = true;
      }
    }
  }
  found.delete(root);
  return [...found];
}
// The browser's processes by kind: renderer, gpu-process, or browser.
function browserProcesses() {
  const kinds = {};
  for (const pid of descendants(process.pid)) {
    // Chromium rewrites its children's command lines as one text with spaces.
    const cmd = read(`/proc/${pid}/cmdline`).replaceAll('\0', ' ');
    if (!/^\S*chrom/.test(cmd)) continue;
    const type = (/--type=([\w-]+)/.exec(cmd) || [0, 'browser'])[1];
    (kinds[type] ||= []).push(pid);
  }
  return kinds;
}
// The page's own renderer (not the browser window's own pages, which are
// top-chrome-webui renderers) and the GPU process.
const isBrowserUi = pid => /--top-chrome-webui|--extension-process/.test(read(`/proc/${pid}/cmdline`));
const pagePids = () => {
  const k = browserProcesses();
  return [...(k.renderer || []).filter(p => !isBrowserUi(p)), ...(k['gpu-process'] || [])];
};
const kindOf = pid => (/--type=([\w-]+)/.exec(read(`/proc/${pid}/cmdline`)) || [0, 'program'])[1];

// Processor use of the processes over SECONDS while work() runs (if any),
// in percent of one core, and their resident size at the end (of the
// page's renderer also its own part).
async function measure(pids, work, seconds = SECONDS) {
  const before = pids.map(ticks);
  const started = Date.now();
  let busy = true;
  const running = work ? work(() => busy) : null;
  await new Promise(r => setTimeout(r, seconds * 1000));
  busy = false;
  await running;
  const took = (Date.now() - started) / 1000;
  const percent = (p, i) => (ticks(p) - before[i]) * 100 / (TICK * took);
  const parts = {}, sizes = {};
  pids.forEach((p, i) => { parts[kindOf(p)] = (parts[kindOf(p)] || 0) + percent(p, i); });
  const cpu = Object.values(parts).reduce((a, b) => a + b, 0);
  // Resident size: the largest renderer (the page's; an empty tab has one
  // too) and the other processes.
  const rendererPids = pids.filter(p => kindOf(p) === 'renderer');
  const renderers = rendererPids.map(rssMb);
  const others = pids.filter(p => kindOf(p) !== 'renderer').map(rssMb);
  const rss = Math.max(0, ...renderers) + others.reduce((a, b) => a + b, 0);
  sizes.renderer = Math.max(0, ...renderers);
  const page = rendererPids[renderers.indexOf(sizes.renderer)];
  const own = page ? privateMb(page) : 0;
  for (const p of pids.filter(p => kindOf(p) !== 'renderer')) sizes[kindOf(p)] = (sizes[kindOf(p)] || 0) + rssMb(p);
  return {cpu, parts, rss, sizes, rendererOwn: own};
}

// ---- The desktop program under the X server --------------------------------------

const xdotool = (...args) => execFileSync('xdotool', args.map(String)).toString().trim();
async function desktop(program) {
  const child = spawn(`${BUILD}/${program}`,
                      ['--drive-c', `${TMP}/c-${program}`, '--screenshots', `${TMP}/shots`],
                      {stdio: 'ignore'});
  let wid = '';
  for (let i = 0; i < 100 && !wid; i++) {
    await new Promise(r => setTimeout(r, 100));
    try {
      wid = xdotool('search', '--onlyvisible', '--name', program).split('\n')[0];
    } catch {}
  }
  if (!wid) throw new Error(`no window of ${program}`);
  xdotool('windowfocus', '--sync', wid);
  return {pid: child.pid, wid, child, key: k => xdotool('key', k),
          geometry: () => xdotool('getwindowgeometry', wid)};
}

// ---- The states -------------------------------------------------------------------

const wait = ms => new Promise(r => setTimeout(r, ms));
const rows = [];
function row(state, where, m) {
  rows.push({state, where, cpu: m.cpu, parts: m.parts, rss: m.rss, sizes: m.sizes, fps: m.fps,
             compositorFps: m.compositorFps, rendererOwn: m.rendererOwn});
  const own = k => k === 'renderer' ? ` (own ${m.rendererOwn.toFixed(0)} MB)` : '';
  const parts = Object.entries(m.parts).map(([k, v]) => `${k} ${v.toFixed(2)} % ${m.sizes[k].toFixed(0)} MB${own(k)}`)
                    .join(', ');
  const fps = (m.fps === undefined ? '' : `, ${m.fps.toFixed(0)} frames/s`) +
              (m.compositorFps === undefined ? '' : `, ${m.compositorFps.toFixed(1)} compositor frames/s`);
  console.log(`${state.padEnd(75)} ${where.padEnd(8)} ${m.cpu.toFixed(2).padStart(6)} % ` +
              `${m.rss.toFixed(0).padStart(5)} MB   ${parts}${fps}`);
}

// A drag back and forth across the board until busy() turns false, as a
// hand makes it: the press, a pause so that the program takes the press
// alone (pawnboard starts a drag only when it sees the button go down on
// the pawn), a move every 16 ms, and at the end the drop on the red square.
const PRESS_PAUSE_MS = 200;
const TARGET = [85, 95];
async function dragLoop(move, down, up, busy) {
  await down();
  await wait(PRESS_PAUSE_MS);
  for (let i = 0; busy(); i++) {
    const t = (i % 60) / 60, x = 100 + Math.round(400 * (t < 0.5 ? 2 * t : 2 - 2 * t));
    await move(x, 90);
    await wait(16);
  }
  await move(...TARGET);
  await wait(PRESS_PAUSE_MS);
  await up();
}

// The pawn stands on the red square once a drag has brought it there: its
// white at (85,85), which is red before. Waits a while for it, then fails.
const PAWN_AT = [85, 85];
async function checkDropped(white, where) {
  for (let i = 0; i < 50; i++) {
    if (await white()) return;
    await wait(100);
  }
  throw new Error(`${where}: the drag did not bring the pawn to the red square`);
}
const pageWhite = page => () => page.evaluate(([x, y]) => {
  const d = Module.velkora.source.getContext('2d').getImageData(x, y, 1, 1).data;
  return d[0] === 255 && d[1] === 255 && d[2] === 255;
}, PAWN_AT);
// The desktop window's pixel through ImageMagick (the picture fills the
// window, which is 4:3).
const desktopWhite = (wid, file) => () => {
  execFileSync('import', ['-window', wid, file]);
  const [w, h] = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ').map(Number);
  const x = Math.floor((PAWN_AT[0] + 0.5) * w / 640), y = Math.floor((PAWN_AT[1] + 0.5) * h / 480);
  return execFileSync('convert', [file, '-format', `%[hex:p{${x},${y}}]`, 'info:']).toString()
      .trim().toUpperCase().startsWith('FFFFFF');
};

// The page's frames, counted by the page (Module.velkora.stats) or by the
// bare canvas's own script (window.frames_drawn), over one measurement.
const framesOf = page => page.evaluate(() => window.Module && Module.velkora ? Module.velkora.stats.frames
                                                                           : window.frames_drawn || 0);
async function measurePage(page, work, seconds = SECONDS) {
  const before = await framesOf(page), started = Date.now();
  const m = await measure(pagePids(), work, seconds);
  m.fps = (await framesOf(page) - before) * 1000 / (Date.now() - started);
  return m;
}

// The real pointer of the X server over the page, as xdotool moves it for
// the desktop program: the browser's window stands at 0,0 (no window
// manager), its page below the browser's own bar.
async function xPointer(page) {
  const box = await page.locator('#screen').boundingBox();
  const origin = await page.evaluate(() => [screenX + outerWidth - innerWidth, screenY + outerHeight - innerHeight]);
  return (x, y) => xdotool('mousemove', Math.round(origin[0] + box.x + x * box.width / 640),
                           Math.round(origin[1] + box.y + y * box.height / 480));
}

// The states of the pages in one browser; label tells the browser's
// options in each row's name.
async function pageStates(browser, label) {
  const context = await browser.newContext({viewport: null});
  const page = await context.newPage();
  await page.goto(URL_BASE + 'gradebook.html');
  await page.waitForFunction(() => window.Module && Module.velkora);
  await wait(1000);
  row(`gradebook opening 1${label}`, 'page', await measurePage(page));
  // The canvas as the page has it in this window, for the bare canvas of
  // the same size below.
  const geometry = await page.evaluate(() => {
    const c = document.getElementById('screen'), shown = Module.velkora.shown;
    return {width: shown.width, height: shown.height, style: `width:${c.style.width};height:${c.style.height}`};
  });
  // And a canvas of the page's unseen whole scale shown at the page's size,
  // which the browser scales down (how the page showed the picture before).
  const scaledGeometry = await page.evaluate(() => {
    const c = document.getElementById('screen'), e = Module.velkora.enlarged;
    return {width: e.width, height: e.height, style: `width:${c.style.width};height:${c.style.height}`};
  });
  await page.keyboard.press('a');
  await wait(1000);
  row(`gradebook opening 2${label}`, 'page', await measurePage(page));
  await page.keyboard.press('ArrowUp');
  await wait(1000);
  row(`gradebook main menu (key read)${label}`, 'page', await measurePage(page));
  await page.goto(URL_BASE + 'pawnboard.html');
  await page.waitForFunction(() => window.Module && Module.velkora);
  await wait(1000);
  // (pawnboard standing still: idleStates, on a page of its own.)
  const box = await page.locator('#screen').boundingBox();
  const at = (x, y) => [box.x + x * box.width / 640, box.y + y * box.height / 480];
  await page.mouse.move(...at(500, 80));
  row(`pawnboard dragging${label}`, 'page', await measurePage(page, busy => dragLoop(
      (x, y) => page.mouse.move(...at(x, y)), () => page.mouse.down(), () => page.mouse.up(), busy)));
  await checkDropped(pageWhite(page), `pawnboard dragging${label}`);
  // The same drag with the X server's pointer, as the desktop program gets
  // it: playwright's own mouse runs script in the page at every move. (A
  // headless browser has no window for it.)
  if (!HEADLESS) {
    // A new board: the pawn on its black square again.
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.velkora);
    await wait(1000);
    const pointer = await xPointer(page);
    pointer(500, 80);
    await wait(500);
    row(`pawnboard dragging, X pointer${label}`, 'page', await measurePage(page, busy => dragLoop(
        pointer, () => xdotool('mousedown', 1), () => xdotool('mouseup', 1), busy)));
    await checkDropped(pageWhite(page), `pawnboard dragging, X pointer${label}`);
  }
  await context.close();
  // The browser's own floor: a bare canvas whose 20 rows change 50 times a
  // second (the opening screens' rate), no program, no page script. (Its
  // own context: the pages' offline worker would fetch it from the server.)
  const bare = await browser.newContext({viewport: null, serviceWorkers: 'block'});
  const floor = await bare.newPage();
  await floor.route('**/bench-floor.html', route => route.fulfill({contentType: 'text/html', body: FLOOR}));
  await floor.goto(URL_BASE + 'bench-floor.html');
  await wait(1000);
  row(`bare canvas, 50 changes/s${label}`, 'page', await measurePage(floor));
  // The floor of the page's own picture: the program's 640x480 enlarged
  // by whole pixels onto a canvas of the page's size, shown at the page's
  // size, 20 rows changed 50 times a second.
  const sized = sizedFloor(geometry);
  await floor.route('**/bench-floor-sized.html', route => route.fulfill({contentType: 'text/html', body: sized}));
  await floor.goto(URL_BASE + 'bench-floor-sized.html');
  await wait(1000);
  row(`bare canvas as the page's, 50 changes/s${label}`, 'page', await measurePage(floor));
  const scaled = sizedFloor(scaledGeometry);
  await floor.route('**/bench-floor-scaled.html', route => route.fulfill({contentType: 'text/html', body: scaled}));
  await floor.goto(URL_BASE + 'bench-floor-scaled.html');
  await wait(1000);
  row(`bare canvas of the whole scale shown at the page's size, 50 changes/s${label}`, 'page',
      await measurePage(floor));
  // The floor of a drag: the same canvas unchanged while the pointer drags
  // across it as in pawnboard's rows, a listener of the page taking each
  // move and drawing nothing.
  const still = sizedFloor(geometry, false);
  await floor.route('**/bench-floor-still.html', route => route.fulfill({contentType: 'text/html', body: still}));
  await floor.goto(URL_BASE + 'bench-floor-still.html');
  await wait(1000);
  // (The floor of a page standing still: idleStates, the page's own elements.)
  const canvas = await floor.locator('#screen').boundingBox();
  const on = (x, y) => [canvas.x + x * canvas.width / 640, canvas.y + y * canvas.height / 480];
  await floor.mouse.move(...on(500, 80));
  row(`bare canvas as the page's, dragged, nothing drawn${label}`, 'page', await measurePage(floor, busy => dragLoop(
      (x, y) => floor.mouse.move(...on(x, y)), () => floor.mouse.down(), () => floor.mouse.up(), busy)));
  if (!HEADLESS) {
    const pointer = await xPointer(floor);
    pointer(500, 80);
    await wait(500);
    row(`bare canvas as the page's, X pointer dragged, nothing drawn${label}`, 'page', await measurePage(
        floor, busy => dragLoop(pointer, () => xdotool('mousedown', 1), () => xdotool('mouseup', 1), busy)));
  }
  await bare.close();
  return geometry;
}
const FLOOR = `<!doctype html><body style="margin:0"><canvas width="640" height="480"
  style="width:960px;height:720px"></canvas><script>
  const c = document.querySelector('canvas').getContext('2d', {alpha: false});
  const band = new ImageData(640, 20);
  let n = 0;
  window.frames_drawn = 0;
  setInterval(() => requestAnimationFrame(() => {
    for (let i = 0; i < band.data.length; i += 4) { band.data[i] = n & 255; band.data[i + 3] = 255; }
    c.putImageData(band, 0, (n++ * 7) % 460);
    frames_drawn++;
  }), 20);
  </script>`;
const sizedFloor = (g, changing = true) => `<!doctype html><body style="margin:0;background:#000"><canvas
  id="screen" width="${g.width}" height="${g.height}"
  style="position:absolute;left:8px;top:8px;will-change:transform;cursor:none;${g.style}"></canvas><script>
  const canvas = document.querySelector('canvas'), k = canvas.width / 640;
  const c = canvas.getContext('2d', {alpha: false});
  c.imageSmoothingEnabled = false;
  const source = document.createElement('canvas');
  source.width = 640;
  source.height = 480;
  const s = source.getContext('2d', {alpha: false});
  const band = new ImageData(640, 20);
  let n = 0, moves = 0;
  window.frames_drawn = 0;
  addEventListener('mousemove', () => moves++);
  if (${changing}) setInterval(() => requestAnimationFrame(() => {
    for (let i = 0; i < band.data.length; i += 4) { band.data[i] = n & 255; band.data[i + 3] = 255; }
    const y = (n++ * 7) % 460;
    s.putImageData(band, 0, y);
    c.drawImage(source, 0, y, 640, 20, 0, y * k, 640 * k, 20 * k);
    frames_drawn++;
  }), 20);
  </script>`;

// ---- The page beside its floor -------------------------------------------------
// The page's opening and its drag against the least a canvas of the same
// size costs the browser for the same frames: a bare page with a canvas of
// the page's pixels, CSS size and place, that puts one block of new pixels
// at each rectangle the page drew, in the page's order and at its rate (one
// putImageData a frame, of the rectangle in the canvas's pixels, alternating
// between two blocks prepared once in two colours; a timer and an animation
// frame pace it, at most one draw a frame) and does nothing else; for the
// drag, with the same pointer moving over it the same way (a listener of
// pointer moves that does nothing). The page's rectangles are those it drew
// in the same run, just before. Page and floor take turns, RUNS times.
const RUNS = RUNS_ASKED || 3;
const replayFloor = (g, rects, fps) => `<!doctype html><body style="margin:0;background:#000"><canvas
  id="screen" width="${g.width}" height="${g.height}" style="position:absolute;display:block;
  left:${g.left}px;top:${g.top}px;width:${g.cssWidth}px;height:${g.cssHeight}px;image-rendering:pixelated;
  outline:none;cursor:none;will-change:transform;touch-action:none"></canvas><script>
  const canvas = document.querySelector('canvas'), c = canvas.getContext('2d', {alpha: false});
  const s = canvas.width / 640;
  const rects = ${JSON.stringify(rects)}.map(([l, t, r, b]) => {
    const x = Math.floor(l * s), y = Math.floor(t * s);
    return [x, y, Math.ceil(r * s) - x, Math.ceil(b * s) - y];
  });
  const blocks = new Map();
  function block(w, h, odd) {
    const key = w + 'x' + h + (odd ? 'b' : 'a');
    if (!blocks.has(key)) {
      const d = new ImageData(w, h);
      new Uint32Array(d.data.buffer).fill(odd ? 0xff55aa00 : 0xffaa0055);
      blocks.set(key, d);
    }
    return blocks.get(key);
  }
  let n = 0, asked = false, next = performance.now();
  window.frames_drawn = 0;
  window.area_drawn = 0;
  function draw() {
    asked = false;
    const [x, y, w, h] = rects[n % rects.length];
    c.putImageData(block(w, h, n & 1), x, y);
    n++;
    frames_drawn++;
    area_drawn += w * h;
  }
  function tick() {
    if (!asked) { asked = true; requestAnimationFrame(draw); }
    next += ${1000 / fps};
    setTimeout(tick, Math.max(0, next - performance.now()));
  }
  if (rects.length) tick();
  canvas.addEventListener('pointermove', () => {});
  </script>`;

const spread = v => `${median(v).toFixed(2)} [${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)}]`;
const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// The page's canvas: its pixels, and its place and size in CSS pixels.
const canvasGeometry = page => page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect(), shown = Module.velkora.shown;
  return {width: shown.width, height: shown.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height};
});
// One state of the page measured with its rectangles recorded, then the
// floor for them: {page, floor} with cpu, fps and the canvas's pixels a
// second each drew.
async function pageThenFloor(browser, open, work, check) {
  const context = await browser.newContext({viewport: null});
  const page = await context.newPage();
  const drive = await open(page);
  const g = await canvasGeometry(page);
  await page.evaluate(() => { Module.velkora.stats.drawn = []; });
  const shown = await measurePage(page, work && (busy => work(drive, busy)));
  const rects = await page.evaluate(() => Module.velkora.stats.drawn);
  if (check) await check(page);
  await context.close();
  const s = g.width / 640;
  const area = rects.reduce((a, [l, t, r, b]) => a + (Math.ceil(r * s) - Math.floor(l * s)) *
                                                     (Math.ceil(b * s) - Math.floor(t * s)), 0);
  const bare = await browser.newContext({viewport: null, serviceWorkers: 'block'});
  const floor = await bare.newPage();
  await floor.route('**/bench-replay.html', route => route.fulfill(
      {contentType: 'text/html', body: replayFloor(g, rects, Math.max(shown.fps, 0.1))}));
  await floor.goto(URL_BASE + 'bench-replay.html');
  await wait(1000);
  const drawnBefore = await floor.evaluate(() => area_drawn);
  const started = Date.now();
  const floorDrive = work && await pointerOn(floor);
  const bareRow = await measurePage(floor, work && (busy => work(floorDrive, busy)));
  const floorArea = (await floor.evaluate(() => area_drawn) - drawnBefore) * 1000 / (Date.now() - started);
  await bare.close();
  return {page: {...shown, area: rects.length ? area * shown.fps / rects.length : 0}, floor: {...bareRow, area: floorArea},
          geometry: g};
}
// The pointer over a page's canvas: the X server's, as a user's hand moves
// it (playwright's own mouse in a headless browser, which has no window).
async function pointerOn(page) {
  if (HEADLESS) {
    const box = await page.locator('#screen').boundingBox();
    const at = (x, y) => [box.x + x * box.width / 640, box.y + y * box.height / 480];
    return {move: (x, y) => page.mouse.move(...at(x, y)), down: () => page.mouse.down(),
            up: () => page.mouse.up()};
  }
  const move = await xPointer(page);
  return {move, down: () => xdotool('mousedown', 1), up: () => xdotool('mouseup', 1)};
}
const dragWork = async (drive, busy) => {
  await drive.move(500, 80);
  await wait(500);
  await dragLoop(drive.move, drive.down, drive.up, busy);
};
const againstFloorStates = [
  ['gradebook opening', async page => {
    await page.goto(URL_BASE + 'gradebook.html');
    await page.waitForFunction(() => window.Module && Module.velkora);
    await wait(1000);
  }, null, null],
  ['pawnboard dragging', async page => {
    await page.goto(URL_BASE + 'pawnboard.html');
    await page.waitForFunction(() => window.Module && Module.velkora);
    await wait(1000);
    return pointerOn(page);
  }, dragWork, page => checkDropped(pageWhite(page), 'pawnboard dragging beside its floor')],
];
async function againstFloor(browser) {
  const results = {};
  for (let run = 1; run <= RUNS; run++) {
    for (const [state, open, work, check] of againstFloorStates) {
      const r = await pageThenFloor(browser, open, work, check);
      (results[state] ||= []).push(r);
      const f = m => `${m.cpu.toFixed(2)} % (${Object.entries(m.parts).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ')}) ` +
                     `${m.fps.toFixed(1)} frames/s ${(m.area / 1000).toFixed(0)} k px/s`;
      console.log(`run ${run} ${state.padEnd(20)} page ${f(r.page)}   floor ${f(r.floor)}   ` +
                  `page/floor ${(r.page.cpu / r.floor.cpu).toFixed(2)}   canvas ${r.geometry.width}x` +
                  `${r.geometry.height} at ${r.geometry.cssWidth}x${r.geometry.cssHeight}   load ${load()}`);
    }
  }
  for (const [state, list] of Object.entries(results)) {
    const of = (k, f) => spread(list.map(r => f(r[k])));
    console.log(`${state}: page ${of('page', m => m.cpu)} %, floor ${of('floor', m => m.cpu)} %, ` +
                `page/floor ${spread(list.map(r => r.page.cpu / r.floor.cpu))} (median [range] of ${RUNS} runs); ` +
                `frames/s page ${of('page', m => m.fps)}, floor ${of('floor', m => m.fps)}`);
    rows.push({state: `${state} beside its floor`, runs: list});
  }
}

// ---- Standing still ------------------------------------------------------------
// A page that stands still asks for no frame. What its processes still do
// is measured twice: in the IDLE_SECONDS after it opened (V8 then collects
// the garbage of the start: its memory reducer runs a few full collections
// some 10 to 30 s after a page opens, in the page and in its offline
// worker), and from SETTLE_SECONDS after it opened, when it stands still.
// A clock tick (10 ms) over 5 s is 0.2 % of a core: the first state is
// held four times as long, so that 0.05 % can be told, the settled one
// eight times. Beside each, the floor:
// the same page's elements at the same size with the same focus and
// picture, but no script (a copy of its document), opened and measured
// the same way; and the compositor frames the page's renderer made (a
// trace of TRACE_SECONDS after the measurements: the trace costs time of
// its own), also with the soft keyboard's text entry focused, as a finger
// on a field of gradebook has it. The copy's picture is checked to be the
// page's. Page and floor take turns, ROUNDS times; the medians follow.
const SETTLE_SECONDS = 40, STILL_SECONDS = 2 * IDLE_SECONDS, TRACE_SECONDS = 5;
const idleRows = [];
// The page's document as it stands, without its scripts, and what the
// copy needs to look the same: the picture and the focused element.
const stillCopy = page => page.evaluate(async () => {
  const doc = document.documentElement.cloneNode(true);
  // What a form control shows is its state, not its attributes.
  const controls = 'input, select, textarea';
  const copies = doc.querySelectorAll(controls);
  document.querySelectorAll(controls).forEach((c, i) => {
    if (c.type === 'checkbox' || c.type === 'radio') copies[i].toggleAttribute('checked', c.checked);
    else if (c.tagName === 'SELECT') [...c.options].forEach((o, j) => copies[i].options[j].toggleAttribute('selected', o.selected));
    else if (c.type !== 'file') copies[i].setAttribute('value', c.value);
  });
  for (const s of doc.querySelectorAll('script')) s.remove();
  // The pixels are the canvas the page draws in (an offscreen one where the
  // browser has it: the element on the page then only shows its frames).
  const shown = Module.velkora.shown;
  const blob = shown.convertToBlob ? await shown.convertToBlob() :
      await new Promise(resolve => shown.toBlob(resolve));
  const picture = await new Promise(resolve => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsDataURL(blob);
  });
  const copyScreen = doc.querySelector('#screen');
  copyScreen.setAttribute('width', shown.width);
  copyScreen.setAttribute('height', shown.height);
  const focus = document.activeElement ? document.activeElement.id : '';
  const show = `<script>
    const c = document.getElementById('screen'), p = new Image();
    p.onload = () => c.getContext('2d', {alpha: false}).drawImage(p, 0, 0);
    p.src = ${JSON.stringify(picture)};
    const f = document.getElementById(${JSON.stringify(focus)});
    if (f) f.focus({preventScroll: true});
    scrollTo(${scrollX}, ${scrollY});
  </script>`;
  return '<!doctype html>' + doc.outerHTML.replace(/<\/body>/, `${show}</body>`);
});
// Compositor frames a second of the page's renderer (every renderer the
// trace sees: the browser's own pages are not traced), by Chromium's
// frame reporter.
async function framesPerSecond(page) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', e => events.push(...e.value));
  await cdp.send('Tracing.start', {transferMode: 'ReportEvents',
                                   traceConfig: {includedCategories: ['disabled-by-default-devtools.timeline.frame']}});
  const started = Date.now();
  await wait(TRACE_SECONDS * 1000);
  const done = new Promise(r => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.end');
  await done;
  const took = (Date.now() - started) / 1000;
  await cdp.detach();
  const renderers = new Set(events.filter(e => e.name === 'process_name' && e.args.name === 'Renderer')
                                .map(e => e.pid));
  const frames = events.filter(e => e.name === 'SubmitCompositorFrameToPresentationCompositorFrame' &&
                                    e.ph === 'b' && renderers.has(e.pid)).length;
  return frames / took;
}
// One page standing still: opened by open(page), measured just after and
// once settled, its compositor frames counted. Gives the program's page's
// copy and the look of the window; a copy (floor: the page's look) is
// checked against the look it copies.
async function standStill(browser, name, open, floor) {
  const context = await browser.newContext({viewport: null, serviceWorkers: floor ? 'block' : 'allow'});
  const page = await context.newPage();
  const opened = await open(page);
  await wait(1000);
  const first = await measurePage(page, null, IDLE_SECONDS);
  await wait(Math.max(0, opened + SETTLE_SECONDS * 1000 - Date.now()));
  const still = await measurePage(page, null, STILL_SECONDS);
  still.compositorFps = await framesPerSecond(page);
  const look = await page.screenshot();
  if (floor && !look.equals(floor)) throw new Error(`${name}: the copy does not look like the page`);
  const copy = floor ? '' : await stillCopy(page);
  let typing = '';
  if (!floor) {
    await page.focus('#text-entry');
    typing = `, text entry focused: ${(await framesPerSecond(page)).toFixed(1)} compositor frames/s`;
  }
  await context.close();
  for (const [state, m] of [[`${name}, just opened`, first], [`${name}, standing still`, still]]) {
    row(state, 'page', m);
    idleRows.push({state, cpu: m.cpu});
  }
  if (typing) console.log(`${name}${typing}`);
  return {copy, look};
}
// The page's copy served at its own address beside the pages.
const openCopy = (html, file) => async page => {
  await page.route(`**/${file}`, route => route.fulfill({contentType: 'text/html', body: html}));
  await page.goto(URL_BASE + file);
  return Date.now();
};
const openProgram = (file, keys = []) => async page => {
  await page.goto(URL_BASE + file);
  await page.waitForFunction(() => window.Module && Module.velkora);
  const opened = Date.now();
  for (const k of keys) {
    await wait(1000);
    await page.keyboard.press(k);
  }
  return opened;
};
// pawnboard as it opens; gradebook at its main menu (past the two opening
// screens), where it waits for a key.
const STILL_PAGES = [['pawnboard', 'pawnboard.html', []], ['gradebook main menu', 'gradebook.html', ['a', 'ArrowUp']]];
async function idleStates(browser, label) {
  for (let round = 0; round < ROUNDS; round++) {
    for (const [name, file, keys] of STILL_PAGES) {
      const {copy, look} = await standStill(browser, `${name}${label}`, openProgram(file, keys), false);
      await standStill(browser, `${name}'s elements, no script${label}`,
                       openCopy(copy, `bench-still-${file}`), look);
    }
  }
}
const median = values => {
  const v = [...values].sort((a, b) => a - b), h = v.length >> 1;
  return v.length % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
};
// The medians of the rounds, with the load average of the machine.
function idleSummary() {
  if (!idleRows.length) return;
  console.log(`\nstanding still, ${ROUNDS} round(s): median [lowest-highest] % of a core; ` +
              `load average ${load()}`);
  for (const state of [...new Set(idleRows.map(r => r.state))]) {
    const cpu = idleRows.filter(r => r.state === state).map(r => r.cpu);
    console.log(`${state.padEnd(75)} ${median(cpu).toFixed(2).padStart(6)} % ` +
                `[${Math.min(...cpu).toFixed(2)}-${Math.max(...cpu).toFixed(2)}]`);
  }
}

async function desktopStates() {
  const g = await desktop('gradebook');
  await wait(1000);
  row('gradebook opening 1', 'desktop', await measure([g.pid]));
  g.key('a');
  await wait(1000);
  row('gradebook opening 2', 'desktop', await measure([g.pid]));
  g.key('Up');
  await wait(1000);
  row('gradebook main menu (key read)', 'desktop', await measure([g.pid]));
  g.child.kill();
  const p = await desktop('pawnboard');
  await wait(1000);
  row('pawnboard idle', 'desktop', await measure([p.pid], null, IDLE_SECONDS));
  // The window's pixels are the picture's scaled: the mouse goes there.
  const [w, h] = /(\d+)x(\d+)/.exec(p.geometry()).slice(1).map(Number);
  const move = (x, y) => xdotool('mousemove', '--window', p.wid, Math.floor((x + 0.5) * w / 640),
                                 Math.floor((y + 0.5) * h / 480));
  await move(500, 80);
  await wait(500);
  row('pawnboard dragging', 'desktop', await measure([p.pid], busy => dragLoop(
      move, () => xdotool('mousedown', 1), () => xdotool('mouseup', 1), busy)));
  await checkDropped(desktopWhite(p.wid, `${TMP}/pawnboard.png`), 'pawnboard dragging, desktop');
  p.child.kill();
}

console.log(`${'state'.padEnd(75)} ${'where'.padEnd(8)} ${'CPU'.padStart(8)} ${'RSS'.padStart(8)}   by process`);
// Each state in the browser as it starts here, then again with the GPU
// turned off (--disable-gpu): the software compositor, with its damage
// tracking, which a browser without a usable GPU uses. (Where Chromium
// finds only a software GL, as on these machines, it composites in
// software already: the two sets then measure the same path.)
// VELKORA_BENCH_ONLY=idle or =floor: the first set only.
const browsers = [['', []], [' (--disable-gpu)', ['--disable-gpu']]].slice(0, ONLY === 'idle' || ONLY === 'floor' ? 1 : 2);
for (const [label, extra] of browsers) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium', headless: HEADLESS,
    args: ['--no-sandbox', `--window-size=${SIZE.width},${SIZE.height}`, '--window-position=0,0',
           '--no-first-run', ...extra]});
  try {
    if (ONLY !== 'idle' && ONLY !== 'floor') await pageStates(browser, label);
    if (label === '' && ONLY !== 'idle') await againstFloor(browser);
    if (ONLY !== 'floor') await idleStates(browser, label);
  } finally {
    await browser.close();
  }
}
idleSummary();
if (!['page', 'floor', 'idle'].includes(ONLY)) await desktopStates();
if (process.env.VELKORA_BENCH_JSON) fs.writeFileSync(process.env.VELKORA_BENCH_JSON, JSON.stringify(rows));
