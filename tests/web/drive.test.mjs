// Drive C of the web pages in headless Chromium: one writer among tabs (the
// hand-over, a reload, a tab closed during a save), imports that add (the
// program's name rules, the weights merge, the question before a class is
// replaced), "Download all" and its zip brought back, and the roster import
// checked against the desktop program. Run by run.sh, which serves the pages.
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

import {Failure, check, chromium, equal, launchOptions, openPage, waitPixel, importFiles, listed, saveDownload, downloaded, student} from './lib.mjs';

const TMP = process.env.VELKORA_WEB_TMP;
const NATIVE = process.env.VELKORA_NATIVE_GRADEBOOK;
const VIEWPORT = {width: 1400, height: 1100};

// ---- Helpers ------------------------------------------------------------------

// gradebook's opening screen is up: its program started.
const opened = page => waitPixel(page, 630, 460, '555555');
const shown = (page, id) => page.waitForSelector(`#${id}:not([hidden])`, {timeout: 15000});
const textOf = (page, id) => page.textContent(`#${id}`);
const reportOf = page => page.$$eval('#import-report li', items => items.map(i => i.textContent));
// Every file of c:\zermin with its bytes, by name.
async function driveOf(page) {
  const out = {};
  for (const name of await listed(page)) out[name] = (await downloaded(page, name)).toString('hex');
  return out;
}
// Files as hex by name, in the order of their names.
const sorted = files => Object.fromEntries(Object.entries(files).sort(([a], [b]) => (a < b ? -1 : 1)));
const hex = files => sorted(Object.fromEntries(Object.entries(files).map(([n, b]) => [n, b.toString('hex')])));
// How often the page's program has waited, turned or presented: it stands
// still once these stop growing.
const activity = page => page.evaluate(() => {
  const s = Module.velkora.stats;
  return s.waits + s.turns + s.presents;
});

// A weights record: three weights, the class file's name in 12 bytes.
function weights(name, w) {
  const b = Buffer.alloc(18);
  w.forEach((v, i) => b.writeInt16LE(v, 2 * i));
  b.write(name, 6, 'latin1');
  return b;
}
const ALI = student('ALI', 'VELI', [50, 60, 70], '1234567');
const AYSE = student('AY\x9fE', 'KAYA', [100, 0, 0], '42');
const FIZIK = student('CAN', 'ER', [90, 80, 70], '7');

// The New class screens in gradebook, up to the weights typed and stored:
// from the opening screens to the main menu, F1 Enter, the name, the three
// weights.
async function newClassThroughTheScreens(page, name, weights) {
  await page.click('#screen');
  await page.keyboard.press('a');
  await waitPixel(page, 630, 460, '000000');
  await page.keyboard.press('ArrowUp');
  await waitPixel(page, 300, 300, '555555');
  await page.keyboard.press('F1');
  await page.keyboard.press('Enter');
  await waitPixel(page, 300, 250, 'AA0000');
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await waitPixel(page, 270, 215, '000000');
  await page.keyboard.type('e');
  await waitPixel(page, 175, 270, '000000');
  for (const w of weights) {
    await page.keyboard.type(w);
    await page.keyboard.press('Enter');
  }
  await waitPixel(page, 500, 120, 'FFFFFF');
}

// ---- The cases ------------------------------------------------------------------

const cases = [];
const test = (name, fn) => cases.push({name, fn});

// Two tabs of gradebook: the second waits and says why, takes drive C over;
// the first saves, stands still and says why; changes of both and a reload
// keep every class; the first tab started again waits for the second, and
// starts by itself once the second closes.
// Pages served without a secure context have no Web Locks: the tabs then
// ask each other over a BroadcastChannel, with the same outcome.
const withoutWebLocks = context => context.addInitScript(() => {
  Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined});
});
for (const [guard, prepare] of [['Web Locks', async () => {}], ['no Web Locks', withoutWebLocks]]) {
  test(`tabs (${guard}): one writer; the hand-over keeps what both tabs saved`, async context => {
    await prepare(context);
    await handOverKeepsEverything(context);
  });
}
async function handOverKeepsEverything(context) {
  const a = await openPage(context, 'gradebook.html');
  await opened(a);
  equal(await importFiles(a, [['ALI.DAT', ALI]]), 'imported: ALI.DAT', 'tab A imports');
  const b = await openPage(context, 'gradebook.html');
  await shown(b, 'elsewhere');
  check(/gradebook is open in another tab/.test(await textOf(b, 'elsewhere-text')),
        `tab B says: ${await textOf(b, 'elsewhere-text')}`);
  equal(await b.evaluate(() => Module.velkora.stats.presents), 0, 'tab B drew before it had drive C');
  // Changes in tab A while B waits, by the page and by the program: B must
  // find them. (The tab in front, as the user's: a tab behind gets no
  // animation frames, so its canvas is not drawn.)
  await a.bringToFront();
  equal(await importFiles(a, [['VELI.DAT', AYSE]]), 'imported: VELI.DAT', 'tab A imports again');
  await newClassThroughTheScreens(a, 'kimya', ['30', '30', '40']);
  const written = await driveOf(a);
  check(Object.keys(written).length > 2, `the program of tab A wrote nothing: ${Object.keys(written)}`);
  await b.bringToFront();
  await b.click('#take-over');
  await shown(a, 'ended');
  equal(await textOf(a, 'ended-text'),
        'gradebook ended here: another tab took it over (everything was saved first)', 'tab A says');
  check(await a.isHidden('#file-tools'), 'tab A still offers its file buttons');
  await opened(b);
  check(await b.isHidden('#elsewhere'), 'tab B still says another tab has it');
  equal(await importFiles(b, [['AYSE.DAT', AYSE]]), 'imported: AYSE.DAT', 'tab B imports');
  // Tab A's program stands still: its waits never end, its keys are not taken.
  const before = await activity(a);
  await a.click('#screen');
  await a.keyboard.press('a');
  await a.waitForTimeout(500);
  equal(await activity(a), before, 'tab A\'s program after the hand-over');
  await b.reload();
  await b.waitForFunction(() => window.Module && Module.velkora);
  await opened(b);
  check(await b.isHidden('#elsewhere'), 'tab B after its reload waits for a lock nobody holds');
  const all = sorted({...written, ...hex({'AYSE.DAT': AYSE})});
  equal(await driveOf(b), all, 'drive C after the reload');
  // Tab A started again waits; B closed, A starts with everything.
  await a.click('#restart');
  await a.waitForFunction(() => window.Module && Module.velkora);
  await shown(a, 'elsewhere');
  await b.close();
  await opened(a);
  check(await a.isHidden('#elsewhere'), 'tab A still waits after tab B closed');
  equal(await driveOf(a), all, 'drive C in tab A');
  equal([...a.errors], [], 'page errors');
}

