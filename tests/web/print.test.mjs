// The class report and the student sheets as a browser prints them: the
// desktop gradebook writes the HTML (--report, --report --students),
// headless Chromium prints it to PDF (page.pdf: A4, A5), pdftotext /
// pdfinfo read it back and pdftoppm renders its pages in grey, as a
// black-and-white printer would. The expected figures are the statistics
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
const printed = name => [...name].map(c => capitals[c] || c).join('').replace(/_/g, ' ');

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
// The chart screen's bars: one for each grade received, with its count.
function screenBars(figures, e) {
  return figures.exams[e].counts.map((n, grade) => [grade, n]).filter(b => b[1] > 0);
}

// ---- Running and printing ------------------------------------------------------------

// Run with a settings folder of its own (no school.conf unless a test
// writes one).
const CONFIG = path.join(TMP, 'config');
function gradebook(args, cwd = TMP) {
  const env = {...process.env, XDG_CONFIG_HOME: CONFIG};
  const r = spawnSync(GRADEBOOK, args, {cwd, encoding: 'utf8', env});
  return {status: r.status, out: r.stdout, err: r.stderr};
}

// The report printed: the text of each PDF page (pdftotext -layout), the
// page count (pdfinfo), the PDF itself and the charts as the browser laid
// them out for print: each bar, its count's label, the axes' labels, and
// where on its page the chart stands (in mm from the page's content box).
async function printed_report(browser, html, name, format = 'A4') {
  const page = await browser.newPage({viewport: {width: 800, height: 1000}});
  const requests = [];
  page.on('request', r => { if (r.url() !== 'file://' + html) requests.push(r.url()); });
  await page.goto('file://' + html);
  await page.emulateMedia({media: 'print'});
  const charts = await page.$$eval('svg.chart', svgs => svgs.map(svg => {
    const box = e => { const r = e.getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; };
    const section = svg.closest('section'), at = section.getBoundingClientRect(), own = svg.getBoundingClientRect();
    const mmPerPx = 25.4 / 96, perUnit = own.width / svg.viewBox.baseVal.width;
    return {
      page: [...document.querySelectorAll('section')].indexOf(section),
      most: Number(svg.dataset.most), full: Number(svg.dataset.full),
      left: (own.left - at.left) * mmPerPx, top: (own.top - at.top) * mmPerPx, mmPerUnit: perUnit * mmPerPx,
      bars: [...svg.querySelectorAll('rect.bar')].map(r => ({
        grade: Number(r.dataset.grade), count: Number(r.dataset.count),
        x: Number(r.getAttribute('x')), y: Number(r.getAttribute('y')),
        height: Number(r.getAttribute('height')), drawn: r.getBBox().height, box: box(r)})),
      counts: [...svg.querySelectorAll('text.count')].map(t => {
        const m = t.getCTM();
        return {grade: Number(t.dataset.grade), text: t.textContent, box: box(t),
                upright: m.b === 0 && m.c === 0 && m.a > 0 && !t.hasAttribute('transform'),
                pt: parseFloat(getComputedStyle(t).fontSize) * perUnit * 0.75};
      }),
      labels: [...svg.querySelectorAll('text.grade, text.axis-count, text.caption')].map(t => ({text: t.textContent, box: box(t)})),
      axis: [...svg.querySelectorAll('text.axis-count')].map(t => Number(t.textContent)),
    };
  }));
  // The pages are laid out from fixed heights: nothing may run past its
  // block, nor a page's blocks into its foot.
  const crowded = await page.evaluate(() => [...document.querySelectorAll('section.page')].flatMap((s, i) => {
    const foot = s.querySelector(':scope > footer'), blocks = [...s.querySelectorAll(':scope > *:not(footer), :scope > * > *')];
    const past = blocks.filter(b => b.scrollHeight > b.clientHeight + 1 && getComputedStyle(b).overflow === 'hidden')
                       .map(b => `page ${i + 1}: ${b.className || b.tagName} runs over`);
    const bottom = Math.max(...[...s.children].filter(c => c !== foot).map(c => c.getBoundingClientRect().bottom));
    if (foot && bottom > foot.getBoundingClientRect().top + 0.5) past.push(`page ${i + 1} runs into its foot`);
    return past;
  }));
  equal(crowded, [], 'blocks that overflow');
  const pdf = path.join(TMP, `${name}.pdf`);
  await page.pdf({path: pdf, format, printBackground: true, preferCSSPageSize: true});
  await page.close();
  const text = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
  const info = execFileSync('pdfinfo', [pdf], {encoding: 'utf8'});
  const pages = text.split('\f').slice(0, -1);
  equal(pages.length, Number(/Pages:\s+(\d+)/.exec(info)[1]), 'pdftotext pages against pdfinfo');
  equal(requests, [], 'nothing fetched');
  const bars = charts.map(c => c.bars);
  return {pages, bars, charts, text, pdf, info};
}

