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
    csvExcel: 'Excel için CSV',
    csvExcelTitle: 'Türkçe ayarlı bir tablo programının sayı ve harf olarak açtığı CSV ' +
                   '(bayt sırası işareti, noktalı virgül, ondalık virgül)',
    restart: 'Yeniden başlat',
    hint: 'Programa yazmak için ekrana tıklayın',
    screen: 'programın ekranı',
    reportTitle: 'seçilen sınıfın listesi, sonuçları ve grafikleri, A4 kâğıda basmak için',
    downloadAll: 'Hepsini indir',
    downloadAllTitle: 'C sürücüsünün her dosyası, tek bir zip dosyasında',
    rosterOpen: 'Öğrenci listesi al (CSV)',
    takeOver: 'Burada kullan',
    replace: 'Yerine koy',
    keepOld: 'Eskisi kalsın',
    rosterFile: 'Liste',
    rosterClass: 'Sınıf',
    rosterWeights: 'Yüzdeler',
    weight1: '1. vize yüzdesi',
    weight2: '2. vize yüzdesi',
    weight3: 'final yüzdesi',
    rosterReplace: 'bu adda bir sınıf varsa yerine koy',
    rosterImport: 'Al',
    speechKeys: 'Ekran okuyucuyla: Ctrl+F11 bütün ekranı yeniden okur, Shift+F11 yazılan alanı ' +
                'harf harf söyler.',
    ended: program => `${program} sona erdi`,
    endedWith: (program, status) => `${program} sona erdi (çıkış durumu ${status})`,
    stopped: (program, what) => `${program} durdu: ${what}`,
    storageLoad: error => `C sürücüsü bu tarayıcının deposundan okunamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    storageSave: error => `C sürücüsü bu tarayıcının deposuna yazılamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    noFile: 'dosya seçilmedi',
    exporting: name => `${name} aktarılıyor...`,
    exportFailed: status => `aktarma ${status} çıkış durumuyla bitti`,
    driveEmpty: 'C sürücüsü boş: henüz sınıf yok',
    students: (name, count) => `${name}: ${count} öğrenci`,
    weights: name => `${name}: sınav ağırlıkları`,
    temporaryFile: name => `${name}: geçici dosya`,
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
    // Drive C: the tabs, the imports, the zip, the roster.
    elsewhere: p => `${p} bu tarayıcının başka bir sekmesinde açık. Sınıfları aynı anda tek ` +
                    `sekme tutar: burada kullanırsanız öteki sekme önce kaydedip ${p} programını kapatır.`,
    waitingForOther: p => `Öteki sekmenin kaydedip ${p} programını kapatması bekleniyor...`,
    handedOver: p => `${p} burada kapandı: başka bir sekme devraldı (önce her şey kaydedildi)`,
    imported: names => `alındı: ${names.join(', ')}`,
    nothing: 'hiçbir dosya alınmadı',
    keptList: names => `olduğu gibi kaldı: ${names.join(', ')}`,
    refusedList: names => `alınmadı: ${names.join(', ')}`,
    unseen: 'adında denetim karakteri ya da yön işareti var',
    notDat: 'programın .DAT dosyası değil',
    device: 'bir DOS aygıt adı (CON, PRN, AUX, NUL, COM1-4, LPT1-3), dosya adı değil',
    long: 'DOS adında .DAT öncesi 1 ile 8 karakter olur',
    temporary: 'bu adı program kendi geçici dosyası için kullanır',
    letters: 'sınıf adında yalnız ad alanının yazdığı harfler olur: A-Z, ç ğ ı ö ş ü, _ ve @',
    badZip: 'bu sayfanın okuyabildiği bir zip dosyası değil',
    tooLarge: 'programın kullanabileceği her sınıftan büyük (34.000.000 bayt)',
    alreadyThere: name => `${name}: aynı dosya zaten var`,
    replaceQuestion: name => `${name} C sürücüsünde başka içerikle var. Yerine konsun mu?`,
    notReplaced: name => `${name}: olduğu gibi kaldı, yerine konmadı`,
    weightsAdded: (c, w) => `${c}: ${w} yüzdeleri eklendi`,
    weightsReplaced: (c, old, w) => `${c}: ${old} yüzdelerinin yerine ${w} kondu`,
    weightsSame: (c, w) => `${c}: ${w} yüzdeleri zaten vardı`,
    weightsKept: n => `öteki ${n} sınıfın yüzdeleri korundu`,
    zipped: (name, n) => `${name}: C sürücüsünden ${n} dosya`,
    noRoster: 'liste dosyası seçilmedi',
    rosterRunning: name => `${name} alınıyor...`,
    rosterDone: (name, cls) => `${name} alındı: ${cls} sınıfı`,
    rosterFailed: (name, status) => `${name} alınmadı (durum ${status})`,
    taskSilent: 'görevin programı yanıt vermedi',
  },
  en: {
    fullScreen: 'Full screen',
    savePng: 'Save screen as PNG',
    import: 'Import class files',
    fileList: 'class file',
    download: 'Download',
    csv: 'Download as CSV',
    csvTitle: 'the chosen class as a spreadsheet (UTF-8 CSV)',
    csvExcel: 'CSV for Excel',
    csvExcelTitle: 'what spreadsheets in a Turkish locale open as numbers and letters ' +
                   '(byte-order mark, semicolons, decimal comma)',
    restart: 'Start again',
    hint: 'Click the screen to type into the program',
    screen: 'the program\'s screen',
    reportTitle: 'the chosen class\'s list, figures and charts, to print on A4',
    downloadAll: 'Download all',
    downloadAllTitle: 'every file of drive C as one zip file',
    rosterOpen: 'Import roster (CSV)',
    takeOver: 'Use it here',
    replace: 'Replace',
    keepOld: 'Keep the old one',
    rosterFile: 'Roster',
    rosterClass: 'Class',
    rosterWeights: 'Weights',
    weight1: 'weight 1',
    weight2: 'weight 2',
    weight3: 'weight 3',
    rosterReplace: 'replace a class of that name',
    rosterImport: 'Import',
    speechKeys: 'With a screen reader: Ctrl+F11 reads the whole screen again, Shift+F11 spells ' +
                'the field being typed into.',
    ended: program => `${program} ended`,
    endedWith: (program, status) => `${program} ended (status ${status})`,
    stopped: (program, what) => `${program} stopped: ${what}`,
    storageLoad: error => `drive C could not be loaded from this browser's storage (${error}): ` +
                          'download the class files to keep them',
    storageSave: error => `drive C could not be saved in this browser's storage (${error}): ` +
                          'download the class files to keep them',
    noFile: 'no file chosen',
    exporting: name => `exporting ${name}...`,
    exportFailed: status => `the export ended with status ${status}`,
    driveEmpty: 'drive C is empty: no classes yet',
    students: (name, count) => `${name}: ${count} ${count === 1 ? 'student' : 'students'}`,
    weights: name => `${name}: exam weights`,
    temporaryFile: name => `${name}: temporary file`,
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
    // Drive C: the tabs, the imports, the zip, the roster.
    elsewhere: p => `${p} is open in another tab of this browser. One tab at a time keeps ` +
                    `its classes: use it here, and the other tab saves and closes ${p} first.`,
    waitingForOther: p => `Waiting for the other tab to save and close ${p}...`,
    handedOver: p => `${p} ended here: another tab took it over (everything was saved first)`,
    imported: names => `imported: ${names.join(', ')}`,
    nothing: 'nothing imported',
    keptList: names => `kept as they were: ${names.join(', ')}`,
    refusedList: names => `refused: ${names.join(', ')}`,
    unseen: 'the name has control characters or direction marks',
    notDat: 'not a .DAT file of the program',
    device: 'a device name of DOS (CON, PRN, AUX, NUL, COM1-4, LPT1-3), not a file name',
    long: 'a DOS name has 1 to 8 characters before .DAT',
    temporary: 'the program keeps this name for its temporary file',
    letters: 'a class name has only letters the name field types: A-Z, ç ğ ı ö ş ü, _ and @',
    badZip: 'not a zip file this page can read',
    tooLarge: 'larger than any class the program can use (34,000,000 bytes)',
    alreadyThere: name => `${name}: the same file is already there`,
    replaceQuestion: name => `${name} is already on drive C with other content. Replace it?`,
    notReplaced: name => `${name}: kept as it was, not replaced`,
    weightsAdded: (c, w) => `${c}: weights ${w} added`,
    weightsReplaced: (c, old, w) => `${c}: weights ${old} replaced by ${w}`,
    weightsSame: (c, w) => `${c}: weights ${w} already there`,
    weightsKept: n => `weights of ${n} other class${n === 1 ? '' : 'es'} kept`,
    zipped: (name, n) => `${name}: ${n} file${n === 1 ? '' : 's'} of drive C`,
    noRoster: 'no roster file chosen',
    rosterRunning: name => `importing ${name}...`,
    rosterDone: (name, cls) => `${name} imported into class ${cls}`,
    rosterFailed: (name, status) => `${name} not imported (status ${status})`,
    taskSilent: 'the program of the task did not answer',
  },
};
const velkoraLanguage = /^en\b/i.test(navigator.language || '') ? 'en' : 'tr';
// A text of the page in its language, with its parts filled in.
function velkoraText(key, ...parts) {
  const text = velkoraTexts[velkoraLanguage][key];
  return typeof text === 'function' ? text(...parts) : text;
}