// A question of an import left open in the first tab does not hold up the
// hand-over: the old file stays, as if the user had kept it.
test('tabs: a question left open in the first tab gives way to the hand-over', async context => {
  const a = await openPage(context, 'gradebook.html');
  await opened(a);
  await importFiles(a, [['ALI.DAT', ALI]]);
  await a.setInputFiles('#import-files', [{name: 'ALI.DAT', mimeType: 'application/octet-stream', buffer: AYSE}]);
  await shown(a, 'question');
  const b = await openPage(context, 'gradebook.html');
  await shown(b, 'elsewhere');
  await b.click('#take-over');
  await shown(a, 'ended');
  await opened(b);
  check(await a.isHidden('#question'), 'the question stays after the hand-over');
  equal(await driveOf(b), hex({'ALI.DAT': ALI}), 'drive C in tab B');
});

// pawnboard's page is guarded the same way; its polling loop stops when
// the tab gives its drive C away.
test('tabs: pawnboard hands over and its polling loop stops', async context => {
  const a = await openPage(context, 'pawnboard.html');
  await waitPixel(a, 505, 85, 'FFFFFF');
  const b = await openPage(context, 'pawnboard.html');
  await shown(b, 'elsewhere');
  check(/pawnboard is open in another tab/.test(await textOf(b, 'elsewhere-text')), 'tab B says why');
  await b.click('#take-over');
  await shown(a, 'ended');
  equal(await textOf(a, 'ended-text'),
        'pawnboard ended here: another tab took it over (everything was saved first)', 'tab A says');
  await waitPixel(b, 505, 85, 'FFFFFF');
  const before = await activity(a);
  await a.waitForTimeout(500);
  equal(await activity(a), before, 'tab A\'s polling loop after the hand-over');
  check(await activity(b) > 0, 'tab B runs');
  equal([...a.errors, ...b.errors], [], 'page errors');
});

// A tab closed while it saves: the next tab gets drive C at once, with
// every earlier save, and the last save whole or not at all (one
// IndexedDB transaction).
for (const how of ['closed', 'reloaded']) {
  test(`tabs: a tab ${how} during a save leaves every earlier save, the last whole or none`,
       context => endDuringSave(context, how));
}
async function endDuringSave(context, how) {
  const a = await openPage(context, 'gradebook.html');
  await opened(a);
  equal(await importFiles(a, [['ALI.DAT', ALI]]), 'imported: ALI.DAT', 'the saved import');
  // Close the tab as its save's transaction starts.
  const names = 'ABCDEFGHIJKLMNOP'.split('').map(c => `${c}XX.DAT`);
  const big = Buffer.alloc(34 * 20000, 0x41);
  const saving = new Promise(resolve => a.exposeFunction('saveStarted', resolve));
  await a.evaluate(() => {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function(stores, mode) {
      if (mode === 'readwrite') window.saveStarted();
      return open.apply(this, arguments);
    };
  });
  await a.setInputFiles('#import-files', names.map(name => ({name, mimeType: 'application/octet-stream',
                                                             buffer: big})));
  await saving;
  let b = a;
  if (how === 'closed') {
    await a.close();
    b = await openPage(context, 'gradebook.html');
  } else {
    await a.reload();
    await a.waitForFunction(() => window.Module && Module.velkora);
  }
  await opened(b);
  check(await b.isHidden('#elsewhere'), `the next page waits for the ${how} one`);
  const files = await listed(b);
  check(files.includes('ALI.DAT'), `the earlier save is gone: ${files}`);
  const last = files.filter(n => names.includes(n));
  check(last.length === 0 || last.length === names.length, `a torn save: ${last.length} of ${names.length}`);
  // Each file whole by its size (the list says its students), one by its bytes:
  // a page that downloads many files at once is held back by the browser.
  const students = await b.$$eval('#files option', o => o.map(e => [e.value, e.textContent]));
  for (const [n, label] of students.filter(([n]) => last.includes(n))) {
    check(label.endsWith(': 20000 students'), `${n} came back changed: ${label}`);
  }
  if (last.length) check((await downloaded(b, last[0])).equals(big), `${last[0]} came back changed`);
  console.log(`  the save of the ${how} tab: ${last.length ? 'whole' : 'not made'}`);
}

// The name rules of the program's own files, each refused with the reason
// the program gives; names it could have made are taken (in NFC, as a
// typed name is).
test('imports: names the program could not make are refused, each with its reason', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  const reasons = {
    unseen: 'the name has control characters or direction marks',
    notDat: 'not a .DAT file of the program',
    device: 'a device name of DOS (CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$), not a file name',
    long: 'a DOS name has 1 to 8 characters before .DAT',
    temporary: 'the program keeps this name for its temporary file',
    letters: 'a class name has only letters the name field types: A-Z, ç ğ ı ö ş ü, _ and @',
  };
  // CLOCK$ and "?" are the program's rules (dos::can_create), which the page
  // asks it for: a copy of them in the page once lacked CLOCK$.
  const refused = [['CON.dat', 'device', 'CON.dat'], ['NUL.DAT', 'device', 'NUL.DAT'],
                   ['com1.dat', 'device', 'com1.dat'], ['Lpt3.Dat', 'device', 'Lpt3.Dat'],
                   ['CLOCK$.DAT', 'device', 'CLOCK$.DAT'], ['clock$.dat', 'device', 'clock$.dat'],
                   ['A?B.DAT', 'letters', 'A?B.DAT'],
                   ['A\tB.DAT', 'unseen', 'A\\u0009B.DAT'], ['ALI\u200f.DAT', 'unseen', 'ALI\\u200f.DAT'],
                   ['\u202eTAD.ILA', 'unseen', '\\u202eTAD.ILA'],
                   ['ÇĞÜ.dat', 'letters', 'ÇĞÜ.dat'], ['İPEK.DAT', 'letters', 'İPEK.DAT'],
                   ['SINIF9.DAT', 'letters', 'SINIF9.DAT'], ['A.B.DAT', 'letters', 'A.B.DAT'],
                   ['ALI VELI.DAT', 'letters', 'ALI VELI.DAT'],
                   ['DEGISIM.DAT', 'temporary', 'DEGISIM.DAT'], ['yuzde2.dat', 'temporary', 'yuzde2.dat'],
                   ['TOOLONGNAME.DAT', 'long', 'TOOLONGNAME.DAT'], ['.DAT', 'long', '.DAT'],
                   ['notes.txt', 'notDat', 'notes.txt'], ['ALI.DAT.bak', 'notDat', 'ALI.DAT.bak']];
  const taken = ['ALI.DAT', 'şule.dat', 'AY_SE.DAT', '@ALI.DAT', 'ığüşöç.DAT', 'YUZDE1.DAT'];
  const nfd = 'c\u0327ag\u0306.dat';  // çağ as a Mac writes it: letters and combining marks
  const status = await importFiles(page, [...refused.map(([n]) => [n, ALI]), ...taken.map(n => [n, ALI]),
                                          [nfd, AYSE]]);
  equal(status, `imported: ${[...taken, 'çağ.dat'].join(', ')}; refused: ${refused.map(r => r[2]).join(', ')}`,
        'the status line');
  equal(await reportOf(page), refused.map(([, why, shown]) => `${shown}: ${reasons[why]}`), 'the reasons');
  equal((await listed(page)).sort(), [...taken, 'çağ.dat'].sort(), 'the files of c:\\zermin');
  check((await downloaded(page, 'çağ.dat')).equals(AYSE), 'çağ.dat came back changed');
  equal(page.errors, [], 'page errors');
});

