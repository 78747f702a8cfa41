// The page's controls: the picture's place and size, full screen, the PNG,
// the file list and its downloads (a file, a class as CSV, its report, all
// of drive C), the how-to, the languages and the offline copy, the status
// and end lines; then the page starts, and hands the program what it calls
// (Module.velkora, for platform/backends/web_backend.cpp).

// ---- The picture's place ----------------------------------------------------
// The picture fills the room in 4:3, centred: across the box (the page's
// margins and the help beside it left out), down to the window's bottom
// below the header and the end line. The screen enlarged to the whole scale
// nearest above the displayed one (nearest neighbour) is filtered down the
// rest of the way onto the canvas shown, which has exactly the page's
// pixels (program.js, drawShown; the browser only copies what changed,
// never scales it): no row is doubled unevenly, and an edge
// blends over about one pixel. Measured in the web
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
  // With a fine pointer (a desktop, a laptop) the picture keeps at least its
  // own size in CSS pixels, so that zooming the page enlarges it; the page
  // scrolls then. A phone's small screen gets the picture at its width.
  const least = !full && matchMedia('(pointer: fine)').matches ? [W, H] : [0, 0];
  box.style.minWidth = least[0] + 'px';
  const room = full ? [innerWidth, innerHeight]
                    : [Math.max(box.clientWidth, least[0]),
                       Math.max(innerHeight - box.getBoundingClientRect().top - 8 - stripBelow(), least[1])];
  const dpr = devicePixelRatio || 1;
  // In device pixels, a multiple of 4 x 3 so that the shape is exactly 4:3.
  const unit = Math.max(1, Math.floor(Math.min(room[0] * dpr / 4, room[1] * dpr / 3)));
  const scale = unit / (W / 4);
  const nearest = scale >= 1 && scale - Math.floor(scale) < NEAREST_BELOW;
  const whole = nearest ? Math.floor(scale) : Math.max(1, Math.ceil(scale));
  // The canvas is the page's pixels one for one: nothing for the browser to scale.
  canvas.style.imageRendering = 'pixelated';
  if (shownCanvas.whole.width !== W * whole || screenCanvas.width !== 4 * unit ||
      screenCanvas.height !== 3 * unit || shownCanvas.smooth === nearest || !shownCanvas.image) {
    screenCanvas.width = 4 * unit;  // clears the canvas: drawn again from the screen
    screenCanvas.height = 3 * unit;
    setShownScale(whole, !nearest);
  }
  // Upright, the picture stands at the top and what follows right below it.
  const upright = !full && matchMedia('(orientation: portrait)').matches;
  box.style.height = full ? '' : (upright ? 3 * unit / dpr : room[1]) + 'px';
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
  currentSource().toBlob(blob => download(blob, `${program}-${stamp()}.png`), 'image/png');
}