// A page of the PDF rendered in grey (pdftoppm -gray) at `dpi`: a PGM's
// width, height and bytes.
function greyPage(pdf, number, dpi) {
  const prefix = path.join(TMP, `grey-${path.basename(pdf)}-${number}`);
  execFileSync('pdftoppm', ['-gray', '-r', String(dpi), '-f', String(number), '-l', String(number),
                            '-singlefile', pdf, prefix]);
  const data = fs.readFileSync(`${prefix}.pgm`);
  const head = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(data.toString('latin1', 0, 40));
  check(head, `${prefix}.pgm is no 8-bit PGM`);
  const offset = head[0].length, width = Number(head[1]), height = Number(head[2]);
  return {width, height, at: (x, y) => data[offset + Math.round(y) * width + Math.round(x)]};
}
// The contrast of a grey against the white paper, as WCAG works it out.
function contrast(grey) {
  const c = grey / 255, linear = c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  return 1.05 / (linear + 0.05);
}

// The date the report is dated with, as it writes it (the test's local time).
function todayText() {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, '0')}.${String(d.getMonth() + 1).padStart(2, '0')}.${d.getFullYear()}`;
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

// Each exam's part of the report's text, wherever its page.
function examTexts(text) {
  const titles = ['1. Vize', '2. Vize', 'Final'];
  const starts = titles.map(t => text.search(new RegExp(`SINIF: ${words(t)}`)));
  starts.forEach((at, e) => check(at >= 0, `no ${titles[e]} in the report`));
  return starts.map((at, e) => text.slice(at, e < 2 ? starts[e + 1] : text.length));
}

function expectExams(text, figures) {
  examTexts(text).forEach((p, e) => {
    const f = figures.exams[e], title = ['1. Vize', '2. Vize', 'Final'][e];
    has(p, `En Yüksek Not\\s+${f.highest}\\s+${f.highestCount} Kişi`, `${title} highest`);
    has(p, `En Düşük Not\\s+${f.lowest}\\s+${f.lowestCount} Kişi`, `${title} lowest`);
    has(p, `Aritmetik Ortalama\\s+${f.mean}\\s*$`, `${title} mean`);
  });
}

// The bars against the screen's counts, the tallest at the chart's full
// height and the others in proportion, drawn as laid out.
function expectBars(charts, figures) {
  equal(charts.length, 3, 'charts');
  charts.forEach((chart, e) => {
    equal(chart.bars.map(b => [b.grade, b.count]), screenBars(figures, e), `exam ${e + 1}'s bars`);
    const most = Math.max(...chart.bars.map(b => b.count));
    equal(chart.most, most, `exam ${e + 1}'s tallest count`);
    equal(chart.axis[chart.axis.length - 1], most, `exam ${e + 1}'s axis ends at the tallest count`);
    check(chart.axis.every(Number.isInteger), `exam ${e + 1}'s axis: ${chart.axis}`);
    for (const b of chart.bars) {
      check(Math.abs(b.height - chart.full * b.count / most) < 0.01, `bar ${b.grade}: ${b.height}`);
      check(Math.abs(b.drawn - b.height) < 0.01, `bar ${b.grade} drawn ${b.drawn}`);
    }
  });
}

const overlaps = (a, b) => a.left < b.right - 0.01 && b.left < a.right - 0.01 &&
                           a.top < b.bottom - 0.01 && b.top < a.bottom - 0.01;