// The weights file merged by class (names compared as the program does:
// A-Z folded, ı not I), every other record kept; the page says per class
// what it did, and FIZIK still exports with its weights.
test('imports: a weights file is merged by class, every other class keeps its weights', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  const old = Buffer.concat([weights('FIZIK.DAT', [30, 30, 40]), weights('ALI.DAT', [40, 40, 20]),
                             weights('KIMYA.dat', [10, 10, 80]), weights('ALI.DAT', [1, 1, 98])]);
  equal(await importFiles(page, [['FIZIK.DAT', FIZIK], ['YUZDE1.DAT', old]]),
        'imported: FIZIK.DAT, YUZDE1.DAT', 'the first import');
  // The first weights file is taken as it is (a later record of ALI too),
  // and the page says what it holds.
  equal(await reportOf(page), ['FIZIK.DAT: weights 30/30/40 added', 'ALI.DAT: weights 40/40/20 added',
                               'KIMYA.dat: weights 10/10/80 added'], 'the first import\'s lines');
  check((await downloaded(page, 'YUZDE1.DAT')).equals(old), 'the first weights file came in changed');
  const incoming = Buffer.concat([weights('ali.dat', [20, 30, 50]), weights('VELI.DAT', [25, 25, 50]),
                                  weights('AL\x8d.DAT', [5, 5, 90]), weights('KIMYA.DAT', [10, 10, 80]),
                                  weights('VELI.DAT', [99, 0, 1])]);
  equal(await importFiles(page, [['yuzde1.dat', incoming]]), 'imported: yuzde1.dat', 'the weights import');
  equal(await reportOf(page), ['ali.dat: weights 40/40/20 replaced by 20/30/50', 'VELI.DAT: weights 25/25/50 added',
                               'ALı.DAT: weights 5/5/90 added', 'KIMYA.DAT: weights 10/10/80 already there',
                               'weights of 1 other class kept'], 'what the page says');
  const merged = Buffer.concat([weights('FIZIK.DAT', [30, 30, 40]), weights('ali.dat', [20, 30, 50]),
                                weights('KIMYA.DAT', [10, 10, 80]), weights('VELI.DAT', [25, 25, 50]),
                                weights('AL\x8d.DAT', [5, 5, 90])]);
  equal(await listed(page), ['FIZIK.DAT', 'YUZDE1.DAT'], 'the files: the weights file keeps its name');
  equal((await downloaded(page, 'YUZDE1.DAT')).toString('hex'), merged.toString('hex'), 'the merged weights file');
  // What was seen: FIZIK without weights after the import.
  await page.selectOption('#files', 'FIZIK.DAT');
  const csv = fs.readFileSync(await saveDownload(page, () => page.click('#csv'))).toString();
  check(csv.includes('CAN,ER,7,90,80,70,79.00'), `FIZIK's export: ${csv}; ${await textOf(page, 'status')}`);
  equal(page.errors, [], 'page errors');
});

// A class file of a name already there: the same bytes need no question;
// other content is replaced only when the user says so.
test('imports: a class file of a name already there is replaced only when the user says so', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  equal(await importFiles(page, [['ALI.DAT', ALI]]), 'imported: ALI.DAT', 'the first import');
  const answers = [['question-no', 'nothing imported; kept as they were: Ali.dat',
                    ['ALI.DAT: kept as it was, not replaced'], ALI],
                   ['question-yes', 'imported: Ali.dat', [], AYSE]];
  for (const [button, status, lines, after] of answers) {
    await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    await page.setInputFiles('#import-files', [{name: 'Ali.dat', mimeType: 'application/octet-stream', buffer: AYSE}]);
    await shown(page, 'question');
    equal(await textOf(page, 'question-text'), 'ALI.DAT is already on drive C with other content. Replace it?',
          'the question');
    await page.click(`#${button}`);
    await page.waitForFunction(() => /imported|nothing/.test(document.getElementById('status').textContent));
    equal(await textOf(page, 'status'), status, `the status after ${button}`);
    equal(await reportOf(page), lines, `the report after ${button}`);
    const files = await listed(page);
    equal(files.length, 1, `one spelling of the name after ${button}: ${files}`);
    check((await downloaded(page, files[0])).equals(after), `the class after ${button}`);
  }
  equal(await importFiles(page, [['ALI.DAT', AYSE]]), 'imported: ALI.DAT', 'the same file again');
  equal(await reportOf(page), ['Ali.dat: the same file is already there'], 'no question for the same file');
  check(await page.isHidden('#question'), 'a question for the same bytes');
  equal(page.errors, [], 'page errors');
});

