// The class report as a browser prints it: the desktop gradebook writes the
// HTML (--report), headless Chromium prints it to an A4 PDF (page.pdf) and
// pdftotext / pdfinfo read it back. The expected figures are the statistics
// screens' figures of the same file (the screen_figures tool); the means
// are worked out here from the grades. Run by print.sh, which sets the
// environment.
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {Failure, check, chromium, equal, launchOptions} from './lib.mjs';

const GRADEBOOK = process.env.VELKORA_NATIVE_GRADEBOOK;
const SCREEN_FIGURES = process.env.VELKORA_SCREEN_FIGURES;
const TMP = process.env.VELKORA_WEB_TMP;

// ---- Class files, byte for byte ----------------------------------------------

// A student: names and number as code page 857 bytes (latin1 strings of them).
function record({ad, soyad, no, v}) {
  const b = Buffer.alloc(34);
  b.write(ad, 0, 9, 'latin1');
  b.write(soyad, 10, 9, 'latin1');
  v.forEach((g, i) => b.writeInt16LE(g, 20 + 2 * i));
  b.write(no, 26, 7, 'latin1');
  return b;
}
function weightsRecord(w, dosis) {
  const b = Buffer.alloc(18);
  w.forEach((p, i) => b.writeInt16LE(p, 2 * i));
  b.write(dosis, 6, 12, 'latin1');
  return b;
}
function drive(name, students, weights) {
  const root = path.join(TMP, name), data = path.join(root, 'zermin');
  fs.mkdirSync(data, {recursive: true});
  fs.writeFileSync(path.join(data, 'SINIF.dat'), Buffer.concat(students.map(record)));
  if (weights) fs.writeFileSync(path.join(data, 'yuzde1.dat'), weightsRecord(weights, 'SINIF.dat'));
  return root;
}

// The capitals a stored name is printed with: the name field keeps Ç Ğ Ö Ş Ü
// as the lower-case letters (cp857 87 A7 94 9F 81).
const capitals = {'\x87': 'Ç', '\xa7': 'Ğ', '\x94': 'Ö', '\x9f': 'Ş', '\x81': 'Ü'};
const printed = name => [...name].map(c => capitals[c] || c).join('');

// ---- The screens' rules, for the expected figures --------------------------------

const comma = hundredths => {
  const s = Math.abs(hundredths);
  return `${hundredths < 0 ? '-' : ''}${Math.floor(s / 100)},${String(s % 100).padStart(2, '0')}`;
};
const weighted = (s, w) => s.v[0] * w[0] + s.v[1] * w[1] + s.v[2] * w[2];
// The screens' figures of c:\zermin\SINIF.dat on the drive: per exam the
// detailed report's highest, lowest, their counts and mean, and the chart's
// count of each grade 0-100.
const screens = drive => JSON.parse(execFileSync(SCREEN_FIGURES, [drive, 'SINIF.dat'], {encoding: 'utf8'}));
// The chart screen's bars: one for each grade received, 360 / class size
// pixels a student.
function screenBars(figures, e) {
  const miktar = Math.floor(360 / figures.records);
  return figures.exams[e].counts.map((n, grade) => [grade, n, miktar * n]).filter(b => b[1] > 0);
}

// ---- Running and printing ------------------------------------------------------------

function gradebook(args, cwd = TMP) {
  const r = spawnSync(GRADEBOOK, args, {cwd, encoding: 'utf8'});
  return {status: r.status, out: r.stdout, err: r.stderr};
}

