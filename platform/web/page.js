// The page around a program of the web build: the canvas and its scale,
// keys and mouse into the program (platform/web_backend.cpp), the waits the
// suspended program awaits, drive C in IndexedDB, and the page's buttons.
// Runs inside the module (a --pre-js), so FS and IDBFS are at hand.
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

Module.velkora = (() => {
  const W = 640, H = 480, ROW = W * 4;
  const $ = id => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  let program = 'program';
  let storage = '';  // the folder IndexedDB holds: $HOME/.local/share/<program>
  let running = true;

  // What the page did, for the tests and for measuring.
  const stats = {frames: 0, rows: 0, presents: 0, waits: 0, turns: 0, fullScreenToggles: 0,
                 lastFrameAt: 0};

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
      wake = () => { clearTimeout(timer); resolve(); };
      if (ms >= 0) timer = setTimeout(wakeUp, ms);
    });
  }
  // One turn of the event loop without the 4 ms clamp of nested timers.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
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
    pauses.count++;
    pauses.asked += ms;
    pauses.end = performance.now();
    pauses.shortfall = Math.max(pauses.shortfall, ms - (pauses.end - start));
  }
  const pauses = {count: 0, asked: 0, end: 0, shortfall: -Infinity};  // what the pauses were

  // ---- The picture ---------------------------------------------------------
  
  let band = null;  // {pixels, top, bottom} waiting for the next frame
  function draw() {
    // (No destructuring here: the toolchain's JS optimiser loses its names.)
    const b = band;
    band = null;
    const rows = b.bottom - b.top + 1;
    const view = new Uint8ClampedArray(HEAPU8.buffer, b.pixels + b.top * ROW, rows * ROW);
    context.putImageData(new ImageData(view, W, rows), 0, b.top);
    stats.frames++;
    stats.rows += rows;
    stats.lastFrameAt = performance.now();
  }
  function show(pixels, top, bottom) {
    stats.presents++;
    revealFileTools();
    if (band) {
      band.top = Math.min(band.top, top);
      band.bottom = Math.max(band.bottom, bottom);
      return;
    }
    band = {pixels: pixels, top: top, bottom: bottom};
    requestAnimationFrame(draw);
  }
  // The largest whole number of device pixels per screen pixel that fits:
  // across the box (the page's margins left out), down to the window's
  // bottom below the header, the end line and the status text.
  function fit() {
    const box = $('box');
    const full = document.fullscreenElement === box;
    const room = full ? [innerWidth, innerHeight]
                      : [box.clientWidth, innerHeight - box.getBoundingClientRect().top - 8];
    const dpr = devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(room[0] * dpr / W, room[1] * dpr / H)));
    canvas.style.width = W * scale / dpr + 'px';
    canvas.style.height = H * scale / dpr + 'px';
    canvas.dataset.scale = scale;
  }
  addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The header grows when a long status line or the file buttons wrap it.
  new ResizeObserver(fit).observe(document.querySelector('header'));

  function toggleFullScreen() {
    stats.fullScreenToggles++;
    if (document.fullscreenElement) document.exitFullscreen();
    else $('box').requestFullscreen().catch(e => console.warn('full screen:', e.message));
    canvas.focus();
  }
  function stamp() {
    const d = new Date(), p = n => String(n).padStart(2, '0');
    return `${d.getFullYear()}${p(d.getMonth() + 1)}${p(d.getDate())}-` +
           `${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}`;
  }
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  function savePng() {
    canvas.toBlob(blob => download(blob, `${program}-${stamp()}.png`), 'image/png');
  }

  // ---- Keys and mouse ------------------------------------------------------
  // The KeyMod bits of platform/keymap.h.
  function modifiers(e) {
    const altGr = e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGr ? 2 : 0) | (e.altKey && !altGr ? 4 : 0) |
           (altGr ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0);
  }
  canvas.addEventListener('keydown', e => {
    if (!running || e.isComposing) return;
    // A direct call: ccall would hand back a promise while the program is
    // suspended, and the answer is needed now, inside the event.
    const stack = stackSave();
    const result = _web_key(allocateUTF8OnStack(e.code), allocateUTF8OnStack(e.key), modifiers(e));
    stackRestore(stack);
    if (result === 0) return;
    e.preventDefault();
    if (result === 2 && !e.repeat) toggleFullScreen();
    if (result === 3 && !e.repeat) savePng();
    wakeUp();
  });
  function mouse(e, moved) {
    if (!running) return;
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    _web_mouse(x, y, moved ? 1 : 0, e.buttons & 3);
    wakeUp();
  }
  // A drag that leaves the canvas goes on, clamped to the screen's edge, as
  // the mouse driver kept the pointer inside the screen.
  let dragging = false;  // a button went down on the canvas and is held
  addEventListener('mousemove', e => {
    if (e.target === canvas || dragging) mouse(e, true);
  });
  canvas.addEventListener('mousedown', e => {
    canvas.focus();
    e.preventDefault();
    dragging = true;
    mouse(e, true);
  });
  addEventListener('mouseup', e => {
    if (e.target !== canvas && !dragging) return;
    dragging = (e.buttons & 3) !== 0;
    mouse(e, true);
  });
  canvas.addEventListener('contextmenu', e => e.preventDefault());

  // The page asks for focus while the canvas lacks it.
  function hint() { $('hint').hidden = !running || document.activeElement === canvas; }
  canvas.addEventListener('focus', hint);
  canvas.addEventListener('blur', hint);

  // ---- Drive C in IndexedDB ------------------------------------------------
  // A failure is said on the page: the program goes on, but what it writes
  // is then kept only until the page closes.
  function sync(populate) {
    return new Promise(resolve => FS.syncfs(populate, error => {
      if (error) {
        console.warn('drive C storage:', error);
        say(`drive C could not be ${populate ? 'loaded from' : 'saved in'} this browser's ` +
            `storage (${error.message || error}): download the class files to keep them`);
      }
      resolve();
    }));
  }
  async function mountStorage(folder) {
    storage = folder;
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    // Grades are not a cache: ask the browser not to clear them when space runs short.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    await sync(true);
  }
  const dataFolder = () => `${storage}/drive-c/zermin`;
  const isFile = path => FS.isFile(FS.stat(path).mode);
  function dataFiles() {
    try {
      return FS.readdir(dataFolder()).filter(n => isFile(`${dataFolder()}/${n}`)).sort();
    } catch (e) {
      return [];
    }
  }
  // Names as an old DOS disk has them (YUZDE1.DAT, Ali.dat): a .DAT file
  // with a DOS base name; it replaces a file of the same name in any case.
  const dosName = /^[^."*+,/:;<=>?[\\\]| ]{1,8}\.dat$/i;
  async function importFiles(files) {
    const taken = [], refused = [];
    FS.mkdirTree(dataFolder());
    for (const file of files) {
      if (!dosName.test(file.name)) { refused.push(file.name); continue; }
      for (const old of dataFiles()) {
        if (old.toUpperCase() === file.name.toUpperCase()) FS.unlink(`${dataFolder()}/${old}`);
      }
      FS.writeFile(`${dataFolder()}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
      taken.push(file.name);
    }
    await sync(false);
    say((taken.length ? `imported: ${taken.join(', ')}` : 'nothing imported') +
        (refused.length ? `; not a DOS .DAT name: ${refused.join(', ')}` : ''));
  }
  function listFiles() {
    const select = $('files'), keep = select.value;
    select.replaceChildren(...dataFiles().map(n => new Option(n, n)));
    if (dataFiles().includes(keep)) select.value = keep;
  }
  // The file buttons show once the program has made its data folder.
  function revealFileTools() {
    if ($('file-tools').hidden && storage && FS.analyzePath(dataFolder()).exists) {
      $('file-tools').hidden = false;
    }
  }
  // Runs the program with args in a hidden frame of this page, on the same
  // drive C, and gives back its status, its output text and its messages.
  let tasks = 0;
  function runTask(args) {
    return new Promise(resolve => {
      const frame = document.createElement('iframe');
      frame.hidden = true;
      const id = String(++tasks);
      const query = new URLSearchParams([['task', id], ...args.map(a => ['arg', a])]);
      const answer = e => {
        if (e.source !== frame.contentWindow || !e.data || e.data.task !== id) return;
        removeEventListener('message', answer);
        frame.remove();
        resolve(e.data);
      };
      addEventListener('message', answer);
      frame.src = `${location.pathname}?${query}`;
      document.body.appendChild(frame);
    });
  }
  async function downloadCsv() {
    const name = $('files').value;
    if (!name) return say('no file chosen');
    const base = name.replace(/\.[^.]*$/, '');
    say(`exporting ${base}...`);
    const answer = await runTask(['--export', base]);
    if (answer.status === 0) {
      download(new Blob([answer.out], {type: 'text/csv'}), `${base}.csv`);
      say([`${base}.csv`, ...answer.err].join('; '));
    } else {
      say(answer.err.join('; ') || `the export ended with status ${answer.status}`);
    }
  }
  function downloadFile() {
    const name = $('files').value;
    if (!name) return say('no file chosen');
    download(new Blob([FS.readFile(`${dataFolder()}/${name}`)]), name);
  }

  // ---- The page ------------------------------------------------------------
  function say(text) { $('status').textContent = text; }
  function open(title) {
    program = title;
    canvas.setAttribute('aria-label', `${title}: the program's screen`);
    document.title = title;
    $('name').textContent = title;
  }
  function ended(status) {
    if (!running) return;
    running = false;
    if (velkoraTask) {
      // No save of drive C: it could undo a change of the page's own program.
      parent.postMessage({task: velkoraTask, status: status, out: velkoraTaskOutput.out.join(''),
                          err: velkoraTaskOutput.err}, location.origin);
      return;
    }
    hint();
    sync(false);
    $('ended').hidden = false;
    $('ended-text').textContent = `${program} ended` + (status ? ` (status ${status})` : '');
    fit();  // the line takes room above the picture
  }
  // The program tells its end itself (ended, from the back end): the
  // runtime's onExit is skipped while a suspended program keeps it "alive".
  Module.onAbort = what => { ended(1); say(`${program} stopped: ${what}`); };
  // The end unwinds the resumed program's stack inside a promise callback.
  addEventListener('unhandledrejection', e => {
    if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  });

  $('fullscreen').addEventListener('click', toggleFullScreen);
  $('png').addEventListener('click', savePng);
  $('import').addEventListener('click', () => $('import-files').click());
  $('import-files').addEventListener('change', e => {
    importFiles([...e.target.files]).then(listFiles);
    e.target.value = '';
  });
  $('files').addEventListener('focus', listFiles);
  $('files').addEventListener('pointerdown', listFiles);
  $('download').addEventListener('click', downloadFile);
  $('csv').addEventListener('click', downloadCsv);
  $('restart').addEventListener('click', () => location.reload());
  fit();
  if (!velkoraTask) canvas.focus();
  hint();

  // ---- Speech for screen readers -------------------------------------------
  // The program hands over the screen's texts in reading order whenever they
  // change, and each announcement once: the texts replace the hidden mirror,
  // an announcement replaces the live region's one paragraph, so a screen
  // reader hears each announcement once and can read the screen at will.
  const speech = (() => {
    const mirror = $('screen-text'), live = $('announce');
    const said = [];  // every announcement, for the tests
    const paragraph = text => {
      const p = document.createElement('p');
      p.textContent = text;
      return p;
    };
    return {
      said,
      screen: lines => mirror.replaceChildren(...lines.split('\n').filter(l => l).map(paragraph)),
      say: text => {
        said.push(text);
        live.replaceChildren(paragraph(text));
      },
    };
  })();

  return {waitEvent, yieldTurn, sleep, show, open, ended, mountStorage, saveStorage: () => sync(false),
          listFiles, stats, pauses, speech, running: () => running};
})();