// "Download all": drive C as a zip that another zip reader opens; in a
// cleared browser the zip brings everything back, and into a drive with
// classes of its own it merges.
test('zip: download all, read by another zip reader, brought back and merged', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  const files = {'ALI.DAT': ALI, 'şule.dat': AYSE, 'YUZDE1.DAT': Buffer.concat([weights('ALI.DAT', [30, 30, 40]),
                                                                            weights('\x9fULE.dat', [20, 20, 60])])};
  await importFiles(page, Object.entries(files));
  const zip = await saveDownload(page, () => page.click('#download-all'));
  check(/^gradebook-drive-c-\d{8}-\d{6}\.zip$/.test(path.basename(zip)), `the zip's name ${zip}`);
  equal(await textOf(page, 'status'), `${path.basename(zip)}: 3 files of drive C`, 'the status');
  // Python's zipfile, a reader of its own, sees the same files and bytes.
  const seen = spawnSync('/usr/bin/python3', ['-c', `
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1]); z.testzip()
print(json.dumps({i.filename: z.read(i).hex() for i in z.infolist()}))`, zip], {encoding: 'utf8'});
  equal(seen.status, 0, `python3 zipfile: ${seen.stderr}`);
  equal(sorted(JSON.parse(seen.stdout)), sorted(Object.fromEntries(Object.entries(hex(files)).map(([n, h]) => [`zermin/${n}`, h]))),
        'the zip as python3 reads it');
  // Debian's unzip 6.0 extracts the same names (şule.dat too), and the
  // desktop program's --restore takes the zip into a drive C of its own.
  const unzipped = path.join(TMP, 'unzipped');
  const un = spawnSync('/usr/bin/unzip', ['-q', '-o', zip, '-d', unzipped],
                       {encoding: 'utf8', env: {...process.env, LANG: 'C.UTF-8'}});
  equal(un.status, 0, `unzip: ${un.stderr}`);
  equal(fs.readdirSync(path.join(unzipped, 'zermin')).sort(), Object.keys(files).sort(), 'the names unzip gives');
  const desktop = path.join(TMP, 'desktop-c');
  const restored = spawnSync(NATIVE, ['--drive-c', desktop, '--restore', zip],
                             {encoding: 'utf8', env: {...process.env, XDG_DATA_HOME: path.join(TMP, 'data')}});
  equal(restored.status, 0, `--restore: ${restored.stderr}${restored.stdout}`);
  equal(hex(Object.fromEntries(fs.readdirSync(path.join(desktop, 'zermin'))
      .map(n => [n, fs.readFileSync(path.join(desktop, 'zermin', n))]))), hex(files), 'drive C after --restore');
  // A cleared browser: a new context, the zip imported.
  const fresh = await context.browser().newContext({viewport: VIEWPORT, acceptDownloads: true});
  const again = await openPage(fresh, 'gradebook.html');
  await opened(again);
  await importFiles(again, [['FIZIK.DAT', FIZIK], ['YUZDE1.DAT', weights('FIZIK.DAT', [50, 0, 50])]]);
  // A zip bomb: one entry of 34,000,001 zero bytes, never unpacked.
  const bomb = path.join(TMP, 'bomb.zip');
  execFileSync('/usr/bin/python3', ['-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('zermin/HUGE.DAT', bytes(34000001))
    z.writestr('zermin/SMALL.DAT', bytes(34))`, bomb]);
  const status = await importFiles(again, [[path.basename(zip), fs.readFileSync(zip)],
                                           ['bomb.zip', fs.readFileSync(bomb)],
                                           ['broken.zip', Buffer.from('PK\x03\x04 not really')]]);
  equal(status, 'imported: ALI.DAT, YUZDE1.DAT, şule.dat, SMALL.DAT; refused: HUGE.DAT, broken.zip',
        'the zip import');
  // The zips' directories are read first, so their refusals come first.
  equal(await reportOf(again), ['HUGE.DAT: larger than any class the program can use (34,000,000 bytes)',
                                'broken.zip: not a zip file this page can read',
                                'ALI.DAT: weights 30/30/40 added', 'şULE.dat: weights 20/20/60 added',
                                'weights of 1 other class kept'],
        'what the page says');
  equal(await driveOf(again), hex({'ALI.DAT': ALI, 'FIZIK.DAT': FIZIK, 'YUZDE1.DAT': Buffer.concat(
      [weights('FIZIK.DAT', [50, 0, 50]), files['YUZDE1.DAT']]), 'şule.dat': AYSE, 'SMALL.DAT': Buffer.alloc(34)}),
        'drive C after the zip');
  equal([...page.errors, ...again.errors], [], 'page errors');
  await fresh.close();
});

// The memory of the browser: every process under this one (chromium and
// its renderers), each its proportional set (a page shared by n processes
// counts 1/n in each), in bytes.
function browserMemory() {
  const parents = new Map();
  for (const pid of fs.readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* ended meanwhile */ }
  }
  const under = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (under.has(parent) && !under.has(pid)) under.add(pid), grown = true;
    }
  }
  under.delete(process.pid);
  let bytes = 0;
  for (const pid of under) {
    try {
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      bytes += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]) * 1024;
    } catch { /* ended meanwhile */ }
  }
  return bytes;
}
// The most browserMemory reached while `run` ran, sampled every 50 ms.
async function peakMemory(run) {
  let peak = browserMemory();
  const timer = setInterval(() => { peak = Math.max(peak, browserMemory()); }, 50);
  try {
    return [await run(), peak];
  } finally {
    clearInterval(timer);
    peak = Math.max(peak, browserMemory());
  }
}
// A zip of entries, each [name, length of zero bytes], written by python3.
function zipOf(file, entries) {
  execFileSync('/usr/bin/python3', ['-c', `
import sys, json, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, size in json.loads(sys.argv[2]):
        z.writestr(name, bytes(size))`, file, JSON.stringify(entries)]);
  return fs.readFileSync(file);
}
// Zips whose entries each pass the largest class but whose whole does not:
// the import is bounded before anything is unpacked, and the page says
// which bound it passed; the browser stays under 1 GB for the bomb of 30
// classes of 999,999 students in a zip of about 1 MB.
test('zip: a whole import past its bounds is refused before it is unpacked', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  await importFiles(page, [['ALI.DAT', ALI]]);
  // Names the program takes for classes: letters only.
  const letters = i => String.fromCharCode(65 + Math.floor(i / 26), 65 + (i % 26));
  const many = Array.from({length: 30}, (_, i) => [`zermin/K${letters(i)}.DAT`, 999999 * 34]);
  const cases = [
    ['bomb.zip', many, '1,019,998,980 bytes unpacked in one import, at most 68,000,000'],
    ['files.zip', Array.from({length: 1001}, (_, i) => [`F${letters(i)}.DAT`, 34]),
     '1,001 files in one import, at most 1,000'],
    ['students.zip', [['A.DAT', 600000 * 34], ['B.DAT', 600000 * 34]],
     '1,200,000 students in one import, at most 1,000,000'],
  ];
  console.log(`     the browser before: ${Math.round(browserMemory() / 1e6)} MB`);
  for (const [name, entries, why] of cases) {
    const bytes = zipOf(path.join(TMP, name), entries);
    const [status, peak] = await peakMemory(() => importFiles(page, [[name, bytes]]));
    equal(status, `nothing imported; refused: ${name}`, `the status of ${name}`);
    equal(await reportOf(page), [`nothing imported: ${why}`], `what the page says of ${name}`);
    check(peak < 1e9, `the browser took ${peak} bytes for ${name} (${bytes.length} bytes)`);
    console.log(`     ${name}: ${bytes.length} bytes, the browser at most ${Math.round(peak / 1e6)} MB`);
    equal(await driveOf(page), hex({'ALI.DAT': ALI}), `drive C after ${name}`);
  }
  equal(page.errors, [], 'page errors');
});

// "Import roster (CSV)": the desktop's --import in a task; the class and
// weights files it writes are the desktop's, a bad roster gets the
// desktop's messages, an existing class needs "replace"; the program on the
// page goes on afterwards.
async function importRoster(page, file, bytes, cls, w, replace = false, cut = false) {
  if (await page.isHidden('#roster')) await page.click('#roster-open');
  await page.setChecked('#roster-cut', cut);
  await page.setInputFiles('#roster-file', {name: file, mimeType: 'text/csv', buffer: bytes});
  await page.fill('#roster-class', cls);
  for (let i = 0; i < 3; i++) await page.fill(`#roster-w${i + 1}`, String(w[i]));
  await page.setChecked('#roster-replace', replace);
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.click('#roster-import');
  await page.waitForFunction(() => / imported into | not imported | alındı: | içe aktarılamadı /.test(
                                 document.getElementById('status').textContent),
                             null, {timeout: 30000});
  return [await textOf(page, 'status'), await reportOf(page)];
}
// The desktop's messages in the locale `lang` (its own, unless given).
function desktopRun(drive, args, lang) {
  const env = lang ? {...process.env, LANG: lang, LC_ALL: lang, LANGUAGE: ''} : process.env;
  const r = spawnSync(NATIVE, ['--drive-c', path.join(drive, 'c'), ...args], {cwd: drive, encoding: 'utf8', env});
  return {status: r.status, err: r.stderr.split('\n').filter(Boolean)};
}
function desktopImport(drive, file, bytes, args, lang) {
  fs.mkdirSync(drive, {recursive: true});
  fs.writeFileSync(path.join(drive, file), bytes);
  return desktopRun(drive, ['--import', file, ...args], lang);
}
test('roster: Import roster (CSV) gives the desktop\'s class, checks and messages', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  await importFiles(page, [['ALI.DAT', ALI], ['YUZDE1.DAT', weights('ALI.DAT', [30, 30, 40])]]);
  const roster = Buffer.from('Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\nŞule,Çağlar,1234567,70,64,80\r\n' +
                             'Ali Veli,İnce,12,,100,0\r\n');
  const bad = Buffer.from('Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAli,Can,12345678,70,101,80\nX1,Y,3,1,2,3\n');
  const drive = path.join(TMP, 'roster-desktop');
  fs.mkdirSync(path.join(drive, 'c', 'zermin'), {recursive: true});
  fs.writeFileSync(path.join(drive, 'c', 'zermin', 'ALI.DAT'), ALI);
  fs.writeFileSync(path.join(drive, 'c', 'zermin', 'YUZDE1.DAT'), weights('ALI.DAT', [30, 30, 40]));
  const runs = [
    // [file, bytes, class, weights, replace, page's status]
    ['roster.csv', roster, 'tarih', [30, 30, 40], false, 'roster.csv imported into class tarih'],
    ['kötü.csv', bad, 'cografya', [30, 30, 40], false, 'kötü.csv not imported (status 1)'],
    ['roster.csv', roster, 'tarih', [50, 50, 0], false, 'roster.csv not imported (status 1)'],
    ['roster.csv', roster, 'tarih', [30, 30, 30], true, 'roster.csv not imported (status 1)'],
    ['roster.csv', roster, 'TARIH', [50, 50, 0], true, 'roster.csv imported into class TARIH'],
  ];
  for (const [file, bytes, cls, w, replace, status] of runs) {
    const args = ['--class', cls, '--weights', w.join(','), ...(replace ? ['--replace'] : [])];
    const desktop = desktopImport(drive, file, bytes, args);
    const [said, lines] = await importRoster(page, file, bytes, cls, w, replace);
    equal(said, status, `the status of ${file} ${args.join(' ')}`);
    equal(lines, desktop.err, `the messages of ${file} ${args.join(' ')}`);
    check((desktop.status === 0) === / imported into /.test(said), `the desktop's status ${desktop.status}`);
  }
  const desktopFiles = sorted(Object.fromEntries(fs.readdirSync(path.join(drive, 'c', 'zermin')).map(
      n => [n, fs.readFileSync(path.join(drive, 'c', 'zermin', n))])));
  equal(await driveOf(page), hex(desktopFiles), 'drive C on the page and the desktop\'s');
  // The program was held during the tasks and goes on: the opening screen
  // gives way to the next at a key.
  await page.click('#screen');
  await page.keyboard.press('a');
  await waitPixel(page, 630, 460, '000000');
  equal(page.errors, [], 'page errors');
});

// The task messages in the page's language: a Turkish page shows the lines
// the desktop prints under a Turkish locale (po/tr.po, made into the page's
// table), an English one the program's own; the status says what happened
// in the page's language. The drive C folder a message names is the
// desktop's or the page's own.
const LANGUAGES = [
  {locale: 'tr-TR', lang: 'tr_TR.UTF-8', failed: 'kötü.csv içe aktarılamadı (çıkış durumu 1)'},
  {locale: 'en-US', lang: 'C.UTF-8', failed: 'kötü.csv not imported (status 1)'},
];
const anyFolder = line => line.replace(/\/\S*zermin\b/g, '<C>');
test('texts: an import with problems and an export of a missing class, in the page\'s language', async context => {
  const bad = Buffer.from('Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\nAli,Can,12345678,70,101,80\n' +
                          'X1,,3,1,2,3\nAyşe,Kaya,4,G,2,3\n');
  for (const want of LANGUAGES) {
    const own = await context.browser().newContext({viewport: VIEWPORT, acceptDownloads: true, locale: want.locale});
    try {
      const page = await openPage(own, 'gradebook.html');
      await opened(page);
      await importFiles(page, [['ALI.DAT', ALI]]);
      const drive = path.join(TMP, `messages-${want.locale}`);
      fs.mkdirSync(path.join(drive, 'c', 'zermin'), {recursive: true});
      const args = ['--class', 'cografya', '--weights', '30,30,40'];
      const desktop = desktopImport(drive, 'kötü.csv', bad, args, want.lang);
      equal(desktop.status, 1, `the desktop's import under ${want.lang}`);
      const [said, lines] = await importRoster(page, 'kötü.csv', bad, 'cografya', [30, 30, 40]);
      equal(said, want.failed, `the import's status on a ${want.locale} page`);
      equal(lines, desktop.err, `the import's messages on a ${want.locale} page`);
      // A class gone from drive C between the list and the export (another
      // tab, a restored backup): the program's message, nothing else.
      const missing = desktopRun(drive, ['--export', 'yok'], want.lang);
      equal(missing.status, 1, `the desktop's export under ${want.lang}`);
      await page.evaluate(() => {
        const files = document.getElementById('files');
        files.append(new Option('YOK.DAT', 'YOK.DAT'));
        files.value = 'YOK.DAT';
        document.getElementById('status').textContent = '';
      });
      await page.click('#csv');
      await page.waitForFunction(() => /^gradebook: /.test(document.getElementById('status').textContent),
                                 null, {timeout: 30000});
      equal(anyFolder(await textOf(page, 'status')), missing.err.map(anyFolder).join('; '),
            `the export's status on a ${want.locale} page`);
      equal(page.errors, [], 'page errors');
    } finally {
      await own.close();
    }
  }
});

// Workbooks made by LibreOffice from the school's roster: the page reads
// them with SheetJS and hands their rows to the program's --import, the
// desktop reads them itself; both give the same status, the same lines and
// the same class files, for rosters taken and refused alike, and for a
// file that holds no table.
test('roster: workbooks give the desktop\'s class, checks and messages', async context => {
  const made = path.join(TMP, 'workbooks');
  fs.mkdirSync(made, {recursive: true});
  const rows = ['9-A Sınıf Listesi;;;;', 'Öğr. No;Adı Soyadı;1. Yazılı;2. Yazılı;3. Yazılı',
                '0012;Ayşe Nur Yılmaz;85;0;90', '0345;Mehmet Karaosman;70;60;50', '7;Şule Çağlar;100;;0'];
  fs.writeFileSync(path.join(made, 'okul.csv'), rows.join('\r\n') + '\r\n');
  fs.writeFileSync(path.join(made, 'eksik.csv'),
                   [...rows.slice(0, 2), '0012;Ayşe Nur Yılmaz;85;G;90', '0345;Mehmet Karaosmanoğlu;70;60;50']
                       .join('\r\n') + '\r\n');
  const calc = (...args) => execFileSync('soffice', [`-env:UserInstallation=file://${made}/profile`, '--headless',
                                                     ...args], {cwd: made, stdio: 'ignore'});
  for (const kind of ['xlsx', 'ods', 'xls:MS Excel 97']) {
    calc('--infilter=CSV:59,34,76,1,1/2,1055', '--convert-to', kind, 'okul.csv', 'eksik.csv');
  }
  calc('--convert-to', 'pdf', 'okul.csv');
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  const drive = path.join(TMP, 'workbooks-desktop');
  fs.mkdirSync(path.join(drive, 'c', 'zermin'), {recursive: true});
  const runs = [
    // [file, class, replace, cut names, page's status]
    ['okul.xlsx', 'xlsx', false, false, 'okul.xlsx imported into class xlsx'],
    ['okul.ods', 'ods', false, false, 'okul.ods imported into class ods'],
    ['okul.xls', 'xls', false, false, 'okul.xls imported into class xls'],
    ['eksik.xlsx', 'eksik', false, false, 'eksik.xlsx not imported (status 1)'],
    ['eksik.ods', 'eksik', false, false, 'eksik.ods not imported (status 1)'],
    ['eksik.xls', 'eksik', false, true, 'eksik.xls not imported (status 1)'],
    ['okul.pdf', 'pdf', false, false, 'okul.pdf not imported (status 1)'],
  ];
  for (const [file, cls, replace, cut, status] of runs) {
    const bytes = fs.readFileSync(path.join(made, file));
    const args = ['--class', cls, '--weights', '30,30,40', ...(cut ? ['--cut-names'] : [])];
    const desktop = desktopImport(drive, file, bytes, args);
    const [said, lines] = await importRoster(page, file, bytes, cls, [30, 30, 40], replace, cut);
    equal(said, status, `the status of ${file}`);
    equal(lines, desktop.err, `the messages of ${file}`);
    check((desktop.status === 0) === / imported into /.test(said), `the desktop's status of ${file}`);
  }
  const desktopFiles = sorted(Object.fromEntries(fs.readdirSync(path.join(drive, 'c', 'zermin')).map(
      n => [n, fs.readFileSync(path.join(drive, 'c', 'zermin', n))])));
  equal(Object.keys(desktopFiles), ['ODS.dat', 'XLS.dat', 'XLSX.dat', 'yuzde1.dat'], 'the desktop\'s classes');
  equal(await driveOf(page), hex(desktopFiles), 'drive C on the page and the desktop\'s');
  // "Workbook for Excel": the page's xlsx has the cells of the desktop's --export --xlsx,
  // as LibreOffice reads them (with their types, the header's bold and the
  // columns' widths), with weights and without, and the desktop's sheet,
  // styles and note as they stand in the zip: the frozen header row, the
  // two decimals, the note's box. LibreOffice opens the page's file.
  const cells = xlsx => {
    calc('--convert-to', 'fods', '--outdir', path.dirname(xlsx), xlsx);
    return execFileSync('python3', ['-c', FODS_CELLS, xlsx.replace(/\.xlsx$/, '.fods')], {encoding: 'utf8'});
  };
  // BOS: the class of XLSX.dat again, as a file of its own, which has no weights.
  const bos = fs.readFileSync(path.join(drive, 'c', 'zermin', 'XLSX.dat'));
  fs.writeFileSync(path.join(drive, 'c', 'zermin', 'BOS.dat'), bos);
  equal(await importFiles(page, [['BOS.dat', bos]]), 'imported: BOS.dat', 'the class without weights');
  for (const cls of ['XLSX', 'BOS']) {
    const mine = path.join(made, `desktop-${cls}.xlsx`);
    execFileSync(NATIVE, ['--drive-c', path.join(drive, 'c'), '--export', cls, '--xlsx', '--output', mine]);
    await page.selectOption('#files', `${cls}.dat`);
    const theirs = await saveDownload(page, () => page.click('#xlsx'));
    equal(path.basename(theirs), `${cls}.xlsx`, 'the workbook\'s name');
    const want = cells(mine);
    check(/s:Öğrenci No/.test(want) && /s:0012 n:85=85.00/.test(want), `the desktop's workbook: ${want}`);
    check(/Ortalama bo/.test(want) === (cls === 'BOS'), `the note on the mean: ${want}`);
    check(/^columns: (\S+in ){6}\S+in$/m.test(want), `the desktop's widths: ${want}`);
    check(/^s:Ad!b s:Soyad!b s:Öğrenci No!b s:1\. Vize!b .* s:Ortalama!b/m.test(want), `the desktop's bold header: ${want}`);
    equal(cells(theirs), want, `the cells of ${cls}.xlsx`);
    const desktopParts = xlsxParts(mine);
    check(/<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"\/>/.test(desktopParts['xl/worksheets/sheet1.xml']),
          `the desktop's frozen header row: ${desktopParts['xl/worksheets/sheet1.xml']}`);
    check(/<numFmt numFmtId="164" formatCode="0.00"\/>/.test(desktopParts['xl/styles.xml']), 'the desktop\'s two decimals');
    equal('xl/comments1.xml' in desktopParts, cls === 'BOS', 'the desktop\'s note');
    const pageParts = xlsxParts(theirs);
    for (const part of Object.keys(desktopParts).filter(p => SAME_PARTS.test(p))) {
      equal(pageParts[part], desktopParts[part], `${part} of ${cls}.xlsx`);
    }
  }
  equal(page.errors, [], 'page errors');
});
// The column pick: headers the import does not know, chosen on the page
// once and given to --columns; the next file with the same headers comes
// in with the same choices. The classes are the desktop's with --columns.
test('roster: columns picked on the page are the desktop\'s --columns, and kept for the same headers', async context => {
  const page = await openPage(context, 'gradebook.html');
  await opened(page);
  const header = 'Kod,Öğrenci,S1,S2,Proje\r\n';
  const first = Buffer.from(header + '0012,Ayşe Nur Yılmaz,85,0,90\r\n7,Ali Can,70,60,50\r\n');
  const second = Buffer.from(header + '0345,Mehmet Karaosman,70,60,50\r\n');
  const columns = 'Kod=number,Öğrenci=name,S1=1,S2=2,Proje=3';
  const drive = path.join(TMP, 'columns-desktop');
  fs.mkdirSync(path.join(drive, 'c', 'zermin'), {recursive: true});
  // Without a choice: refused on both, with the same lines.
  const refused = desktopImport(drive, 'kod.csv', first, ['--class', 'kod', '--weights', '30,30,40']);
  const [saidRefused, linesRefused] = await importRoster(page, 'kod.csv', first, 'kod', [30, 30, 40]);
  equal(saidRefused, 'kod.csv not imported (status 1)', 'the status without a choice');
  equal(linesRefused, refused.err, 'the lines without a choice');
  await page.click('#roster-columns');
  await shown(page, 'column-pick');
  equal(await page.$$eval('#column-rows tr', rows => rows.length), 4, 'the rows shown and the choices');
  for (const [c, what] of ['number', 'name', '1', '2', '3'].entries()) await page.selectOption(`#column-${c}`, what);
  for (const [file, bytes, cls] of [['kod.csv', first, 'kod'], ['kod2.csv', second, 'kodb']]) {
    const desktop = desktopImport(drive, file, bytes, ['--class', cls, '--weights', '30,30,40', '--columns', columns]);
    equal(desktop.status, 0, `the desktop's import of ${file}: ${desktop.err}`);
    const [said, lines] = await importRoster(page, file, bytes, cls, [30, 30, 40]);
    equal(said, `${file} imported into class ${cls}`, `the status of ${file}`);
    equal(lines, desktop.err, `the lines of ${file}`);
  }
  const desktopFiles = sorted(Object.fromEntries(fs.readdirSync(path.join(drive, 'c', 'zermin')).map(
      n => [n, fs.readFileSync(path.join(drive, 'c', 'zermin', n))])));
  equal(await driveOf(page), hex(desktopFiles), 'drive C on the page and the desktop\'s');
  equal(page.errors, [], 'page errors');
});
// The parts of an xlsx (a zip) as text, by name.
const xlsxParts = file => JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1]); z.testzip()
print(json.dumps({i.filename: z.read(i).decode() for i in z.infolist()}))`, file], {encoding: 'utf8'}));
// The parts the page writes as the desktop does (the workbook's own part,
// its list of parts and the properties differ, and the page writes no theme).
const SAME_PARTS = /^xl\/(worksheets\/|styles\.xml|comments|drawings\/)/;
// The columns' widths of a flat ODF sheet as LibreOffice saves it, then each
// row's cells: s:TEXT, n:VALUE=SHOWN, - for an empty one, !b after a bold
// one, and the notes on cells.
const FODS_CELLS = `
import sys
import xml.etree.ElementTree as ET
ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
      "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