// The report printed: the text of each PDF page (pdftotext -layout), the
// page count (pdfinfo) and the charts' bars as the browser laid them out.
async function printed_report(browser, html, name) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', r => { if (r.url() !== 'file://' + html) requests.push(r.url()); });
  await page.goto('file://' + html);
  const bars = await page.$$eval('svg.chart', charts => charts.map(svg =>
      [...svg.querySelectorAll('rect.bar')].map(r => ({
        grade: Number(r.dataset.grade), count: Number(r.dataset.count),
        height: Number(r.getAttribute('height')), drawn: r.getBBox().height}))));
  const pdf = path.join(TMP, `${name}.pdf`);
  await page.pdf({path: pdf, format: 'A4', printBackground: true, preferCSSPageSize: true});
  await page.close();
  const text = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
  const info = execFileSync('pdfinfo', [pdf], {encoding: 'utf8'});
  const pages = text.split('\f').slice(0, -1);
  equal(pages.length, Number(/Pages:\s+(\d+)/.exec(info)[1]), 'pdftotext pages against pdfinfo');
  equal(requests, [], 'nothing fetched');
  return {pages, bars, text};
}

const words = text => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/ /g, '\\s+');
function has(text, pattern, what) {
  check(new RegExp(pattern, 'm').test(text), `${what}: no /${pattern}/ in\n${text}`);
}

function expectFooters(pages) {
  pages.forEach((p, i) => has(p, `Sayfa ${i + 1} / ${pages.length}\\s*$`, `page ${i + 1}'s number`));
}
const kHeaderRow = words('Sıra Öğr No Ad Soyad 1. Vize 2. Vize Final Ortalama');

// Every student's row, in file order, across the list pages.
function expectRows(listText, students, w) {
  let at = 0;
  students.forEach((s, i) => {
    const mean = w ? `\\s+${comma(weighted(s, w))}` : '';
    const re = new RegExp(`^\\s*${i + 1}\\s+${s.no}\\s+${printed(s.ad)}\\s+${printed(s.soyad)}\\s+` +
                          `${s.v.join('\\s+')}${mean}\\s*$`, 'm');
    const m = re.exec(listText.slice(at));
    check(m, `student ${i + 1} (${re}) not found after offset ${at}`);
    at += m.index + m[0].length;
  });
}

function expectExams(pages, figures) {
  ['1. Vize', '2. Vize', 'Final'].forEach((title, e) => {
    const p = pages[pages.length - 3 + e], f = figures.exams[e];
    has(p, `SINIF: ${words(title)}`, 'the exam heading');
    has(p, `En Yüksek Not\\s+${f.highest}\\s+${f.highestCount} Kişi`, `${title} highest`);
    has(p, `En Düşük Not\\s+${f.lowest}\\s+${f.lowestCount} Kişi`, `${title} lowest`);
    has(p, `Aritmetik Ortalama\\s+${f.mean}\\s*$`, `${title} mean`);
  });
}

function expectBars(bars, figures) {
  equal(bars.length, 3, 'charts');
  bars.forEach((chart, e) => {
    equal(chart.map(b => [b.grade, b.count, b.height]), screenBars(figures, e), `exam ${e + 1}'s bars`);
    for (const b of chart) check(Math.abs(b.drawn - b.height) < 0.01, `bar ${b.grade} drawn ${b.drawn}`);
  });
}

// ---- The cases ---------------------------------------------------------------------

const cases = [];
const test = (name, fn) => cases.push({name, fn});

// 100 students with Turkish names: 4 list pages (28, then 34 a page) and the
// three exam pages.
const hundred = Array.from({length: 100}, (_, k) => {
  const i = k + 1;
  const ad = ['\x9fULE', '\x87A\xa7LA', 'AL\x94', 'T\x81RKAN', 'ISIK'][i % 5];
  return {ad: `${ad}${i % 10}`, soyad: `S\x94Y${i}`, no: String(1000 + i),
          v: [i % 101, (7 * i) % 100, Math.min(100, 40 + (i % 61))]};
});