// The counts as a reader sees them: one a bar, upright, at least 8 pt, and
// nothing over an axis label or over another count.
function expectCounts(charts) {
  charts.forEach((chart, e) => {
    equal(chart.counts.map(c => [c.grade, Number(c.text)]), chart.bars.map(b => [b.grade, b.count]),
          `exam ${e + 1}'s counts`);
    for (const c of chart.counts) {
      check(c.upright, `count of ${c.grade} is turned`);
      check(c.pt >= 8, `count of ${c.grade} at ${c.pt.toFixed(2)} pt`);
    }
    for (const label of chart.labels) {
      for (const thing of [...chart.counts, ...chart.bars]) {
        check(!overlaps(label.box, thing.box), `exam ${e + 1}: "${label.text}" covered at grade ${thing.grade}`);
      }
    }
    chart.counts.forEach((c, i) => chart.counts.slice(0, i).forEach(d =>
        check(!overlaps(c.box, d.box), `exam ${e + 1}: counts of ${c.grade} and ${d.grade} meet`)));
  });
}

// A4 with margins of 12 mm and 14 mm: the page's content box in mm.
const A4 = {top: 12, left: 14, height: 272, bodyTop: 30, bodyBottom: 278};

// On the grey rendering: each chart's tallest bar reaches the full height
// (the dark pixels of its middle column run from the axis up to it), and
// the bars stand at least 3:1 against the paper.
function expectGreyBars(pdf, charts, dpi = 150) {
  const px = mm => mm / 25.4 * dpi;
  for (const chart of charts) {
    const page = greyPage(pdf, chart.page + 1, dpi);
    const tallest = chart.bars.reduce((a, b) => (b.count > a.count ? b : a));
    const x = px(A4.left + chart.left + (tallest.x + 2.5) * chart.mmPerUnit);
    const axis = px(A4.top + chart.top + 222 * chart.mmPerUnit);
    const top = px(A4.top + chart.top + tallest.y * chart.mmPerUnit);
    let y = axis - 2;
    while (y > 0 && page.at(x, y) < 200) y--;
    check(Math.abs((axis - y) - (axis - top)) <= 2.5,
          `tallest bar of chart on page ${chart.page + 1}: ${axis - y} px drawn, ${axis - top} px meant`);
    // The bar's inside, away from its outline: the mean grey.
    const x0 = px(A4.left + chart.left + (tallest.x + 1.2) * chart.mmPerUnit);
    const x1 = px(A4.left + chart.left + (tallest.x + 3.8) * chart.mmPerUnit);
    let sum = 0, n = 0;
    for (let yy = top + 3; yy < axis - 3; yy++) {
      for (let xx = Math.ceil(x0); xx <= Math.floor(x1); xx++, n++) sum += page.at(xx, yy);
    }
    check(n > 0, 'no pixels inside the bar');
    const ratio = contrast(sum / n);
    check(ratio >= 3, `bar contrast ${ratio.toFixed(2)}:1 (grey ${(sum / n).toFixed(0)})`);
  }
}

// No page under a third full but the last: the lowest ink between the
// heading and the foot, on the grey rendering.
function expectFullPages(pdf, count, dpi = 50) {
  const px = mm => mm / 25.4 * dpi;
  for (let p = 1; p < count; p++) {
    const page = greyPage(pdf, p, dpi);
    let lowest = 0;
    for (let y = Math.ceil(px(A4.bodyTop)); y < Math.floor(px(A4.bodyBottom)) - 1; y++) {
      for (let x = Math.ceil(px(A4.left)); x < page.width - px(A4.left); x++) {
        if (page.at(x, y) < 160) { lowest = y; break; }
      }
    }
    const full = (lowest - px(A4.bodyTop)) / (px(A4.bodyBottom) - px(A4.bodyTop));
    check(full >= 1 / 3, `page ${p} of ${count} is ${(full * 100).toFixed(0)} % full`);
  }
}

