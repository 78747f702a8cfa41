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

// Every text of the page, in Turkish and in English: the page is Turkish
// unless the browser asks for English. A text with parts is a function.
const velkoraTexts = {
  tr: {
    fullScreen: 'Tam ekran',
    savePng: 'Ekranı PNG olarak kaydet',
    import: 'Sınıf dosyalarını al',
    fileList: 'sınıf dosyası',
    download: 'İndir',
    csv: 'CSV olarak indir',
    csvTitle: 'seçilen sınıf, tablo olarak (UTF-8 CSV)',
    restart: 'Yeniden başlat',
    hint: 'Programa yazmak için ekrana tıklayın',
    screen: 'programın ekranı',
    ended: program => `${program} sona erdi`,
    endedWith: (program, status) => `${program} sona erdi (çıkış durumu ${status})`,
    stopped: (program, what) => `${program} durdu: ${what}`,
    storageLoad: error => `C sürücüsü bu tarayıcının deposundan okunamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    storageSave: error => `C sürücüsü bu tarayıcının deposuna yazılamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    imported: names => `alındı: ${names}`,
    nothingImported: 'hiçbir dosya alınmadı',
    notDosName: names => `; DOS .DAT adı değil: ${names}`,
    noFile: 'dosya seçilmedi',
    exporting: name => `${name} aktarılıyor...`,
    exportFailed: status => `aktarma ${status} çıkış durumuyla bitti`,
    driveEmpty: 'C sürücüsü boş: henüz sınıf yok',
    students: (name, count) => `${name}: ${count} öğrenci`,
    weights: name => `${name}: sınav ağırlıkları`,
    temporary: name => `${name}: geçici dosya`,
    helpTitle: 'Nasıl kullanılır',
    helpKeys: [['F1–F5', 'menüleri açar'], ['← → ↑ ↓', 'seçimi taşır'], ['Enter', 'seçer'],
               ['Esc', 'geri döner (ana menüde programı bitirir)']],
    helpPawn: 'Piyonu fareyle siyah kareden kırmızı kareye sürükleyin; herhangi bir tuş programı bitirir.',
    helpFiles: 'Sınıflar bu tarayıcıda saklanır. “Sınıf dosyalarını al” bir DOS diskinden ya da ' +
               'masaüstü programından .DAT dosyalarını getirir; “İndir” seçilen dosyayı olduğu gibi, ' +
               '“CSV olarak indir” seçilen sınıfı tablo olarak verir.',
    helpFocus: ['F6', 'odağı ekrandan sayfanın düğmelerine taşır (program bu tuşu okumaz); ' +
                'oradan Tab sonraki düğmeye geçer. Ekrana tıklayınca program yine tuşları alır.'],
    helpFullScreen: ['Alt+Enter', 'tam ekran'],
    fonts: 'Programların yazı tipleri Debian’dan: console-data',
    fontsAnd: 've hershey-fonts-data',
    copyright: 'telif',
    licence: 'GNU GPL sürüm 2',
    notice: 'bildirim',
    both: 'İki program',
  },
  en: {
    fullScreen: 'Full screen',
    savePng: 'Save screen as PNG',
    import: 'Import class files',
    fileList: 'class file',
    download: 'Download',
    csv: 'Download as CSV',
    csvTitle: 'the chosen class as a spreadsheet (UTF-8 CSV)',
    restart: 'Start again',
    hint: 'Click the screen to type into the program',
    screen: 'the program\'s screen',
    ended: program => `${program} ended`,
    endedWith: (program, status) => `${program} ended (status ${status})`,
    stopped: (program, what) => `${program} stopped: ${what}`,
    storageLoad: error => `drive C could not be loaded from this browser's storage (${error}): ` +
                          'download the class files to keep them',
    storageSave: error => `drive C could not be saved in this browser's storage (${error}): ` +
                          'download the class files to keep them',
    imported: names => `imported: ${names}`,
    nothingImported: 'nothing imported',
    notDosName: names => `; not a DOS .DAT name: ${names}`,
    noFile: 'no file chosen',
    exporting: name => `exporting ${name}...`,
    exportFailed: status => `the export ended with status ${status}`,
    driveEmpty: 'drive C is empty: no classes yet',
    students: (name, count) => `${name}: ${count} ${count === 1 ? 'student' : 'students'}`,
    weights: name => `${name}: exam weights`,
    temporary: name => `${name}: temporary file`,
    helpTitle: 'How to use it',
    helpKeys: [['F1–F5', 'open the menus'], ['← → ↑ ↓', 'move'], ['Enter', 'chooses'],
               ['Esc', 'goes back (in the main menu it ends the program)']],
    helpPawn: 'Drag the pawn with the mouse from the black square onto the red one; any key ends it.',
    helpFiles: 'The classes stay in this browser. “Import class files” brings .DAT files from a DOS ' +
               'disk or the desktop program; “Download” gives back the chosen file as it is, ' +
               '“Download as CSV” the chosen class as a spreadsheet.',
    helpFocus: ['F6', 'moves the focus from the screen to the page\'s buttons (the program never ' +
                'reads this key); Tab goes on from there. A click on the screen gives it the keys again.'],
    helpFullScreen: ['Alt+Enter', 'full screen'],
    fonts: 'The programs\' fonts come from Debian: console-data',
    fontsAnd: 'and hershey-fonts-data',
    copyright: 'copyright',
    licence: 'GNU GPL version 2',
    notice: 'notice',
    both: 'Both programs',
  },
};
const velkoraLanguage = /^en\b/i.test(navigator.language || '') ? 'en' : 'tr';
// A text of the page in its language, with its parts filled in.
function velkoraText(key, ...parts) {
  const text = velkoraTexts[velkoraLanguage][key];
  return typeof text === 'function' ? text(...parts) : text;
}