kind, value = "{%s}value-type" % ns["office"], "{%s}value" % ns["office"]
repeated = "{%s}number-columns-repeated" % ns["table"]
style_name = "{%s}style-name" % ns["table"]
document = ET.parse(sys.argv[1])
bold, widths = set(), {}
for style in document.iter("{%s}style" % ns["style"]):
    name = style.get("{%s}name" % ns["style"])
    text = style.find("style:text-properties", ns)
    if text is not None and text.get("{%s}font-weight" % ns["fo"]) == "bold":
        bold.add(name)
    column = style.find("style:table-column-properties", ns)
    if column is not None:
        widths[name] = column.get("{%s}column-width" % ns["style"])
columns = []
for column in document.iter("{%s}table-column" % ns["table"]):
    columns += [widths.get(column.get(style_name), "?")] * min(int(column.get(repeated, "1")), 64)
print("columns: " + " ".join(columns[:7]))
for row in document.iter("{%s}table-row" % ns["table"]):
    cells = []
    for cell in row.findall("table:table-cell", ns):
        text = "".join("".join(p.itertext()) for p in cell.findall("text:p", ns))
        note = "".join(cell.find("office:annotation", ns).itertext()) if cell.find("office:annotation", ns) is not None else ""
        shown = ("n:" + cell.get(value) + "=" + text) if cell.get(kind) == "float" else ("s:" + text) if cell.get(kind) else "-"
        shown += "!b" if cell.get(kind) and cell.get(style_name) in bold else ""
        cells += [shown + ("[" + note + "]" if note else "")] * min(int(cell.get(repeated, "1")), 64)
    while cells and cells[-1] == "-":
        cells.pop()
    if cells:
        print(" ".join(cells))