Module.velkora = (() => {
  const t = velkoraText;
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
  // is then kept only until the page closes. Saves run one after another:
  // each writes the whole drive, so two at once could undo each other. A
  // save is one IndexedDB transaction: a tab closed in the middle of it
  // leaves the last save whole.
  let saving = Promise.resolve();
  function sync(populate) {
    saving = saving.then(() => new Promise(resolve => FS.syncfs(populate, error => {
      if (error) {
        console.warn('drive C storage:', error);
        say(t(populate ? 'storageLoad' : 'storageSave', error.message || error));
      }
      resolve();
    })));
    return saving;
  }
  async function mountStorage(folder) {
    if (velkoraTask) return mountTaskDrive(folder);
    await claimDrive(folder);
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
  // Every file under a folder, as {path, data}, in the order of the names.
  // (Here and below no destructuring: the toolchain's JS optimiser drops it.)
  function filesUnder(folder) {
    if (!FS.analyzePath(folder).exists) return [];
    return FS.readdir(folder).filter(n => n !== '.' && n !== '..').sort().flatMap(n => {
      const path = `${folder}/${n}`, mode = FS.stat(path).mode;
      if (FS.isDir(mode)) return filesUnder(path);
      return FS.isFile(mode) ? [{path: path, data: FS.readFile(path)}] : [];
    });
  }
  const byPath = files => new Map(files.map(f => [f.path, f.data]));
  const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
  // The page's own changes of drive C (imports, tasks, the hand-over) run
  // one after another, never two at once.
  let driveWork = Promise.resolve();
  function onDrive(work) {
    const done = driveWork.then(work);
    driveWork = done.catch(error => console.warn('drive C:', error));
    return done;
  }

  // ---- One writer per drive C ------------------------------------------------
  // Tabs of one browser share IndexedDB, and every save writes a tab's whole
  // copy of drive C: two tabs at once would undo each other's classes. So
  // one tab holds drive C (a Web Lock, released by the browser when the tab
  // closes or reloads); another tab waits, and may ask for it. The holder
  // then parks its program, saves, says why it ended, and only then lets go.
  // The hidden task frames borrow their page's copy and take no lock.
  let releaseDrive = () => {};
  async function claimDrive(folder) {
    const name = `velkora drive C ${folder}`;
    const channel = new BroadcastChannel(name);
    const guard = navigator.locks ? lockGuard(name) : channelGuard(channel);
    // A reload's new page may ask before the old one has let go: a moment's
    // patience before saying another tab has it.
    const asked = setTimeout(() => showElsewhere(folder, channel), 1000);
    await guard.granted;
    clearTimeout(asked);
    releaseDrive = guard.release;
    $('elsewhere').hidden = true;
    channel.addEventListener('message', e => {
      if (e.data !== 'hand over') return;
      // A question of an import in this tab must not keep the other waiting:
      // the old file stays, as if the user had said so.
      if (openQuestion) openQuestion(false);
      onDrive(handOver);
    });
  }
  function lockGuard(name) {
    let release = () => {};
    const granted = new Promise(resolve => navigator.locks.request(name, () => {
      resolve();
      return new Promise(r => { release = r; });
    }));
    return {granted, release: () => release()};
  }
  // Without Web Locks (a page served over plain http from another machine
  // is no secure context) the tabs ask each other over the channel: the
  // holder answers "held" until it lets go, a waiting tab asks every second.
  // Two tabs opened within the same fraction of a second could both start;
  // every other case is guarded as by the lock.
  const ASK_MS = 300, ASK_AGAIN_MS = 1000;
  function channelGuard(channel) {
    let holding = false;
    channel.addEventListener('message', e => {
      if (holding && e.data === 'who holds') channel.postMessage('held');
    });
    const granted = (async () => {
      while (await someoneHolds(channel)) await new Promise(r => setTimeout(r, ASK_AGAIN_MS));
      holding = true;
    })();
    return {granted, release: () => { holding = false; }};
  }
  function someoneHolds(channel) {
    return new Promise(resolve => {
      const heard = e => {
        if (e.data === 'held') done(true);
      };
      const done = answer => {
        clearTimeout(timer);
        channel.removeEventListener('message', heard);
        resolve(answer);
      };
      const timer = setTimeout(() => done(false), ASK_MS);
      channel.addEventListener('message', heard);
      channel.postMessage('who holds');
    });
  }
  // The waiting tab's line and button. Should another waiting tab get drive
  // C first, the button comes back after a while.
  const ASK_BACK_MS = 5000;
  function showElsewhere(folder, channel) {
    const name = folder.split('/').pop();
    open(name);
    const offer = () => {
      $('elsewhere-text').textContent = t('elsewhere', name);
      $('take-over').hidden = false;
    };
    $('take-over').onclick = () => {
      $('take-over').hidden = true;
      $('elsewhere-text').textContent = t('waitingForOther', name);
      channel.postMessage('hand over');
      setTimeout(() => { if (!storage) offer(); }, ASK_BACK_MS);
    };
    offer();
    $('elsewhere').hidden = false;
    fit();
  }
  async function handOver() {
    if (handedOver) return;
    running = false;
    handedOver = true;  // every wait of the program from now on never ends
    hint();
    await saving;
    await new Promise(resolve => setTimeout(resolve, 0));  // the program is at a wait
    await sync(false);
    for (const id of ['file-tools', 'roster', 'question', 'import-report']) $(id).hidden = true;
    $('ended').hidden = false;
    $('ended-text').textContent = t('handedOver', program);
    fit();
    releaseDrive();
  }

  // ---- Names of imported files ---------------------------------------------
  // c:\zermin takes only files the program itself could have made: the
  // weights file, and class files whose names the name field can type (a-z
  // as capitals, ç ğ ı ö ş ü, "_" for a space, "@"; no digits), in DOS's
  // 8.3 form, not a device DOS would open in place of a file, and not the
  // temporary files every rewrite deletes.
  const WEIGHTS = 'YUZDE1';
  const devices = ['CON', 'PRN', 'AUX', 'NUL', 'COM1', 'COM2', 'COM3', 'COM4', 'LPT1', 'LPT2',
                   'LPT3'];
  const temporaries = ['DEGISIM', 'YUZDE2'];
  // DOS compares names with A-Z folded; every other letter is exact (ı is not i).
  const foldAZ = name => name.replace(/[a-z]/g, c => c.toUpperCase());
  const sameName = (a, b) => foldAZ(a) === foldAZ(b);
  const unseen = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;
  // A backslash, u and 4 hex digits (x and 2 for a byte).
  const escaped = (letter, code, digits) =>
      String.fromCharCode(92) + letter + code.toString(16).padStart(digits, '0');
  // A name as a message shows it: control bytes and direction marks escaped.
  const shown = name => name.replace(new RegExp(unseen.source, 'g'),
                                     c => escaped('u', c.charCodeAt(0), 4));
  // Why such a file is refused (a key of the texts), or '' when it is taken.
  function refusal(name) {
    if (unseen.test(name)) return 'unseen';
    const m = /^(.*)\.dat$/i.exec(name);
    if (!m) return 'notDat';
    const base = foldAZ(m[1]);
    if (devices.includes(base)) return 'device';
    if (base.length < 1 || base.length > 8) return 'long';
    if (temporaries.includes(base)) return 'temporary';
    if (base !== WEIGHTS && !/^[A-Z@_üçıöşğ]+$/.test(base)) return 'letters';
    return '';
  }

  // ---- The weights file ------------------------------------------------------
  // 18-byte records: three 16-bit weights, then the class file's name in 12
  // bytes, ending at its first zero. The program takes a class's weights
  // from the first record naming its file (A-Z folded, other bytes exact).
  const RECORD = 18;
  const cp857Letters = {0x81: 'ü', 0x87: 'ç', 0x8d: 'ı', 0x94: 'ö', 0x9f: 'ş', 0xa7: 'ğ'};
  function weightRecords(bytes) {
    const records = [];
    for (let at = 0; at + RECORD <= bytes.length; at += RECORD) records.push(bytes.slice(at, at + RECORD));
    return records;
  }
  function nameBytes(record) {
    const field = record.subarray(6, RECORD), end = field.indexOf(0);
    return Array.from(end < 0 ? field : field.subarray(0, end));
  }
  const classKey = record => nameBytes(record).map(b => b >= 0x61 && b <= 0x7a ? b - 32 : b).join();
  const classLabel = record => nameBytes(record).map(b => cp857Letters[b] ||
      (b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : escaped('x', b, 2))).join('');
  const weightsOf = record => {
    const v = new DataView(record.buffer, record.byteOffset, 6);
    return [0, 2, 4].map(i => v.getInt16(i, true)).join('/');
  };
  // The imported records in place of the old ones of their classes (where
  // the first of them stood), new classes at the end, every other record
  // kept in order; with a line for each class of the import.
  function mergeWeights(old, incoming) {
    const records = weightRecords(old), lines = [], merged = new Set();
    for (const record of weightRecords(incoming)) {
      if (nameBytes(record).length === 0) continue;  // it names no class file
      const key = classKey(record);
      if (merged.has(key)) continue;  // the program would never read it
      merged.add(key);
      const at = records.findIndex(r => classKey(r) === key);
      const label = classLabel(record), now = weightsOf(record);
      if (at < 0) {
        records.push(record);
        lines.push(t('weightsAdded', label, now));
        continue;
      }
      lines.push(weightsOf(records[at]) === now ? t('weightsSame', label, now)
                                                : t('weightsReplaced', label, weightsOf(records[at]), now));
      records[at] = record;
      for (let i = records.length - 1; i > at; i--) if (classKey(records[i]) === key) records.splice(i, 1);
    }
    const others = records.filter(r => !merged.has(classKey(r))).length;
    if (others) lines.push(t('weightsKept', others));
    const bytes = new Uint8Array(records.length * RECORD);
    records.forEach((r, i) => bytes.set(r, i * RECORD));
    return {bytes, lines};
  }

  // ---- Importing files -------------------------------------------------------
  // Imports add to drive C: the weights file is merged, a class file of a
  // name already there with other content replaces it only when the user
  // says so, and a zip (the page's "Download all") brings each of its files.
  function importFiles(files) { return onDrive(() => importAll(files)); }
  async function importAll(files) {
    const outcomes = {taken: [], kept: [], refused: []}, lines = [];
    FS.mkdirTree(dataFolder());
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const entries = /\.zip$/i.test(file.name) ? unzipped(file.name, bytes, outcomes, lines)
                                                 : [{path: file.name, data: bytes}];
      for (const entry of entries) {
        const name = entry.path.normalize('NFC');
        outcomes[await importOne(name, entry.data, lines)].push(shown(name));
      }
    }
    await sync(false);
    const parts = [outcomes.taken.length ? t('imported', outcomes.taken) : t('nothing')];
    if (outcomes.kept.length) parts.push(t('keptList', outcomes.kept));
    if (outcomes.refused.length) parts.push(t('refusedList', outcomes.refused));
    say(parts.join('; '));
    report(lines);
  }
  // The files of a zip by their own names (folders inside it left out).
  // A file larger than this (a million records, thirty times what the
  // screens count) is not unpacked at all, so a zip bomb costs nothing.
  const LARGEST_FILE = 34 * 1000000;
  function unzipped(zipName, bytes, outcomes, lines) {
    try {
      const large = [];
      const files = fflate.unzipSync(bytes, {filter: f => {
        if (f.originalSize <= LARGEST_FILE) return true;
        large.push(f.name.split('/').pop());
        return false;
      }});
      for (const name of large) {
        outcomes.refused.push(shown(name));
        lines.push(`${shown(name)}: ${t('tooLarge')}`);
      }
      return Object.keys(files).filter(path => !path.endsWith('/'))
          .map(path => ({path: path.split('/').pop(), data: files[path]}));
    } catch (e) {
      outcomes.refused.push(shown(zipName));
      lines.push(`${shown(zipName)}: ${t('badZip')}`);
      return [];
    }
  }
  // One file into c:\zermin: 'taken', 'kept' (the old file stays) or 'refused'.
  async function importOne(name, bytes, lines) {
    const why = refusal(name);
    if (why) {
      lines.push(`${shown(name)}: ${t(why)}`);
      return 'refused';
    }
    const old = dataFiles().find(n => sameName(n, name));
    const oldPath = old && `${dataFolder()}/${old}`;
    if (sameName(name, `${WEIGHTS}.DAT`)) {
      // Merged into the weights file there; the first one is taken as it is.
      const merged = mergeWeights(old ? FS.readFile(oldPath) : new Uint8Array(0), bytes);
      lines.push(...merged.lines);
      FS.writeFile(oldPath || `${dataFolder()}/${name}`, old ? merged.bytes : bytes);
      return 'taken';
    }
    if (old && sameBytes(FS.readFile(oldPath), bytes)) {
      lines.push(t('alreadyThere', shown(old)));
      return 'taken';
    }
    if (old && !(await ask(t('replaceQuestion', shown(old))))) {
      lines.push(t('notReplaced', shown(old)));
      return 'kept';
    }
    // Every other spelling of the name goes: DOS would see them as one file.
    for (const n of dataFiles()) if (sameName(n, name)) FS.unlink(`${dataFolder()}/${n}`);
    FS.writeFile(`${dataFolder()}/${name}`, bytes);
    return 'taken';
  }
  // A question on the page with two answers; resolves true for the first.
  let openQuestion = null;  // answers the question on the page
  function ask(question) {
    return new Promise(resolve => {
      const answer = yes => {
        openQuestion = null;
        $('question').hidden = true;
        resolve(yes);
      };
      openQuestion = answer;
      $('question-text').textContent = question;
      $('question-yes').onclick = () => answer(true);
      $('question-no').onclick = () => answer(false);
      $('question').hidden = false;
      fit();
    });
  }
  // The lines of what an import did, listed below the buttons.
  function report(lines) {
    $('import-report').replaceChildren(...lines.map(line => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    $('import-report').hidden = lines.length === 0;
    fit();
  }
  // What a file of drive C is, for the list: a class with its number of
  // students (34-byte records), the weights, or a rewrite's temporary file.
  const STUDENT_BYTES = 34;
  function fileLabel(name) {
    const lower = name.toLowerCase();
    if (lower === 'yuzde1.dat') return t('weights', name);
    if (lower === 'yuzde2.dat' || lower === 'degisim.dat') return t('temporaryFile', name);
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
    if ($('file-tools').hidden && !handedOver && storage && FS.analyzePath(dataFolder()).exists) {
      $('file-tools').hidden = false;
      listFiles();
    }
  }

  // ---- Command tasks ---------------------------------------------------------
  // Runs the program with args in a hidden frame of this page and gives back
  // its status, its output text and its messages. The frame works on a copy
  // of this page's drive C (taken when it starts); with `writes` the program
  // here is held meanwhile, and what the task changed in c:\zermin comes
  // back into this page's drive C and is saved. `input` is a file written at
  // the top of the task's drive C, its working folder.
  let tasks = 0;
  const taskOrders = new Map();  // id -> {writes, input} for the frame's start
  const TASK_TIMEOUT_MS = 60000;
  function runTask(args, order = {}) {
    return new Promise(resolve => {
      const frame = document.createElement('iframe');
      frame.hidden = true;
      const id = String(++tasks);
      taskOrders.set(id, order);
      const query = new URLSearchParams([['task', id], ...args.map(a => ['arg', a])]);
      const finish = data => {
        clearTimeout(timer);
        removeEventListener('message', answer);
        taskOrders.delete(id);
        frame.remove();
        resolve(data);
      };
      const answer = e => {
        if (e.source === frame.contentWindow && e.data && e.data.task === id) finish(e.data);
      };
      // A frame that never answers (its files failed to load) must not hold
      // the program and every later import for ever.
      const timer = setTimeout(() => finish({status: -1, out: '', err: [t('taskSilent')]}),
                               TASK_TIMEOUT_MS);
      addEventListener('message', answer);
      frame.src = `${location.pathname}?${query}`;
      document.body.appendChild(frame);
    });
  }
  // Called by a task frame as its program mounts drive C.
  function taskStart(id) {
    const order = taskOrders.get(id) || {};
    return {files: filesUnder(storage), writes: !!order.writes, input: order.input || null};
  }
  let taskWrites = false;
  async function mountTaskDrive(folder) {
    storage = folder;
    const order = parent.Module.velkora.taskStart(velkoraTask);
    for (const file of order.files) {
      FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
      FS.writeFile(file.path, new Uint8Array(file.data));
    }
    taskWrites = order.writes;
    const top = `${folder}/drive-c`;
    FS.mkdirTree(top);
    if (order.input) FS.writeFile(`${top}/${order.input.name}`, new Uint8Array(order.input.bytes));
    FS.chdir(top);
  }
  async function runWritingTask(args, input) {
    await holdProgram();
    try {
      const before = byPath(filesUnder(dataFolder()));
      const answer = await runTask(args, {writes: true, input});
      answer.changed = answer.status === 0 && answer.files ? takeChanges(before, answer.files) : [];
      await sync(false);
      return answer;
    } finally {
      releaseProgram();
    }
  }
  // What a task changed in c:\zermin, into this page's drive C: the names
  // of the files it wrote.
  function takeChanges(before, files) {
    const after = byPath(files.filter(f => f.path.startsWith(`${dataFolder()}/`)));
    const changed = [];
    for (const file of after.keys()) {
      const data = after.get(file);
      if (before.has(file) && sameBytes(before.get(file), data)) continue;
      FS.mkdirTree(dataFolder());
      FS.writeFile(file, new Uint8Array(data));
      changed.push(file.slice(dataFolder().length + 1));
    }
    for (const file of before.keys()) if (!after.has(file)) FS.unlink(file);
    return changed;
  }
  // The chosen class as the desktop's --export writes it; for Excel, as
  // --export --excel writes it for spreadsheets in a Turkish locale.
  async function downloadCsv(excel) {
    const name = $('files').value;
    if (!name) return say(t('noFile'));
    const base = name.replace(/\.[^.]*$/, '');
    const file = excel ? `${base}-excel.csv` : `${base}.csv`;
    say(t('exporting', base));
    const answer = await runTask(['--export', base, ...(excel ? ['--excel'] : [])]);
    if (answer.status === 0) {
      download(new Blob([answer.out], {type: 'text/csv'}), file);
      say([file, ...answer.err].join('; '));
    } else {
      say(answer.err.join('; ') || t('exportFailed', answer.status));
    }
  }
  // The chosen class's report to print, made by the program's --report, in a
  // new tab. The tab is opened at the click, while the browser still lets a
  // page open one, and gets the report when the task has made it.
  async function openReport() {
    const name = $('files').value;
    if (!name) return say('no file chosen');
    const base = name.replace(/\.[^.]*$/, '');
    const tab = window.open('', '_blank');
    if (!tab) return say('the browser did not let the page open a tab for the report');
    say(`making the report of ${base}...`);
    const answer = await runTask(['--report', base, '--output', '-']);
    if (answer.status !== 0) {
      tab.close();
      return say(answer.err.join('; ') || `the report ended with status ${answer.status}`);
    }
    tab.location.href = URL.createObjectURL(new Blob([answer.out], {type: 'text/html;charset=utf-8'}));
    say([`the report of ${base} is in a new tab, ready to print`, ...answer.err].join('; '));
  }
  function downloadFile() {
    const name = $('files').value;
    if (!name) return say(t('noFile'));
    download(new Blob([FS.readFile(`${dataFolder()}/${name}`)]), name);
  }

  // ---- Download all ----------------------------------------------------------
  // Drive C as one zip, the way back after the browser's data is cleared:
  // importing it brings every file back through the import above.
  function downloadAll() {
    const top = `${storage}/drive-c`, entries = {};
    for (const file of filesUnder(top)) {
      entries[file.path.slice(top.length + 1)] = [file.data, {mtime: FS.stat(file.path).mtime}];
    }
    const name = `${program}-drive-c-${stamp()}.zip`;
    download(new Blob([fflate.zipSync(entries, {level: 6})], {type: 'application/zip'}), name);
    say(t('zipped', name, Object.keys(entries).length));
  }

  // ---- A roster from a spreadsheet -------------------------------------------
  // The desktop's --import in a task: the same checks and the same messages,
  // listed on the page; the new class comes back into this page's drive C.
  function rosterName(name) {
    const clean = name.normalize('NFC').replace(/[/\0]/g, '_');
    return clean === '.' || clean === '..' || !clean ? 'roster.csv' : clean;
  }
  async function importRoster() {
    const file = $('roster-file').files[0];
    if (!file) return say(t('noRoster'));
    const name = rosterName(file.name), cls = $('roster-class').value;
    const weights = ['roster-w1', 'roster-w2', 'roster-w3'].map(id => $(id).value.trim()).join(',');
    const args = ['--import', name, '--class', cls, '--weights', weights];
    if ($('roster-replace').checked) args.push('--replace');
    const bytes = new Uint8Array(await file.arrayBuffer());
    await onDrive(async () => {
      say(t('rosterRunning', name));
      const answer = await runWritingTask(args, {name, bytes});
      const lines = answer.err;
      if (answer.status === 0) {
        say(t('rosterDone', name, shown(cls)));
      } else {
        say(t('rosterFailed', name, answer.status));
      }
      report(lines);
      listFiles();
    });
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
    canvas.setAttribute('aria-label', `${title}: ${velkoraText('screen')}`);
    document.title = title;
    $('name').textContent = title;
  }
  function ended(status) {
    if (!running) return;
    running = false;
    if (velkoraTask) {
      // No save of drive C: the frame's copy is its page's, which takes
      // back what a writing task changed.
      parent.postMessage({task: velkoraTask, status: status, out: velkoraTaskOutput.out.join(''),
                          err: velkoraTaskOutput.err,
                          files: taskWrites ? filesUnder(dataFolder()) : null}, location.origin);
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
  $('csv').addEventListener('click', () => downloadCsv(false));
  $('csv-excel').addEventListener('click', () => downloadCsv(true));
  $('report').addEventListener('click', openReport);
  $('restart').addEventListener('click', () => location.reload());
  $('download-all').addEventListener('click', downloadAll);
  $('roster-open').addEventListener('click', () => {
    $('roster').hidden = !$('roster').hidden;
    fit();
  });
  $('roster').addEventListener('submit', e => {
    e.preventDefault();
    importRoster();
  });
  if (!velkoraTask) {
    translate();
    offline();
  }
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

  return {waitEvent, yieldTurn, sleep, show, open, ended, mountStorage,
          saveStorage: () => sync(false).then(listFilesIfShown), listFiles, taskStart, stats,
          pauses, source, speech, running: () => running};
})();