test('a class of 100: rows and means, pages with their header rows and numbers, figures, bars, Turkish letters',
     async browser => {
  const c = drive('hundred', hundred, [30, 30, 40]);
  const r = gradebook(['--drive-c', c, '--report', 'sinif', '--output', path.join(TMP, 'hundred.html')]);
  equal([r.status, r.out, r.err], [0, '', ''], 'the command');
  const {pages, bars, text} = await printed_report(browser, path.join(TMP, 'hundred.html'), 'hundred');
  equal(pages.length, 7, 'pages');
  expectFooters(pages);
  pages.slice(0, 4).forEach((p, i) => has(p, kHeaderRow, `the header row on page ${i + 1}`));
  pages.slice(4).forEach((p, i) => check(!new RegExp(kHeaderRow).test(p), `a list header on exam page ${i + 1}`));
  has(pages[1], words('SINIF sınıf listesi (devam)'), 'the continued list');
  has(pages[0], words('Ağırlıklar 1. Vize 30, 2. Vize 30, Final 40 (%30 %30 %40)'), 'the weights');
  has(pages[0], words('Öğrenci sayısı 100'), 'the class size');
  expectRows(pages.slice(0, 4).join('\n'), hundred, [30, 30, 40]);
  const sum = hundred.reduce((a, s) => a + weighted(s, [30, 30, 40]), 0);
  has(pages[3], `ortalamaların ortalaması: ${comma(Math.round(sum / 100))}`, 'the mean of the means');
  const figures = screens(c);
  expectExams(pages, figures);
  expectBars(bars, figures);
  for (const letter of 'ŞÇĞÖÜışğüö') check(text.includes(letter), `the letter ${letter} in the PDF`);
});

test('no weights record: Ortalama empty, said on the page and on stderr', async browser => {
  const students = hundred.slice(0, 5);
  const c = drive('noweights', students, null);
  const r = gradebook(['--drive-c', c, '--report', 'SINIF', '--output', path.join(TMP, 'nw.html')]);
  equal(r.status, 0, 'status');
  equal(r.err, 'gradebook: class SINIF has no weights record; Ortalama is left empty\n', 'the note');
  const {pages} = await printed_report(browser, path.join(TMP, 'nw.html'), 'nw');
  equal(pages.length, 4, 'pages');
  expectRows(pages[0], students, null);
  has(pages[0], words('Bu sınıfın ağırlık kaydı yok; Ortalama boş bırakıldı.'), 'the words');
  check(!/,\d\d\s*$/m.test(pages[0]), 'a mean in the list');
});

test('grades outside 0-100: counted apart in words, no bar', async browser => {
  const students = [
    {ad: 'A', soyad: 'B', no: '1', v: [101, 50, -1]}, {ad: 'C', soyad: 'D', no: '2', v: [101, 50, 20]},
    {ad: 'E', soyad: 'F', no: '3', v: [60, -32768, 20]}];
  const c = drive('outside', students, [50, 0, 50]);
  const r = gradebook(['--drive-c', c, '--report', 'sinif', '--output', path.join(TMP, 'out.html')]);
  equal(r.status, 0, 'status');
  const {pages, bars} = await printed_report(browser, path.join(TMP, 'out.html'), 'out');
  const said = [2, 1, 1];
  said.forEach((n, e) => has(pages[1 + e], words(`${n} öğrencinin notu 0 ile 100 arasında değil; bu notlar grafikte yok.`),
                             `exam ${e + 1}`));
  expectRows(pages[0], students, [50, 0, 50]);
  const figures = screens(c);
  expectExams(pages, figures);
  expectBars(bars, figures);
});

test('an empty class: one page that says so', async browser => {
  const c = drive('empty', [], [30, 30, 40]);
  const r = gradebook(['--drive-c', c, '--report', 'sinif', '--output', path.join(TMP, 'empty.html')]);
  equal(r.status, 0, 'status');
  const {pages, bars} = await printed_report(browser, path.join(TMP, 'empty.html'), 'empty');
  equal(pages.length, 1, 'pages');
  expectFooters(pages);
  has(pages[0], words('Bu sınıfta kayıtlı öğrenci yok'), 'the words');
  has(pages[0], words('Öğrenci sayısı 0'), 'the class size');
  equal(bars, [], 'charts');
});