`;

// The page's workbook of cells that need care: quoted fields (a comma, a
// quote, a line break), text XML must escape, a sheet name Excel refuses,
// and no note; LibreOffice opens it and reads the cells back.
test('workbook: quoted cells, escaped text and a refused sheet name', async () => {
  const source = fs.readFileSync(new URL('../../platform/web/page/workbook.js', import.meta.url), 'utf8');
  const fflate = createRequire(import.meta.url)('../../platform/web/node_modules/fflate');
  const book = new Function('fflate', `${source}\nreturn {workbookCells, workbookBytes};`)(fflate);
  const answer = 's,s,s,n\r\nAd,Soyad,Öğrenci No,Final\r\n\r\n' +
                 '"A,B","O""Neil",0012,85.50\r\n"<b>&amp;","x\ny",7,\r\n';
  const cells = book.workbookCells(answer);
  equal(cells.students, [['A,B', 'O"Neil', '0012', '85.50'], ['<b>&amp;', 'x\ny', '7', '']], 'the students read');
  equal(cells.note, '', 'no note');
  for (const [name, want] of [['9-A', '9-A'], ['A[1]', 'Sheet1'], ['', 'Sheet1'], ['X'.repeat(32), 'Sheet1']]) {
    const parts = fflate.unzipSync(book.workbookBytes(cells, name));
    const workbook = fflate.strFromU8(parts['xl/workbook.xml']);
    check(workbook.includes(`<sheet name="${want}" `), `the sheet of ${JSON.stringify(name)}: ${workbook}`);
    equal(Object.keys(parts).filter(p => /comments|drawings/.test(p)), [], 'no note\'s parts');
  }
  const made = path.join(TMP, 'workbook-cells');
  fs.mkdirSync(made, {recursive: true});
  const file = path.join(made, 'careful.xlsx');
  fs.writeFileSync(file, book.workbookBytes(cells, 'A&B'));
  execFileSync('soffice', [`-env:UserInstallation=file://${made}/profile`, '--headless', '--convert-to', 'fods',
                           '--outdir', made, file], {stdio: 'ignore'});
  const seen = execFileSync('python3', ['-c', FODS_CELLS, file.replace(/\.xlsx$/, '.fods')], {encoding: 'utf8'});
  equal(seen.split('\n').slice(1).join('\n'),
        's:Ad!b s:Soyad!b s:Öğrenci No!b s:Final!b\ns:A,B s:O"Neil s:0012 n:85.5=85.50\ns:<b>&amp; s:xy s:7\n',
        'the cells as LibreOffice reads them');
});