// Read back from the PDF: every number on the charts' pages (the counts, the
// axes' labels) at least 8 pt. pdftotext -bbox gives a word the height of
// its font's line, 1.164 em for DejaVu Sans.
function expectNumbersAtLeast8pt(pdf, charts) {
  for (const page of new Set(charts.map(c => c.page + 1))) {
    const boxes = execFileSync('pdftotext', ['-bbox', '-f', String(page), '-l', String(page), pdf, '-'],
                               {encoding: 'utf8'});
    const numbers = [...boxes.matchAll(/<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">(\d+)<\/word>/g)];
    check(numbers.length > 0, `no numbers on page ${page}`);
    for (const [, top, bottom, text] of numbers) {
      const pt = (Number(bottom) - Number(top)) / 1.164;
      check(pt >= 7.95, `"${text}" on page ${page} at ${pt.toFixed(2)} pt`);
    }
  }
}

// The heading's fields on every page, as pdftotext reads them.
function expectHeading(pages, fields) {
  pages.forEach((p, i) => {
    for (const [caption, value] of fields) has(p, `${words(caption)}:\\s+${words(value)}`, `${caption} on page ${i + 1}`);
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
  const {pages, charts, text, pdf} = await printed_report(browser, path.join(TMP, 'hundred.html'), 'hundred');
  equal(pages.length, 5, 'pages');
  expectFooters(pages);
  pages.slice(0, 4).forEach((p, i) => has(p, kHeaderRow, `the header row on page ${i + 1}`));
  check(!new RegExp(kHeaderRow).test(pages[4]), 'a list header on the last page');
  equal(charts.map(c => c.page), [3, 4, 4], 'the charts\' pages');
  has(pages[1], words('SINIF sınıf listesi (devam)'), 'the continued list');
  has(pages[0], words('Ağırlıklar 1. Vize 30, 2. Vize 30, Final 40 (%30 %30 %40)'), 'the weights');
  has(pages[0], words('Öğrenci sayısı 100'), 'the class size');
  expectRows(pages.slice(0, 4).join('\n'), hundred, [30, 30, 40]);
  const sum = hundred.reduce((a, s) => a + weighted(s, [30, 30, 40]), 0);
  has(pages[3], `ortalamaların ortalaması: ${comma(Math.round(sum / 100))}`, 'the mean of the means');
  const figures = screens(c);
  expectExams(text, figures);
  expectBars(charts, figures);
  expectCounts(charts);
  expectGreyBars(pdf, charts);
  expectFullPages(pdf, pages.length);
  expectNumbersAtLeast8pt(pdf, charts);
  for (const letter of 'ŞÇĞÖÜışğüö') check(text.includes(letter), `the letter ${letter} in the PDF`);
});

test('no weights record: Ortalama empty, said on the page and on stderr', async browser => {
  const students = hundred.slice(0, 5);
  const c = drive('noweights', students, null);
  const r = gradebook(['--drive-c', c, '--report', 'SINIF', '--output', path.join(TMP, 'nw.html')]);
  equal(r.status, 0, 'status');
  equal(r.err, 'gradebook: class SINIF has no weights record; Ortalama is left empty\n', 'the note');
  const {pages} = await printed_report(browser, path.join(TMP, 'nw.html'), 'nw');
  equal(pages.length, 2, 'pages');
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
  const {pages, charts, text} = await printed_report(browser, path.join(TMP, 'out.html'), 'out');
  const said = [2, 1, 1];
  examTexts(text).forEach((p, e) => has(p, words(`${said[e]} öğrencinin notu 0 ile 100 arasında değil; bu notlar grafikte yok.`),
                                        `exam ${e + 1}`));
  expectRows(pages[0], students, [50, 0, 50]);
  const figures = screens(c);
  expectExams(text, figures);
  expectBars(charts, figures);
  expectCounts(charts);
});

// The school's heading from school.conf with options over it, names as
// people write them (the field's "_" a space, a control byte as the
// messages show it), the signature lines, and the charts read in grey: a
// class of 10 whose counts crowd (ten grades side by side).
test('a report the school files: heading on every page, names, signatures, charts on paper',
     async browser => {
  const students = Array.from({length: 10}, (_, k) => ({
    ad: k === 0 ? 'ALI_RIZA' : k === 1 ? 'A\x01B' : `AD${k}`, soyad: k === 2 ? 'DEM_\x94Z' : `SOY${k}`,
    no: String(500 + k), v: [45 + k, k < 6 ? 100 : 60 + k, 70]}));
  const c = drive('school', students, [30, 30, 40]);
  fs.mkdirSync(path.join(CONFIG, 'gradebook'), {recursive: true});
  const conf = path.join(CONFIG, 'gradebook', 'school.conf');
  fs.writeFileSync(conf, '# the school\nschool = Atatürk Anadolu Lisesi\nlesson = Matematik\n' +
                         'teacher = Ayşe Kaya\nterm = 2026-2027 Güz Dönemi\nhead = Mehmet Demir\n');
  try {
    const r = gradebook(['--drive-c', c, '--report', 'sinif', '--lesson', 'Geometri',
                         '--output', path.join(TMP, 'school.html')]);
    equal([r.status, r.err], [0, ''], 'the command');
    const {pages, charts, text, pdf, info} = await printed_report(browser, path.join(TMP, 'school.html'), 'school');
    has(info, 'Page size:.*\\(A4\\)', 'A4');
    equal(pages.length, 2, 'pages');
    expectHeading(pages, [['Okul', 'Atatürk Anadolu Lisesi'], ['Ders', 'Geometri'], ['Öğretmen', 'Ayşe Kaya'],
                          ['Dönem', '2026-2027 Güz Dönemi'], ['Tarih', todayText()], ['Sınıf', 'SINIF']]);
    check(!text.includes('Matematik'), 'the option gives way to the file');
    has(pages[1], words('Ders Öğretmeni') + '\\s+' + words('Bölüm Başkanı'), 'the signature captions');
    has(pages[1], words('Ayşe Kaya') + '\\s+' + words('Mehmet Demir'), 'the names under them');
    has(pages[1], 'İmza\\s+İmza', 'the two lines');
    check(!pages[0].includes('İmza'), 'a signature line before the end');
    expectRows(pages[0], students.map(s => ({...s, ad: s.ad.replace('\x01', '\\\\x01')})), [30, 30, 40]);
    check(!text.includes('_'), 'an underscore in the report');
    has(pages[0], words('DEM ÖZ'), 'a surname with a space');
    const figures = screens(c);
    expectExams(text, figures);
    expectBars(charts, figures);
    expectCounts(charts);
    expectGreyBars(pdf, charts);
    expectFullPages(pdf, pages.length);
    expectNumbersAtLeast8pt(pdf, charts);
    // Ten neighbouring grades of one count each: the labels stand apart.
    equal(charts[0].bars.length, 10, 'the first exam\'s bars');
  } finally {
    fs.rmSync(conf);
  }
});

// The classes whose last list page is nearly empty or nearly full: every
// page but the last at least a third full, the charts two to a page where
// they fit, and each page's blocks within it.
test('page breaks: no page under a third full but the last, for classes of 1 to 95', async browser => {
  for (const [size, count] of [[1, 2], [15, 2], [16, 3], [29, 3], [60, 4], [61, 4], [95, 5]]) {
    const c = drive(`size${size}`, hundred.slice(0, size), [30, 30, 40]);
    const r = gradebook(['--drive-c', c, '--report', 'sinif', '--output', path.join(TMP, `size${size}.html`)]);
    equal([r.status, r.err], [0, ''], `${size}: the command`);
    const {pages, charts, pdf} = await printed_report(browser, path.join(TMP, `size${size}.html`), `size${size}`);
    equal(pages.length, count, `${size} students: pages`);
    const perPage = charts.reduce((n, ch) => ({...n, [ch.page]: (n[ch.page] || 0) + 1}), {});
    check(Object.values(perPage).every(n => n <= 2) && charts[2].page === pages.length - 1,
          `${size} students: the charts' pages ${charts.map(ch => ch.page)}`);
    expectFullPages(pdf, pages.length);
    expectRows(pages.join('\n'), hundred.slice(0, size), [30, 30, 40]);
    has(pages[pages.length - 1], 'İmza', `${size} students: the signature line at the end`);
  }
});

// Without school.conf: the fields are blanks to fill in by hand, and only
// the teacher's signature line.
test('no settings: blank heading fields and the teacher\'s line alone', async browser => {
  const c = drive('blank', hundred.slice(0, 3), [30, 30, 40]);
  const r = gradebook(['--drive-c', c, '--report', 'sinif', '--output', path.join(TMP, 'blank.html')]);
  equal([r.status, r.err], [0, ''], 'the command');
  const {pages} = await printed_report(browser, path.join(TMP, 'blank.html'), 'blank');
  pages.forEach((p, i) => {
    for (const line of ['^Okul:\\s+Tarih: \\d\\d\\.\\d\\d\\.\\d{4}$', '^Ders:\\s+Öğretmen:\\s+Sınıf: SINIF$', '^Dönem:$']) {
      has(p, line, `the blank fields on page ${i + 1}`);
    }
  });
  const last = pages[pages.length - 1];
  check(last.includes('Ders Öğretmeni') && !last.includes('Bölüm Başkanı'), last);
  equal(last.match(/İmza/g).length, 1, 'signature lines');
});

// One A5 sheet a student: its grades, weighted mean, the class's mean and
// range for each exam and the teacher's line, and no other student's name,
// number or grade.
test('the parents\' sheets: A5, one a student, nothing of another', async browser => {
  const students = [
    {ad: 'ALI_RIZA', soyad: 'KAYA', no: '501', v: [70, 64, 80]},
    {ad: '\x9fULE', soyad: 'DEMIR', no: '502', v: [11, 95, 33]},
    {ad: 'VELI', soyad: 'OZ', no: '503', v: [100, 3, 57]},
  ];
  const w = [30, 30, 40];
  const c = drive('sheets', students, w);
  const here = path.join(TMP, 'sheets-here');
  fs.mkdirSync(here);
  const r = gradebook(['--drive-c', c, '--report', 'sinif', '--students', '--teacher', 'Ayşe Kaya',
                       '--school', 'Atatürk Lisesi', '--head', 'Mehmet Demir'], here);
  equal([r.status, r.err], [0, ''], 'the command');
  equal(fs.readdirSync(here), ['SINIF-students.html'], 'the file');
  const {pages, info, pdf} = await printed_report(browser, path.join(here, 'SINIF-students.html'), 'sheets', 'A5');
  has(info, 'Page size:.*\\(A5\\)', 'A5');
  equal(pages.length, 3, 'one page a student');
  const figures = screens(c);
  const sum = students.reduce((a, s) => a + weighted(s, w), 0);
  pages.forEach((p, i) => {
    const s = students[i];
    has(p, `Öğrenci\\s+${words(printed(s.ad))} ${s.soyad}\\s*$`, `sheet ${i + 1}'s student`);
    has(p, `Öğr No\\s+${s.no}\\s*$`, `sheet ${i + 1}'s number`);
    ['1. Vize', '2. Vize', 'Final'].forEach((title, e) => {
      const f = figures.exams[e];
      has(p, `${words(title)}\\s+%${w[e]}\\s+${s.v[e]}\\s+${f.mean}\\s+${f.lowest} – ${f.highest}\\s*$`,
          `sheet ${i + 1}, ${title}`);
    });
    has(p, `Ağırlıklı ortalama: ${comma(weighted(s, w))}`, `sheet ${i + 1}'s mean`);
    has(p, `ağırlıklı ortalaması: ${comma(Math.round(sum / 3))}`, `sheet ${i + 1}: the class's`);
    has(p, `Ders Öğretmeni\\s+Ayşe Kaya\\s+İmza`, `sheet ${i + 1}'s teacher's line`);
    expectHeading([p], [['Okul', 'Atatürk Lisesi'], ['Öğretmen', 'Ayşe Kaya'], ['Tarih', todayText()], ['Sınıf', 'SINIF']]);
    check(!p.includes('Mehmet Demir'), 'the head on a parent\'s sheet');
    students.forEach((o, j) => {
      if (j === i) return;
      for (const word of [printed(o.ad), o.soyad, o.no, comma(weighted(o, w))]) {
        check(!p.includes(word), `sheet ${i + 1} holds ${word} of student ${j + 1}`);
      }
    });
  });
  // In grey the sheet's text stays black on white.
  const grey = greyPage(pdf, 1, 100);
  let darkest = 255;
  for (let y = 0; y < grey.height; y++) for (let x = 0; x < grey.width; x++) darkest = Math.min(darkest, grey.at(x, y));
  check(contrast(darkest) >= 7, `the sheet's darkest grey ${darkest}`);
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