// The drive mounted read-only (root too cannot write it): the report reads
// the class and its weights, writes CLASS.html in the current folder and
// leaves the drive as it was.
test('a read-only drive (the export too); CLASS.html in the current folder by default; - for stdout', async browser => {
  const students = hundred.slice(0, 3);
  const c = drive('rw', students, [20, 30, 50]), ro = path.join(TMP, 'ro'), here = path.join(TMP, 'here');
  fs.mkdirSync(ro);
  fs.mkdirSync(here);
  execFileSync('mount', ['--bind', c, ro]);
  try {
    execFileSync('mount', ['-o', 'remount,bind,ro', ro]);
    let writable = true;
    try { fs.writeFileSync(path.join(ro, 'probe'), ''); } catch (e) { writable = false; }
    check(!writable, 'the bind mount is writable');
    const before = execFileSync('ls', ['-laR', '--time-style=full-iso', ro], {encoding: 'utf8'});
    const r = gradebook(['--drive-c', ro, '--report', 'sinif'], here);
    equal([r.status, r.err], [0, ''], 'the command');
    equal(fs.readdirSync(here), ['SINIF.html'], 'the current folder');
    const out = gradebook(['--drive-c', ro, '--report', 'Sinif', '--output', '-'], here);
    equal(out.status, 0, 'status with -');
    check(out.out === fs.readFileSync(path.join(here, 'SINIF.html'), 'utf8'), 'stdout is the file');
    // The export, too, finds the weights on a drive it cannot write.
    const csv = gradebook(['--drive-c', ro, '--export', 'sinif'], here);
    equal([csv.status, csv.err], [0, ''], 'the export');
    check(csv.out.includes(`,${(weighted(students[0], [20, 30, 50]) / 100).toFixed(2)}\r\n`), csv.out);
    equal(execFileSync('ls', ['-laR', '--time-style=full-iso', ro], {encoding: 'utf8'}), before, 'the drive');
    const {pages} = await printed_report(browser, path.join(here, 'SINIF.html'), 'ro');
    expectRows(pages[0], students, [20, 30, 50]);
  } finally {
    execFileSync('umount', [ro]);
  }
});

test('failures: status 1 and no file; options that do not go together: status 2', async () => {
  const c = drive('fail', hundred.slice(0, 2), [30, 30, 40]), out = path.join(TMP, 'none.html');
  const cases = [
    [['--report', 'yok', '--output', out], 1, /^gradebook: no class YOK/],
    [['--report', '9a', '--output', out], 1, /^gradebook: class name "9a" holds "9"/],
    [['--report', 'sinif', '--output', path.join(TMP, 'no', 'such', 'x.html')], 1, /^gradebook: cannot write /],
    [['--report', 'sinif', '--export', 'sinif'], 2, /do not go together/],
    [['--report', 'sinif', '--import', 'x.csv', '--class', 'a', '--weights', '30,30,40'], 2, /do not go together/],
  ];
  for (const [args, status, err] of cases) {
    const r = gradebook(['--drive-c', c, ...args]);
    equal(r.status, status, args.join(' '));
    check(err.test(r.err), `${args.join(' ')}: ${r.err}`);
    equal(r.out, '', 'stdout');
  }
  check(!fs.existsSync(out), 'a file was left');
});

// ---- The run ----------------------------------------------------------------------

let failed = 0;
const browser = await chromium.launch(launchOptions);
for (const c of cases) {
  const started = Date.now();
  try {
    await c.fn(browser);
    console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e instanceof Failure ? e.message : e.stack}`);
  }
}
await browser.close();
console.log(failed ? `${failed} print test(s) failed` : 'all print tests passed');
process.exit(failed ? 1 : 0);