// The page's texts in both languages: a key missing in one would show
// "undefined" on a page in that language.
test('texts: every text of the page in English and Turkish, with the same arguments', async () => {
  const source = fs.readFileSync(new URL('../../platform/web/page/texts.js', import.meta.url), 'utf8');
  const texts = new Function('navigator', 'programMessages', `${source}\nreturn velkoraTexts;`)(
      {language: 'en'}, {exact: {}, patterns: []});
  equal(Object.keys(texts.tr).sort(), Object.keys(texts.en).sort(), 'the Turkish keys');
  for (const [key, en] of Object.entries(texts.en)) {
    const tr = texts.tr[key];
    equal(typeof tr, typeof en, `the kind of ${key}`);
    if (typeof en !== 'function') continue;
    equal(tr.length, en.length, `the arguments of ${key}`);
    const args = Array.from({length: en.length}, (_, i) => (i === 0 ? ['A', 'B'] : `X${i}`));
    for (const t of [en, tr]) check(!/undefined/.test(t(...args)), `${key}: ${t(...args)}`);
  }
});

// How a Turkish page finds a message in a line of the program: after the
// last name and ": " that leaves a message, or after a column's name; a
// line it has no entry for, and every line on an English page, as it is.
test('texts: the program\'s lines looked up in the table of its messages', async () => {
  const source = fs.readFileSync(new URL('../../platform/web/page/texts.js', import.meta.url), 'utf8');
  const table = {
    exact: {'is empty': 'boş', 'the file is empty': 'dosya boş'},
    patterns: [['^(.+?): weights (.+?) replaced by (.+?)$', '%s: yüzdeler %s yerine %s'],
               ['^(.+?) problems in all; the first (.+?) are listed$', 'toplam %s sorun; ilk %s tanesi listelendi'],
               ['^(.+?) is not a grade from 0 to 100$', '%s 0 ile 100 arasında bir not değil']],
  };
  const lineIn = language => new Function('navigator', 'programMessages', `${source}\nreturn programLine;`)(
      {language}, table);
  const tr = lineIn('tr-TR'), en = lineIn('en-US');
  const cases = [
    ['gradebook: the file is empty', 'gradebook: dosya boş'],
    ['gradebook: ALI: weights 1,2,3 replaced by 4,5,6', 'gradebook: ALI: yüzdeler 1,2,3 yerine 4,5,6'],
    ['r.csv: 250 problems in all; the first 100 are listed', 'r.csv: toplam 250 sorun; ilk 100 tanesi listelendi'],
    ['r.csv:3: Vize 2 "101" is not a grade from 0 to 100', 'r.csv:3: Vize 2 "101" 0 ile 100 arasında bir not değil'],
    ['r.csv:4: Soyad is empty', 'r.csv:4: Soyad boş'],
    ['gradebook: something else: the file is empty!', 'gradebook: something else: the file is empty!'],
    ['gradebook: is emptyish', 'gradebook: is emptyish'],
  ];
  for (const [line, turkish] of cases) {
    equal(tr(line), turkish, `a Turkish page: ${line}`);
    equal(en(line), line, `an English page: ${line}`);
  }
});

// ---- The run ----------------------------------------------------------------------

const only = process.argv[2];
let failed = 0;
const browser = await chromium.launch(launchOptions);
for (const c of cases) {
  if (only && !c.name.includes(only)) continue;
  const started = Date.now();
  const context = await browser.newContext({viewport: VIEWPORT, acceptDownloads: true});
  try {
    await c.fn(context);
    console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e instanceof Failure ? e.message : e.stack}`);
    for (const p of context.pages()) {
      const shot = path.join(TMP, '..', `velkora-drive-fail-${cases.indexOf(c)}-${context.pages().indexOf(p)}.png`);
      await p.screenshot({path: shot}).catch(() => {});
      console.log(`     page screenshot: ${shot}; status: ${await p.textContent('#status').catch(() => '?')}`);
    }
  } finally {
    await context.close();
  }
}
await browser.close();
console.log(failed ? `${failed} drive test(s) failed` : 'all drive tests passed');
process.exit(failed ? 1 : 0);