Module.velkora = (() => {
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
  const t = velkoraText;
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
  // Only the rows that changed are drawn, once an animation frame however
  // often the program presented in between.
  let band = null;  // {pixels, top, bottom} waiting for the next frame
  function draw() {
    // (No destructuring here: the toolchain's JS optimiser loses its names.)
    const b = band;
    band = null;
    const rows = b.bottom - b.top + 1;
    const view = new Uint8ClampedArray(HEAPU8.buffer, b.pixels + b.top * ROW, rows * ROW);
    sourceContext.putImageData(new ImageData(view, W, rows), 0, b.top);
    enlarge(b.top, rows);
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
  // Rows of the screen onto the canvas, each pixel a whole block of it.
  function enlarge(top, rows) {
    const k = canvas.width / W;
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, top, W, rows, 0, top * k, W * k, rows * k);
  }
  // The picture fills the room in 4:3, centred: across the box (the page's
  // margins and the help beside it left out), down to the window's bottom
  // below the header and the end line. The canvas holds the screen at the
  // whole scale nearest above the displayed one (nearest neighbour), and the
  // browser's filter takes it down the rest of the way: no row is doubled
  // unevenly, and an edge blends over about one pixel. Measured in the web
  // tests against the whole scale below (the filter then enlarges, and
  // blurs each edge over two to four pixels) and against nearest neighbour
  // all the way (sharp, but lines one or two pixels wide by chance). Just
  // above a whole scale, though, the filter would blend every edge over
  // several pixels to save a rare doubled row: there nearest neighbour
  // takes it all the way.
  const NEAREST_BELOW = 0.1;  // the fraction above a whole scale left to nearest neighbour
  function fit() {
    const box = $('box');
    const full = document.fullscreenElement === box;
    const room = full ? [innerWidth, innerHeight]
                      : [box.clientWidth, innerHeight - box.getBoundingClientRect().top - 8];
    const dpr = devicePixelRatio || 1;
    // In device pixels, a multiple of 4 x 3 so that the shape is exactly 4:3.
    const unit = Math.max(1, Math.floor(Math.min(room[0] * dpr / 4, room[1] * dpr / 3)));
    const scale = unit / (W / 4);
    const nearest = scale >= 1 && scale - Math.floor(scale) < NEAREST_BELOW;
    const whole = nearest ? Math.floor(scale) : Math.max(1, Math.ceil(scale));
    canvas.style.imageRendering = nearest ? 'pixelated' : 'auto';
    if (canvas.width !== W * whole) {
      canvas.width = W * whole;  // clears the canvas: drawn again from the screen
      canvas.height = H * whole;
      enlarge(0, H);
    }
    box.style.height = full ? '' : room[1] + 'px';
    canvas.style.width = 4 * unit / dpr + 'px';
    canvas.style.height = 3 * unit / dpr + 'px';
    // Centred on whole device pixels: half a pixel off would blur every edge.
    const b = box.getBoundingClientRect();
    const place = (start, length, size) =>
        Math.round((start + (length - size / dpr) / 2) * dpr) / dpr - start;
    canvas.style.left = place(b.left, b.width, 4 * unit) + 'px';
    canvas.style.top = place(b.top, b.height, 3 * unit) + 'px';
    canvas.dataset.scale = scale.toFixed(4);
    canvas.dataset.whole = whole;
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
    source.toBlob(blob => download(blob, `${program}-${stamp()}.png`), 'image/png');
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
  canvas.addEventListener('keydown', e => {
    if (leaveScreen(e) || !running || e.isComposing) return;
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
        say(t(populate ? 'storageLoad' : 'storageSave', error.message || error));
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
    say((taken.length ? t('imported', taken.join(', ')) : t('nothingImported')) +
        (refused.length ? t('notDosName', refused.join(', ')) : ''));
  }
  // What a file of drive C is, for the list: a class with its number of
  // students (34-byte records), the weights, or a rewrite's temporary file.
  const STUDENT_BYTES = 34;
  function fileLabel(name) {
    const lower = name.toLowerCase();
    if (lower === 'yuzde1.dat') return t('weights', name);
    if (lower === 'yuzde2.dat' || lower === 'degisim.dat') return t('temporary', name);
    const size = FS.stat(`${dataFolder()}/${name}`).size;
    return t('students', name, Math.floor(size / STUDENT_BYTES));
  }
  // An empty drive C says so, rather than looking like lost files.
  function emptyDrive() {
    const option = new Option(t('driveEmpty'), '');
    option.disabled = true;
    option.selected = true;
    return option;
  }
  function listFiles() {
    const select = $('files'), keep = select.value, names = dataFiles();
    select.replaceChildren(...(names.length ? names.map(n => new Option(fileLabel(n), n))
                                            : [emptyDrive()]));
    if (names.includes(keep)) select.value = keep;
  }
  // The file buttons show once the program has made its data folder.
  function revealFileTools() {
    if ($('file-tools').hidden && storage && FS.analyzePath(dataFolder()).exists) {
      $('file-tools').hidden = false;
      listFiles();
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
    if (!name) return say(t('noFile'));
    const base = name.replace(/\.[^.]*$/, '');
    say(t('exporting', base));
    const answer = await runTask(['--export', base]);
    if (answer.status === 0) {
      download(new Blob([answer.out], {type: 'text/csv'}), `${base}.csv`);
      say([`${base}.csv`, ...answer.err].join('; '));
    } else {
      say(answer.err.join('; ') || t('exportFailed', answer.status));
    }
  }
  function downloadFile() {
    const name = $('files').value;
    if (!name) return say(t('noFile'));
    download(new Blob([FS.readFile(`${dataFolder()}/${name}`)]), name);
  }

  function listFilesIfShown() {
    if (!$('file-tools').hidden) listFiles();
  }

  // ---- Texts, help and the offline copy --------------------------------------
  // The page's name: gradebook.html is gradebook.
  const pageName = decodeURIComponent(location.pathname.split('/').pop()).replace(/\.html$/, '');
  const kbdLine = ([keys, text]) => {
    const li = document.createElement('li');
    const kbd = document.createElement('kbd');
    kbd.textContent = keys;
    li.append(kbd, ` ${text}`);
    return li;
  };
  // The short how-to beside the screen: gradebook's keys and files, or
  // pawnboard's mouse; the focus key and full screen on every page.
  function help() {
    const title = document.createElement('h2');
    title.textContent = t('helpTitle');
    const keys = document.createElement('ul');
    if (pageName === 'gradebook') keys.append(...t('helpKeys').map(kbdLine));
    keys.append(kbdLine(t('helpFocus')), kbdLine(t('helpFullScreen')));
    const parts = [title];
    const paragraph = text => Object.assign(document.createElement('p'), {textContent: text});
    if (pageName === 'pawnboard') parts.push(paragraph(t('helpPawn')));
    parts.push(keys);
    if (pageName === 'gradebook') parts.push(paragraph(t('helpFiles')));
    $('help').replaceChildren(...parts);
  }
  function footer() {
    const link = (href, text) => Object.assign(document.createElement('a'), {href, textContent: text});
    $('footer').replaceChildren(
        `${t('fonts')} (`, link('console-data-copyright.txt', t('copyright')), ', ',
        link('GPL-2.txt', t('licence')), `) ${t('fontsAnd')} (`,
        link('hershey-fonts-copyright.txt', t('notice')), '). ', link('index.html', t('both')), '.');
  }
  function translate() {
    document.documentElement.lang = velkoraLanguage;
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = t(e.dataset.text);
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', t(e.dataset.label));
    for (const e of document.querySelectorAll('[data-title]')) e.title = t(e.dataset.title);
    help();
    footer();
  }
  // The programs' pages can be installed as apps, and work without the
  // network once opened: sw.js keeps the files of the build.
  const INSTALLABLE = ['gradebook', 'pawnboard'];
  function offline() {
    if (INSTALLABLE.includes(pageName)) {
      const manifest = Object.assign(document.createElement('link'),
                                     {rel: 'manifest', href: `${pageName}.webmanifest`});
      document.head.append(manifest);
    }
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.register('sw.js').catch(e => console.warn('offline copy:', e.message));
  }

  // ---- The page ------------------------------------------------------------
  function say(text) { $('status').textContent = text; }
  function open(title) {
    program = title;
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
    $('ended-text').textContent = status ? t('endedWith', program, status) : t('ended', program);
    fit();  // the line takes room above the picture
  }
  // The program tells its end itself (ended, from the back end): the
  // runtime's onExit is skipped while a suspended program keeps it "alive".
  Module.onAbort = what => { ended(1); say(t('stopped', program, what)); };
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
  if (!velkoraTask) {
    translate();
    offline();
  }
  fit();
  if (!velkoraTask) canvas.focus();
  hint();

  return {waitEvent, yieldTurn, sleep, show, open, ended, mountStorage,
          saveStorage: () => sync(false).then(listFilesIfShown), listFiles, stats, pauses, source,
          running: () => running};
})();