// ---- The file list ---------------------------------------------------------
// What a file of drive C is, as the program tells: a class with its number
// of students, the weights, or a rewrite's temporary file.
function fileLabel(name) {
  const kind = programRules.kind(name);
  if (kind === 'weights') return t('weights', name);
  if (kind === 'temporary') return t('temporaryFile', name);
  const size = FS.stat(`${dataFolder()}/${name}`).size;
  return t('students', name, Math.floor(size / programRules.studentBytes()));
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
// The file buttons show once the program has made its data folder: only a
// program with class files (gradebook's module has their rules) makes one.
let fileToolsShown = false;  // (asked at every present: once shown, nothing more to do)
function revealFileTools() {
  if (fileToolsShown || !Module._web_file_kind) return;
  fileToolsShown = !$('file-tools').hidden;
  if (!fileToolsShown && !handedOver && storage && FS.analyzePath(dataFolder()).exists) {
    $('file-tools').hidden = false;
    $('file-menu').hidden = false;
    listFiles();
    loadSchool();
  }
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
// The chosen class as the desktop's --export --xlsx writes it: the program
// gives the workbook's cells (their types, the headers, the mean's note,
// the students), workbook.js makes the workbook of them.
async function downloadXlsx() {
  const name = $('files').value;
  if (!name) return say(t('noFile'));
  const base = name.replace(/\.[^.]*$/, '');
  say(t('exporting', base));
  const answer = await runTask(['--export', base, '--xlsx', '--output', '-']);
  if (answer.status !== 0) return say(answer.err.join('; ') || t('exportFailed', answer.status));
  const bytes = workbookBytes(workbookCells(answer.out), base.toUpperCase());
  const file = `${base}.xlsx`;
  download(new Blob([bytes], {type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'}), file);
  say([file, ...answer.err].join('; '));
}
// The chosen class's report to print (or, with students, its student
// sheets), made by the program's --report, in a new tab. The tab is opened
// at the click, while the browser still lets a page open one, and gets the
// report when the task has made it. The heading is the school form's.
async function openReport(students) {
  const name = $('files').value;
  if (!name) return say(t('noFile'));
  const base = name.replace(/\.[^.]*$/, '');
  const tab = window.open('', '_blank');
  if (!tab) return say(t('reportNoTab'));
  say(t(students ? 'sheetsMaking' : 'reportMaking', base));
  const answer = await runTask(['--report', base, ...(students ? ['--students'] : []),
                                ...schoolOptions(), '--output', '-']);
  if (answer.status !== 0) {
    tab.close();
    return say(answer.err.join('; ') || t('reportFailed', answer.status));
  }
  tab.location.href = URL.createObjectURL(new Blob([answer.out], {type: 'text/html;charset=utf-8'}));
  say([t(students ? 'sheetsReady' : 'reportReady', base), ...answer.err].join('; '));
}

// ---- The school's heading ---------------------------------------------------
// Kept with drive C in IndexedDB as school.conf, the desktop's form of it
// ("key = value" lines), and given to the report as its options.
const SCHOOL_FIELDS = ['school', 'lesson', 'teacher', 'term', 'head'];
const schoolFile = () => `${storage}/school.conf`;
const schoolInput = key => $(`school-${key}`);
function loadSchool() {
  let text = '';
  try { text = FS.readFile(schoolFile(), {encoding: 'utf8'}); } catch (e) { return; }
  for (const line of text.split('\n')) {
    const m = /^\s*(\w+)\s*=\s*(.*?)\s*$/.exec(line);
    if (m && SCHOOL_FIELDS.includes(m[1])) schoolInput(m[1]).value = m[2];
  }
}
// One line a field: a line break typed or pasted into a field is a space.
const schoolValue = key => schoolInput(key).value.replace(/[\r\n]+/g, ' ').trim();
function saveSchool() {
  FS.writeFile(schoolFile(), SCHOOL_FIELDS.map(key => `${key} = ${schoolValue(key)}\n`).join(''));
  return sync(false).then(() => say(t('schoolSaved')));
}
const schoolOptions = () => SCHOOL_FIELDS.map(key => `--${key}=${schoolValue(key)}`);

function downloadFile() {
  const name = $('files').value;
  if (!name) return say(t('noFile'));
  download(new Blob([FS.readFile(`${dataFolder()}/${name}`)]), name);
}

// ---- Download all ----------------------------------------------------------
// Drive C as one zip, the way back after the browser's data is cleared:
// importing it brings every file back through the import above. The desktop
// program writes and takes the same zip (--restore, its backups).
//
// A name beyond ASCII is UTF-8, flagged so, and also carries the Info-ZIP
// Unicode Path field (0x7075: version 1, the CRC-32 of the name as the
// header holds it, the name): Debian's unzip 6.0 takes names from that field
// and ignores the flag (it made "T++RK+?E.DAT" of "TüRKçE.DAT").
const crcTable = Array.from({length: 256}, (_, n) => {
  for (let k = 0; k < 8; k++) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function unicodePath(name) {
  const utf8 = new TextEncoder().encode(name), field = new Uint8Array(5 + utf8.length);
  field[0] = 1;
  new DataView(field.buffer).setUint32(1, crc32(utf8), true);
  field.set(utf8, 5);
  return field;
}
function downloadAll() {
  const top = `${storage}/drive-c`, entries = {};
  for (const file of filesUnder(top)) {
    const name = file.path.slice(top.length + 1), options = {mtime: FS.stat(file.path).mtime};
    if (/[^\x00-\x7f]/.test(name)) options.extra = {0x7075: unicodePath(name)};
    entries[name] = [file.data, options];
  }
  const name = `${program}-drive-c-${stamp()}.zip`;
  download(new Blob([fflate.zipSync(entries, {level: 6})], {type: 'application/zip'}), name);
  say(t('zipped', name, Object.keys(entries).length));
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
  // A listener hears the end, and is where she can start again.
  speech.say($('ended-text').textContent, velkoraLanguage);
  $('restart').focus();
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
$('report').addEventListener('click', () => openReport(false));
$('sheets').addEventListener('click', () => openReport(true));
// Opened, the form says so in the status line (a live region) and takes
// the focus to its first field, as a dialog does.
$('school').addEventListener('toggle', () => {
  if (!$('school').open) return;
  say(t('schoolOpened'));
  schoolInput(SCHOOL_FIELDS[0]).focus();
});
$('school-form').addEventListener('submit', e => {
  e.preventDefault();
  saveSchool();
});
$('xlsx').addEventListener('click', () => downloadXlsx());
$('restart').addEventListener('click', () => location.reload());
$('download-all').addEventListener('click', downloadAll);
$('import-close').addEventListener('click', () => {
  $('import-summary').hidden = true;
  canvas.focus();
});
$('roster-open').addEventListener('click', () => {
  $('roster').hidden = !$('roster').hidden;
  fit();
});
$('roster-columns').addEventListener('click', () => pickColumns());
$('roster').addEventListener('submit', e => {
  e.preventDefault();
  importRoster();
});
// gradebook's high contrast (--high-contrast), kept in the browser as the
// echo is. The program reads it at its start, so a change starts it again;
// an address that asks for it (?arg=--high-contrast) keeps it on.
const contrastSetting = 'velkora-high-contrast';
function highContrast() {
  if (pageName !== 'gradebook') return;
  const box = $('high-contrast'), asked = Module.arguments.includes('--high-contrast');
  if (!asked && localStorage.getItem(contrastSetting) === '1') Module.arguments.push('--high-contrast');
  box.checked = Module.arguments.includes('--high-contrast');
  box.disabled = asked;
  box.addEventListener('change', () => {
    localStorage.setItem(contrastSetting, box.checked ? '1' : '0');
    location.reload();
  });
  $('contrast-setting').hidden = false;
}

if (!velkoraTask) {
  translate();
  offline();
  startStrip();
  highContrast();
}
fit();
if (!velkoraTask) canvas.focus();
hint();

// What the program calls (web_backend.cpp's EM_JS functions) and the tests read.
Module.velkora = {waitEvent, yieldTurn, sleep, show, open, ended, mountStorage, entryField,
                  saveStorage: () => sync(false).then(listFilesIfShown), listFiles, taskStart,
                  stats, pauses, get source() { return currentSource(); }, shown: screenCanvas, get enlarged() { return shownCanvas.whole; },
                  speech, running: () => running};
